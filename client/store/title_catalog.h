// Every title of the store with what a title finder needs beside it: whether
// it is a redirect and, for a redirect, its text (which names where it leads).
#pragma once

#include <functional>
#include <string>

namespace kalvoro {

class Database;
class Store;

struct CatalogTitle {
  std::string title;          // cp1251, upper-case
  bool redirect = false;
  std::string redirect_text;  // cp1251 markup of a redirect, empty otherwise
};

// Calls `take` for every article, in no promised order, inside one read
// transaction of `database`, until it returns false. Throws Error when SQLite
// fails.
void ReadTitleCatalog(Database& database, const std::function<bool(CatalogTitle&&)>& take);
// The same on the store's own connection.
void ReadTitleCatalog(Store& store, const std::function<bool(CatalogTitle&&)>& take);

}  // namespace kalvoro
