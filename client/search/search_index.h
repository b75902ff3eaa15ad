// The full-text index of a program folder's store, kept in the search
// module's language (store/search_tables.h tells how the store keeps it).
#pragma once

#include "store/search_tables.h"

namespace kalvoro {
class ProgramFolder;
class Store;
}  // namespace kalvoro

namespace kalvoro::search {

class SearchIndex : public SearchTables {
 public:
  // Throws what SearchTables throws.
  explicit SearchIndex(ProgramFolder& data);
};

// Removes the index: the next SearchIndex builds it anew.
void DropSearchIndex(Store& store);

}  // namespace kalvoro::search
