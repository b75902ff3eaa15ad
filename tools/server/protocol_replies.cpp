#include "protocol_replies.h"

#include <string>

#include "article_fields.h"
#include "data.h"
#include "reply_fields.h"

namespace kalvoro {
namespace {

void AppendFields(Cursor& cursor, int count, std::string& reply) {
  for (int i = 0; i < count; ++i) AppendField(reply, cursor.Fields(i).AsString());
}

// Records from the nearest key at or after `first` in the cursor's order.
int CountFrom(Cursor& cursor, int64_t first) {
  cursor.FindNearest(std::to_string(first));
  if (cursor.Eof()) return 0;
  return cursor.RecordCount() - cursor.RecNo() + 1;
}

// Up to `limit` records from ID `first_id` on, in ID order (the cursor's order).
std::string RecordsFrom(Cursor& table, int64_t first_id, int limit, int fields) {
  std::string reply;
  int count = 0;
  for (table.FindNearest(std::to_string(first_id)); !table.Eof() && count < limit; table.Next()) {
    if (table.Fields(0).AsInteger() < first_id) break;
    AppendFields(table, fields, reply);
    ++count;
  }
  return reply;
}

}  // namespace

std::string ProtocolReplies::Info(int64_t last_version, int64_t last_picture) {
  std::string reply = data_.LastEditTime() + "$$$";
  Cursor& articles = data_.tblMain();
  articles.SetIndexName(kIndexVer);
  reply += std::to_string(CountFrom(articles, last_version + 1)) + "$$$";
  Cursor& pictures = data_.tblPictures();
  pictures.SetIndexFieldNames("ID");
  reply += std::to_string(CountFrom(pictures, last_picture + 1)) + "$$$";
  articles.SetIndexName(kIndexTitle);
  return reply;
}

std::string ProtocolReplies::NewTexts(int64_t last_version) {
  Cursor& articles = data_.tblMain();
  articles.SetIndexName(kIndexVer);
  std::string reply;
  int64_t batch_version = 0;
  int count = 0;
  for (articles.FindNearest(std::to_string(last_version + 1)); !articles.Eof(); articles.Next()) {
    const int64_t version = articles.Fields(kArticleVer).AsInteger();
    if (version <= last_version) break;
    if (count >= sizes_.texts && version != batch_version) break;
    AppendFields(articles, kArticleFieldCount, reply);
    batch_version = version;
    ++count;
  }
  articles.SetIndexName(kIndexTitle);
  return reply;
}

std::string ProtocolReplies::Refresh(int64_t id) {
  Cursor& articles = data_.tblMain();
  std::string reply;
  if (articles.Locate("ID", std::to_string(id))) AppendFields(articles, kArticleFieldCount, reply);
  return reply;
}

std::string ProtocolReplies::Index(int64_t first_id) {
  Cursor& articles = data_.tblMain();
  articles.SetIndexFieldNames("ID");
  std::string reply = RecordsFrom(articles, first_id, sizes_.index, kArticleIndexFieldCount);
  articles.SetIndexName(kIndexTitle);
  return reply;
}

std::string ProtocolReplies::Pictures(int64_t first_id) {
  Cursor& pictures = data_.tblPictures();
  pictures.SetIndexFieldNames("ID");
  return RecordsFrom(pictures, first_id, sizes_.pictures, kPictureRecordFieldCount);
}

}  // namespace kalvoro
