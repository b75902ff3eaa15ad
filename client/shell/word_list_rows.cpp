/*
 * Builds one SELECT over the article table from the columns in its definition and the sort column
 * and direction of the index asked for, then copies each result row into two parallel vectors, so
 * that position i of both describes the same article.
 */
#include "word_list_rows.h"

#include "article_fields.h"
#include "cp1251.h"
#include "data.h"
#include "database.h"
#include "error.h"
#include "statement.h"
#include "table_def.h"

namespace kalvoro {

namespace {

const IndexDef& IndexNamed(const TableDef& table, std::string_view name) {
  for (const IndexDef& index : table.indexes)
    if (index.name == name) return index;
  throw Error("unknown index " + std::string(name));
}

}  // namespace

WordListRows ReadWordListRows(TData& data, std::string_view indexName) {
  const TableDef& table = ArticleTable();
  const IndexDef& index = IndexNamed(table, indexName);
  const std::string direction = index.descending ? " DESC" : "";
  const std::string& id = table.fields[kArticleId].column;
  std::string order = index.order_column + direction;
  // Equal sort values fall back to the ID, in the same direction, so that their order is fixed.
  if (index.order_column != id) order += ", " + id + direction;
  Statement query(data.GetDatabase().Handle(),
                  "SELECT " + table.fields[kArticleTitle].column + ", " + table.fields[kArticleRedirect].column +
                      " FROM " + table.table + " WHERE " + table.fields[kArticlePrefixType].column +
                      " = 0 ORDER BY " + order);
  WordListRows rows;
  while (query.Step()) {
    std::string title;
    // A title that cp1251 cannot hold exactly is still listed, in a lossy form.
    if (!Utf8ToCp1251(query.ColumnText(0), title)) title = Utf8ToCp1251Lossy(query.ColumnText(0));
    rows.titles.push_back(std::move(title));
    rows.redirects.push_back(query.ColumnText(1) == "1");
  }
  return rows;
}

}  // namespace kalvoro
