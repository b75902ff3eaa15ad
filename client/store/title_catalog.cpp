/*
 * Streams the articles through one joined query, converting texts to cp1251 row by row, so the
 * whole catalog is never held here.
 */
#include "store/title_catalog.h"

#include "store/sql_access.h"
#include "store/statement.h"
#include "store/store.h"
#include "text/cp1251.h"

namespace kalvoro {

void ReadTitleCatalog(Database& database, const std::function<bool(CatalogTitle&&)>& take) {
  ReadTransaction transaction(database);
  // The redirect test belongs in the join condition: in a WHERE clause it would drop ordinary
  // articles, while here they stay, with a null text.
  Statement query(database,
                  "SELECT a.title, a.redirect = '1', t.text FROM articles a "
                  "LEFT JOIN article_texts t ON t.id = a.id AND a.redirect = '1'");
  while (query.Step()) {
    CatalogTitle row;
    row.title = Utf8ToCp1251Lossy(query.ColumnText(0));
    row.redirect = query.ColumnInteger(1) != 0;
    if (row.redirect) row.redirect_text = Utf8ToCp1251Lossy(query.ColumnText(2));
    if (!take(std::move(row))) return;
  }
}

void ReadTitleCatalog(Store& store, const std::function<bool(CatalogTitle&&)>& take) {
  ReadTitleCatalog(SqlAccess::Of(store), take);
}

}  // namespace kalvoro
