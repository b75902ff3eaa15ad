#include "search/sql_functions.h"

#include <sqlite3.h>

#include <new>

#include "store/database.h"
#include "text/error.h"
#include "search/page_text.h"
#include "search/text_rank.h"
#include "search/word_stems.h"
#include "store/statement.h"

namespace kalvoro::search {
namespace {

constexpr const char* kTokenizerName = "kalvoro";

fts5_api* Fts5Api(Database& database) {
  fts5_api* api = nullptr;
  Statement query(database, "SELECT fts5(?1)");
  query.BindPointer(1, &api, "fts5_api_ptr");
  query.Step();
  if (!api || api->iVersion < 2) throw Error("SQLite without FTS5");
  return api;
}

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
  const auto pass = [&](const Word& word) {
    code = token(context, 0, word.stem.data(), static_cast<int>(word.stem.size()), static_cast<int>(word.begin),
                 static_cast<int>(word.end));
    return code == SQLITE_OK;
  };
  try {
    auto& stems = *reinterpret_cast<WordStems*>(tokenizer);
    const std::string_view all(text, static_cast<size_t>(length));
    // Snippets and highlights read only the places of the words.
    if (flags == FTS5_TOKENIZE_AUX) stems.ForEachPlace(all, pass);
    else stems.ForEachWord(all, pass);
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const Error&) {
    return SQLITE_ERROR;
  }
  return code;
}

void PageTextFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* markup = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
  if (!markup) {
    sqlite3_result_null(context);
    return;
  }
  try {
    const std::string text =
        PageText(std::string_view(markup, static_cast<size_t>(sqlite3_value_bytes(arguments[0]))));
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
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
  fts5_api* api = Fts5Api(database);
  fts5_tokenizer tokenizer{CreateTokenizer, DeleteTokenizer, Tokenize};
  CheckSqlite(db, api->xCreateTokenizer(api, kTokenizerName, nullptr, &tokenizer, nullptr));
  RegisterTextRank(api);
  CheckSqlite(db, sqlite3_create_function(db, "kalvoro_page_text", 1,
                                          SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                          PageTextFunction, nullptr, nullptr));
}

void RegisterSearchFunctions(Database& database) { SqlFunctions::Register(database); }

}  // namespace kalvoro::search
