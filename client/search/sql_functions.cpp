/*
 * Connects the search code to SQLite: a tokenizer for FTS5 built on WordStems, two SQL functions
 * over article markup, and the rank function. RegisterSearchFunctions fetches the FTS5 interface
 * from the connection and hangs the callbacks on it; from then on SQLite calls them while it
 * indexes text or runs queries. The same tokenizer serves both sides, but adds stem variants only
 * to query words. The callbacks are entered from C code, so they turn the exceptions they catch
 * into SQLite's error codes.
 */
#include "search/sql_functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"
#include "text/error.h"
#include "search/page_text.h"
#include "search/stem_variants.h"
#include "search/text_rank.h"
#include "search/word_stems.h"
#include "store/statement.h"

namespace kalvoro::search {
namespace {

constexpr const char* kTokenizerName = "kalvoro";

fts5_api* Fts5Api(Database& database) {
  fts5_api* api = nullptr;
  Statement query(database, "SELECT fts5(?1)");
  // FTS5 writes its interface through this pointer during Step, and only if the type name matches
  // exactly. Otherwise api stays null and the check below throws.
  query.BindPointer(1, &api, "fts5_api_ptr");
  query.Step();
  if (!api || api->iVersion < 2) throw Error("SQLite without FTS5");
  return api;
}

// Each tokenizer instance owns a WordStems of its own, handed to SQLite as an opaque pointer and
// freed in DeleteTokenizer.
int CreateTokenizer(void*, const char**, int, Fts5Tokenizer** tokenizer) {
  try {
    *tokenizer = reinterpret_cast<Fts5Tokenizer*>(new WordStems());
    return SQLITE_OK;
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const Error&) {
    return SQLITE_ERROR;
  }
}

void DeleteTokenizer(Fts5Tokenizer* tokenizer) { delete reinterpret_cast<WordStems*>(tokenizer); }

int Tokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int)) {
  int code = SQLITE_OK;
  auto& stems = *reinterpret_cast<WordStems*>(tokenizer);
  const auto emit = [&](std::string_view stem, int token_flags, const Word& word) {
    // The token is the stem, but the offsets are those of the whole word in the text, so that
    // highlights cover the word as written. Any code other than SQLITE_OK ends the walk over the
    // words and is returned to SQLite.
    code = token(context, token_flags, stem.data(), static_cast<int>(stem.size()), static_cast<int>(word.begin),
                 static_cast<int>(word.end));
    return code == SQLITE_OK;
  };
  const auto pass = [&](const Word& word) { return emit(word.stem, 0, word); };
  // A query word also matches the other stems of its forms, as synonyms in
  // its place; a prefix already takes every longer stem.
  const auto pass_with_variants = [&](const Word& word) {
    // The word's own stem goes first: a colocated token takes the position of the token before it,
    // so a variant sent first would join the previous word.
    if (!emit(word.stem, 0, word)) return false;
    for (const std::string& variant : StemVariants(word.letters, word.stem, stems))
      if (!emit(variant, FTS5_TOKEN_COLOCATED, word)) return false;
    return true;
  };
  try {
    // The flags are compared for equality on purpose of the prefix case: a prefix query has
    // FTS5_TOKENIZE_PREFIX set as well, fails both tests and gets the last branch, without
    // variants.
    const std::string_view all(text, static_cast<size_t>(length));
    // Snippets and highlights read only the places of the words.
    if (flags == FTS5_TOKENIZE_AUX) stems.ForEachPlace(all, pass);
    else if (flags == FTS5_TOKENIZE_QUERY) stems.ForEachWord(all, pass_with_variants);
    else stems.ForEachWord(all, pass);
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const Error&) {
    return SQLITE_ERROR;
  }
  return code;
}

std::string_view TextArgument(sqlite3_value* value) {
  // The text is asked for before its size, because sqlite3_value_text may convert the value and so
  // change its length in bytes. NULL gives an empty view. The view points into SQLite's memory and
  // must not outlive the call.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// Reads the captions as the index's SQL lists them: number, space, the
// caption's length in bytes, space, the caption, and a space before the next.
PictureCaptions ReadCaptions(std::string_view list) {
  PictureCaptions captions;
  const auto read_number = [&list](int64_t& number) {
    const auto [end, error] = std::from_chars(list.data(), list.data() + list.size(), number);
    // A number has to be followed by a space, so one that ends the list is refused.
    if (error != std::errc() || end == list.data() + list.size() || *end != ' ') return false;
    list.remove_prefix(static_cast<size_t>(end - list.data()) + 1);
    return true;
  };
  int64_t number = 0;
  int64_t length = 0;
  // The length before each caption lets it hold spaces and digits: "3 5 Bells 4 2 Up" gives 3
  // "Bells" and 4 "Up". Reading stops at the first entry that does not fit this form and keeps
  // those before it. The sign is tested first, as a negative length would turn huge in the cast.
  while (read_number(number) && read_number(length) && length >= 0 && static_cast<uint64_t>(length) <= list.size()) {
    captions.emplace(number, list.substr(0, static_cast<size_t>(length)));
    list.remove_prefix(std::min(list.size(), static_cast<size_t>(length) + 1));
  }
  return captions;
}

void ResultText(sqlite3_context* context, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which the caller's string frees soon after.
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// kalvoro_page_text(markup, captions)
void PageTextFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  // Only NULL markup gives NULL; NULL captions read as an empty list.
  if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  try {
    ResultText(context, PageText(TextArgument(arguments[0]), ReadCaptions(TextArgument(arguments[1]))));
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

// kalvoro_picture_marks(markup): the numbers as a JSON array for json_each,
// NULL when there are none.
void PictureMarksFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  try {
    const std::vector<int64_t> numbers = PictureMarks(TextArgument(arguments[0]));
    if (numbers.empty()) return sqlite3_result_null(context);
    std::string array = "[";
    for (const int64_t number : numbers) array += std::to_string(number) + ',';
    // Overwrites the last comma: "[3,7," becomes "[3,7]". With no numbers it would overwrite the
    // opening bracket, hence the return above.
    array.back() = ']';
    ResultText(context, array);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

}  // namespace

// The one user of the store's connection outside the store.
class SqlFunctions {
 public:
  static void Register(Database& database);
};

void SqlFunctions::Register(Database& database) {
  sqlite3* db = database.Handle();
  // Comes first so that a connection without FTS5 throws before anything is registered on it.
  fts5_api* api = Fts5Api(database);
  fts5_tokenizer tokenizer{CreateTokenizer, DeleteTokenizer, Tokenize};
  CheckSqlite(db, api->xCreateTokenizer(api, kTokenizerName, nullptr, &tokenizer, nullptr));
  RegisterTextRank(api);
  // Both functions depend on their arguments alone, which is what SQLITE_DETERMINISTIC promises; a
  // function that read the database or kept state could not carry it.
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  CheckSqlite(db, sqlite3_create_function(db, "kalvoro_page_text", 2, kPure, nullptr, PageTextFunction, nullptr,
                                          nullptr));
  CheckSqlite(db, sqlite3_create_function(db, "kalvoro_picture_marks", 1, kPure, nullptr, PictureMarksFunction,
                                          nullptr, nullptr));
}

void RegisterSearchFunctions(Database& database) { SqlFunctions::Register(database); }

}  // namespace kalvoro::search
