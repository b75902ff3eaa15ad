// What a connection needs to read or write the search index: the tokenizer
// "kalvoro" for FTS5, the function kalvoro_page_text(markup) that gives the
// text a reader sees of an article, and the rank function kalvoro_rank.
#pragma once

namespace kalvoro {
class Database;
}

namespace kalvoro::search {

// Registers them on the connection; throws Error when SQLite has no FTS5.
void RegisterSearchFunctions(Database& database);

}  // namespace kalvoro::search
