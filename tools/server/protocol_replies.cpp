/*
 * Turns database rows into reply text: each method queries the store, and the AppendFields
 * overloads write the rows field by field. Nothing is kept between calls, so the client's position
 * arrives as an argument each time. Texts resume after a version, while index and picture replies
 * start at the given ID itself.
 */
#include "tools/server/protocol_replies.h"

#include <limits>
#include <string>

#include "store/article_fields.h"
#include "store/program_folder.h"
#include "store/record_text.h"
#include "sync/reply_fields.h"
#include "store/store.h"

namespace kalvoro {
namespace {

// A smaller count writes just the leading fields, which is how index records leave out the text.
void AppendFields(const Article& article, int count, std::string& reply) {
  for (int i = 0; i < count; ++i) AppendField(reply, ArticleFieldText(article, i));
}

void AppendFields(const Picture& picture, int count, std::string& reply) {
  for (int i = 0; i < count; ++i) AppendField(reply, PictureFieldText(picture, i));
}

}  // namespace

std::string ProtocolReplies::Info(int64_t last_version, int64_t last_picture) {
  Store& store = data_.GetStore();
  // The store counts from a version on, so "after 41" is asked as "from 42".
  return store.LastEditTime() + "$$$" + std::to_string(store.CountArticlesFromVersion(last_version + 1)) + "$$$" +
         std::to_string(store.CountPicturesFrom(last_picture + 1)) + "$$$";
}

std::string ProtocolReplies::NewTexts(int64_t last_version) {
  Store& store = data_.GetStore();
  std::string reply;
  int64_t batch_version = 0;
  int count = 0;
  // Read in pages one longer than a batch: the batch may run on while articles share its last VER.
  int64_t version = last_version + 1;
  // The lowest ID, so that the first page skips no article of the starting version.
  int64_t id = std::numeric_limits<int64_t>::min();
  for (;;) {
    const std::vector<Article> page = store.ArticlesFromVersion(version, id, sizes_.texts + 1, WithText::kYes);
    for (const Article& article : page) {
      // With a batch of 2 and versions 5, 5, 5, 6 the third article still goes in, and the 6 ends
      // the reply.
      if (count >= sizes_.texts && article.version != batch_version) return reply;
      AppendFields(article, kArticleFieldCount, reply);
      batch_version = article.version;
      ++count;
    }
    // A page shorter than asked for means the store has no more articles.
    if (page.size() <= static_cast<size_t>(sizes_.texts)) return reply;
    version = page.back().version;
    id = page.back().id + 1;
  }
}

std::string ProtocolReplies::Refresh(int64_t id) {
  std::string reply;
  if (const std::optional<Article> article = data_.GetStore().ById(id))
    AppendFields(*article, kArticleFieldCount, reply);
  return reply;
}

std::string ProtocolReplies::Index(int64_t first_id) {
  std::string reply;
  for (const Article& article : data_.GetStore().ArticlesFromId(first_id, sizes_.index, WithText::kNo))
    AppendFields(article, kArticleIndexFieldCount, reply);
  return reply;
}

std::string ProtocolReplies::Pictures(int64_t first_id) {
  std::string reply;
  for (const Picture& picture : data_.GetStore().PicturesFromId(first_id, sizes_.pictures))
    AppendFields(picture, kPictureRecordFieldCount, reply);
  return reply;
}

}  // namespace kalvoro
