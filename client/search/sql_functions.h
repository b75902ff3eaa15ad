// What a connection needs to read or write the search index: the tokenizer
// "kalvoro" for FTS5, the functions kalvoro_page_text(markup, captions) that
// gives the text a reader sees of an article and kalvoro_picture_marks(markup)
// that names the pictures it shows, and the rank function kalvoro_rank.
#pragma once

namespace kalvoro {
class Database;
}

namespace kalvoro::search {

// Registers them on the connection; throws Error when SQLite has no FTS5.
void RegisterSearchFunctions(Database& database);

}  // namespace kalvoro::search
