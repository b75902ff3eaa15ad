/*
 * Converts the server's text records into articles and pictures, and compares local records with
 * the server's text field by field. Both conversions run through FromRecord, which puts the
 * bad-record message before the text of an Error and throws it again.
 */
#include "sync/record_values.h"

#include "text/error.h"
#include "store/article_fields.h"
#include "store/record_text.h"
#include "sync/sync_messages.h"

namespace kalvoro {

namespace {

// The value of a record; a number field that holds anything else stops the run.
template <typename Read>
auto FromRecord(const Read& read) {
  try {
    return read();
  } catch (const Error& error) {
    throw Error(std::string(sync_text::kBadRecord) + error.what());
  }
}

}  // namespace

Article ArticleFromRecord(ReplyRecord&& record) {
  // The record's texts are moved out, so the caller must not read them afterwards.
  return FromRecord([&] { return ArticleFromFieldTexts(std::move(record)); });
}

Picture PictureFromRecord(const ReplyRecord& record) {
  return FromRecord([&] { return PictureFromFieldTexts(record); });
}

bool SameIndexFields(const Article& local, const ReplyRecord& server) {
  // The server's record is indexed unchecked, so it needs at least kArticleIndexFieldCount fields.
  for (int field = 0; field < kArticleIndexFieldCount; ++field)
    if (!ArticleFieldIs(local, field, server[field])) return false;
  return true;
}

bool SamePictureFields(const Picture& local, const ReplyRecord& server) {
  for (const int field : {kPictureId, kPictureFolder, kPictureTitle, kPictureTime})
    if (!PictureFieldIs(local, field, server[field])) return false;
  return true;
}

}  // namespace kalvoro
