/*
 * Holds three insert statements and runs them again for each record; an article takes two, its row
 * first and then its text.
 */
#include "store/bulk_insert.h"

#include "store/database.h"
#include "store/record_rows.h"

namespace kalvoro {

namespace {

void Run(Statement& statement) {
  statement.Step();
  // Readies the statement to be bound to the next record.
  statement.Reset();
}

}  // namespace

BulkInsert::BulkInsert(Database& database)
    : article_(database, kInsertArticleSql),
      text_(database, kInsertArticleTextSql),
      picture_(database, kInsertPictureSql) {}

void BulkInsert::Add(const Article& article) {
  BindArticleRow(article_, article);
  Run(article_);
  BindArticleText(text_, article);
  Run(text_);
}

void BulkInsert::Add(const Picture& picture) {
  BindPictureRow(picture_, picture);
  Run(picture_);
}

}  // namespace kalvoro
