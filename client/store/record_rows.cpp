#include "store/record_rows.h"

#include "store/statement.h"
#include "store/title_sort_key.h"
#include "text/utf8_buffer.h"

namespace kalvoro {

namespace {

// A text of a column that orders records: never null. SQLite keeps a copy
// of a bound text, so one conversion buffer serves every binding.
void BindKeyText(Statement& statement, int position, std::string_view cp1251) {
  thread_local Utf8Buffer utf8;
  statement.BindText(position, utf8.Convert(cp1251));
}

// An empty text is stored as a missing value.
void BindText(Statement& statement, int position, std::string_view cp1251) {
  if (cp1251.empty())
    statement.BindNull(position);
  else
    BindKeyText(statement, position, cp1251);
}

}  // namespace

void BindArticleRow(Statement& statement, const Article& article) {
  statement.BindInteger(1, article.version);
  statement.BindText(2, article.redirect ? "1" : "0");
  BindKeyText(statement, 3, article.title);
  BindKeyText(statement, 4, article.time);
  BindText(statement, 5, article.status);
  if (article.prefix_type)
    statement.BindInteger(6, *article.prefix_type);
  else
    statement.BindNull(6);
  BindText(statement, 7, article.author);
  statement.BindBlob(8, TitleSortKey(article.title));
  statement.BindInteger(9, article.id);
}

void BindArticleText(Statement& statement, const Article& article) {
  statement.BindInteger(1, article.id);
  BindText(statement, 2, article.text);
}

void BindPictureRow(Statement& statement, const Picture& picture) {
  BindText(statement, 1, picture.folder);
  BindText(statement, 2, picture.title);
  BindText(statement, 3, picture.keywords);
  BindKeyText(statement, 4, picture.time);
  if (picture.loaded)
    statement.BindInteger(5, *picture.loaded ? 1 : 0);
  else
    statement.BindNull(5);
  statement.BindInteger(6, picture.id);
}

}  // namespace kalvoro
