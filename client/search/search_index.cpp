/*
 * Ties the store's search tables to the search module's Language(), the same one for opening the
 * index and for dropping it.
 */
#include "search/search_index.h"

#include "search/language.h"
#include "store/program_folder.h"

namespace kalvoro::search {

SearchIndex::SearchIndex(ProgramFolder& data) : SearchTables(data.GetStore(), Language()) {}

void DropSearchIndex(Store& store) { DropSearchTables(store, Language()); }

}  // namespace kalvoro::search
