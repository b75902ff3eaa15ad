#include "sync/record_values.h"

#include "text/error.h"
#include "text/integer_text.h"
#include "store/article_fields.h"
#include "store/record_text.h"
#include "sync/sync_messages.h"

namespace kalvoro {

namespace {

// A whole number field: an empty text is a missing value.
std::optional<int64_t> NumberField(const std::string& text) {
  if (text.empty()) return std::nullopt;
  try {
    return ReadInteger(text);
  } catch (const Error& error) {
    throw Error(std::string(sync_text::kBadRecord) + error.what());
  }
}

}  // namespace

Article ArticleFromRecord(const ReplyRecord& record) {
  Article article;
  article.id = NumberField(record[kArticleId]).value_or(0);
  article.version = NumberField(record[kArticleVer]).value_or(0);
  article.redirect = record[kArticleRedirect] == "1";
  article.title = record[kArticleTitle];
  article.time = record[kArticleTime];
  article.status = record[kArticleStatus];
  article.prefix_type = NumberField(record[kArticlePrefixType]);
  article.author = record[kArticleAuthor];
  article.text = record[kArticleText];
  return article;
}

Picture PictureFromRecord(const ReplyRecord& record) {
  Picture picture;
  picture.id = NumberField(record[kPictureId]).value_or(0);
  picture.folder = record[kPictureFolder];
  picture.title = record[kPictureTitle];
  picture.keywords = record[kPictureKeywords];
  picture.time = record[kPictureTime];
  return picture;
}

bool SameIndexFields(const Article& local, const ReplyRecord& server) {
  for (int field = 0; field < kArticleIndexFieldCount; ++field)
    if (ArticleFieldText(local, field) != server[field]) return false;
  return true;
}

bool SamePictureFields(const Picture& local, const ReplyRecord& server) {
  for (const int field : {kPictureId, kPictureFolder, kPictureTitle, kPictureTime})
    if (PictureFieldText(local, field) != server[field]) return false;
  return true;
}

}  // namespace kalvoro
