/*
 * Adapts a FullTextLanguage to SQLite's C callbacks, so that SQL statements and FTS5 read texts
 * through it. RegisterFullText hands the language to the tokenizer and the two plain SQL functions
 * as user data; the hits function instead gets its ranker and lengths from the pointer bound in
 * the query. Calls into the language and the ranker run inside Guarded, which turns the thrown
 * errors it knows into result codes. Those codes fail the statement that made the call.
 */
#include "store/full_text_functions.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/document_lengths.h"
#include "store/statement.h"
#include "text/error.h"

namespace kalvoro {
namespace {

constexpr const char* kTokenizerName = "kalvoro";
constexpr const char* kHitsFunctionName = "kalvoro_hits";

// FTS5 gives out its interface through SQL: the address of `api` is bound as a typed pointer, and
// running fts5(?1) writes the interface there. Without FTS5 the statement does not prepare, `api`
// stays null and the version test throws.
fts5_api* Fts5Api(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &query, nullptr) == SQLITE_OK) {
    sqlite3_bind_pointer(query, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(query);
  }
  sqlite3_finalize(query);
  if (!api || api->iVersion < 2) throw Error("SQLite without FTS5");
  return api;
}

// The SQLite result code of a failure the language threw.
template <typename Call>
int Guarded(Call call) {
  // A C++ exception must not unwind through SQLite's C frames, so it ends here. SqliteError is
  // caught ahead of Error to pass on its own code instead of the general SQLITE_ERROR.
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const SqliteError& error) {
    return error.Code();
  } catch (const Error&) {
    return SQLITE_ERROR;
  }
}

int CreateTokenizer(void* language, const char**, int, Fts5Tokenizer** tokenizer) {
  // release() gives the reader to FTS5, which hands it back to DeleteTokenizer. The handle is only
  // a WordReader pointer under another type, so both casts must name exactly WordReader.
  return Guarded([&] {
    *tokenizer = reinterpret_cast<Fts5Tokenizer*>(static_cast<const FullTextLanguage*>(language)->NewWordReader().release());
    return SQLITE_OK;
  });
}

void DeleteTokenizer(Fts5Tokenizer* tokenizer) { delete reinterpret_cast<WordReader*>(tokenizer); }

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

// Passes the words to FTS5 and keeps the first code it refused one with.
class ToFts5 : public WordSink {
 public:
  ToFts5(void* context, TokenCallback token) : context_(context), token_(token) {}
  bool Take(std::string_view stem, bool same_place, size_t begin, size_t end) override {
    // Each word overwrites the code. A refusal survives until Code() only because the false
    // returned here ends the reading, so a WordReader must not call Take again after it.
    code_ = token_(context_, same_place ? FTS5_TOKEN_COLOCATED : 0, stem.data(), static_cast<int>(stem.size()),
                   static_cast<int>(begin), static_cast<int>(end));
    return code_ == SQLITE_OK;
  }
  int Code() const { return code_; }

 private:
  void* context_;
  TokenCallback token_;
  int code_ = SQLITE_OK;
};

int Tokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int length, TokenCallback token) {
  ToFts5 sink(context, token);
  const int code = Guarded([&] {
    const WordReading reading = flags == FTS5_TOKENIZE_AUX     ? WordReading::kPlaces
                                : flags == FTS5_TOKENIZE_QUERY ? WordReading::kQuery
                                                               : WordReading::kIndexed;
    reinterpret_cast<WordReader*>(tokenizer)->Read(std::string_view(text, static_cast<size_t>(length)), reading, sink);
    return SQLITE_OK;
  });
  // The reader's own failure goes first; otherwise the code is the one FTS5 gave for the last
  // word, SQLITE_OK when it took them all or there were none.
  return code != SQLITE_OK ? code : sink.Code();
}

std::string_view TextArgument(sqlite3_value* value) {
  // The text is asked for before its size, since sqlite3_value_text may convert the value and
  // sqlite3_value_bytes then counts the converted bytes. NULL gives an empty view. The view points
  // into SQLite's value and is good only during the call.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// Reads the captions as the index's SQL lists them: number, space, the
// caption's length in bytes, space, the caption, and a space before the next.
PictureCaptions ReadCaptions(std::string_view list) {
  PictureCaptions captions;
  const auto read_number = [&list](int64_t& number) {
    // A number counts only with a space after it, and the end is tested before *end is read. On
    // failure the list stays where it was.
    const auto [end, error] = std::from_chars(list.data(), list.data() + list.size(), number);
    if (error != std::errc() || end == list.data() + list.size() || *end != ' ') return false;
    list.remove_prefix(static_cast<size_t>(end - list.data()) + 1);
    return true;
  };
  int64_t number = 0;
  int64_t length = 0;
  // For "7 3 cat 12 2 ox" the first round reads 7 and 3, takes "cat" and drops four bytes, leaving
  // "12 2 ox"; the second takes "ox", and the min keeps the cut within the list, as no space
  // follows. Going by length lets a caption hold spaces and digits. A malformed entry ends the
  // loop, and the captions read before it are kept.
  while (read_number(number) && read_number(length) && length >= 0 && static_cast<uint64_t>(length) <= list.size()) {
    captions.emplace(number, list.substr(0, static_cast<size_t>(length)));
    list.remove_prefix(std::min(list.size(), static_cast<size_t>(length) + 1));
  }
  return captions;
}

void ResultText(sqlite3_context* context, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, as the string is gone when the caller returns.
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

const FullTextLanguage& LanguageOf(sqlite3_context* context) {
  return *static_cast<const FullTextLanguage*>(sqlite3_user_data(context));
}

// A function's result, or the failure the language threw.
template <typename Call>
void Result(sqlite3_context* context, Call call) {
  // `call` returns nothing, so the comma expression supplies SQLITE_OK once it has run. An error
  // code replaces the result only when it threw.
  if (const int code = Guarded([&] { return call(), SQLITE_OK; }); code != SQLITE_OK)
    sqlite3_result_error_code(context, code);
}

// kalvoro_page_text(markup, captions)
void PageTextFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  Result(context, [&] {
    ResultText(context, LanguageOf(context).PageText(TextArgument(arguments[0]),
                                                     ReadCaptions(TextArgument(arguments[1]))));
  });
}

// kalvoro_picture_marks(markup): the numbers as a JSON array for json_each,
// NULL when there are none.
void PictureMarksFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  Result(context, [&] {
    const std::vector<int64_t> numbers = LanguageOf(context).PictureMarks(TextArgument(arguments[0]));
    if (numbers.empty()) return sqlite3_result_null(context);
    std::string array = "[";
    for (const int64_t number : numbers) array += std::to_string(number) + ',';
    // The last comma becomes the closing bracket: 3 and 15 give "[3,15," and then "[3,15]". An
    // empty list has to leave earlier, or the opening bracket would be overwritten.
    array.back() = ']';
    ResultText(context, array);
  });
}

void Check(int code) {
  if (code != SQLITE_OK) throw SqliteError(code, "full-text index");
}

// xQueryPhrase calls this once for each row that has the phrase, so the sum counts articles, not
// the places within them.
int CountHit(const Fts5ExtensionApi*, Fts5Context*, void* hits) {
  ++*static_cast<int64_t*>(hits);
  return SQLITE_OK;
}

// The query and its current hit as FTS5 answers them.
class Fts5Match : public FullTextMatch {
 public:
  Fts5Match(const Fts5ExtensionApi* api, Fts5Context* fts, const DocumentLengths& lengths)
      : api_(api), fts_(fts), lengths_(lengths) {}

  int64_t IndexedArticles() override {
    sqlite3_int64 rows = 0;
    Check(api_->xRowCount(fts_, &rows));
    return rows;
  }
  int64_t IndexedWords() override {
    // Column -1 asks FTS5 for the total over all columns, title and text together.
    sqlite3_int64 words = 0;
    Check(api_->xColumnTotalSize(fts_, -1, &words));
    return words;
  }
  int PhraseCount() override { return api_->xPhraseCount(fts_); }
  int PhraseWords(int phrase) override { return api_->xPhraseSize(fts_, phrase); }
  int64_t PhraseHits(int phrase) override {
    int64_t hits = 0;
    Check(api_->xQueryPhrase(fts_, phrase, &hits, CountHit));
    return hits;
  }
  int64_t HitId() override { return api_->xRowid(fts_); }
  int InstanceCount() override {
    int instances = 0;
    Check(api_->xInstCount(fts_, &instances));
    return instances;
  }
  PhraseInstance Instance(int index) override {
    PhraseInstance instance;
    Check(api_->xInst(fts_, index, &instance.phrase, &instance.column, &instance.offset));
    return instance;
  }
  int64_t HitWords() override {
    // A length kept in memory spares FTS5 the lookup of the row's column sizes; an article without
    // one falls back to xColumnSize, again over all columns.
    if (const std::optional<uint32_t> kept = lengths_.Of(HitId())) return *kept;
    int words = 0;
    Check(api_->xColumnSize(fts_, -1, &words));
    return words;
  }

 private:
  const Fts5ExtensionApi* api_;
  Fts5Context* fts_;
  const DocumentLengths& lengths_;
};

// kalvoro_hits(search_index, reading)
void HitsFunction(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int arguments,
                  sqlite3_value** values) {
  // sqlite3_value_pointer gives null unless the value was bound as a pointer of this very type, so
  // a number or text written in the SQL ends in the error below.
  auto* reading =
      arguments == 1 ? static_cast<HitReading*>(sqlite3_value_pointer(values[0], kHitReadingPointer)) : nullptr;
  if (!reading) return sqlite3_result_error(context, "kalvoro_hits(table, reading)", -1);
  // The match lives on the stack for this one hit: a ranker must copy what it needs and not keep
  // the reference.
  Fts5Match match(api, fts, reading->lengths);
  Result(context, [&] { reading->ranker.Take(match); });
}

}  // namespace

void RegisterFullText(sqlite3* db, const FullTextLanguage& language) {
  fts5_api* api = Fts5Api(db);
  // SQLite carries user data as a plain void pointer, hence the const_cast; the callbacks cast it
  // back to const and do not change the language.
  void* user_data = const_cast<FullTextLanguage*>(&language);
  fts5_tokenizer tokenizer{CreateTokenizer, DeleteTokenizer, Tokenize};
  CheckSqlite(db, api->xCreateTokenizer(api, kTokenizerName, user_data, &tokenizer, nullptr));
  CheckSqlite(db, api->xCreateFunction(api, kHitsFunctionName, nullptr, HitsFunction, nullptr));
  // SQLITE_DETERMINISTIC promises the same result for the same arguments, so a language must not
  // change its answers while registered. SQLITE_INNOCUOUS keeps the functions usable in triggers
  // and views when the connection restricts what a schema may call.
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  CheckSqlite(db, sqlite3_create_function(db, "kalvoro_page_text", 2, kPure, user_data, PageTextFunction, nullptr,
                                          nullptr));
  CheckSqlite(db, sqlite3_create_function(db, "kalvoro_picture_marks", 1, kPure, user_data, PictureMarksFunction,
                                          nullptr, nullptr));
}

}  // namespace kalvoro
