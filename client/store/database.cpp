#include "store/database.h"

#include <filesystem>
#include <mutex>
#include <utility>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "store/statement.h"
#include "store/sqlite_failure_text.h"
#include "store/schema.h"

namespace kalvoro {

using namespace literals;

namespace {

[[noreturn]] void FailOpen(const std::string& path, std::string_view reason) {
  throw Error(std::string("Не могу открыть базу данных "_cp) + Utf8ToCp1251Lossy(path) + ": " +
              std::string(reason));
}

bool TableExists(Database& database, std::string_view name) {
  Statement query(database, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
  query.BindText(1, name);
  return query.Step();
}

// How long a statement waits for another connection's lock.
constexpr int kBusyMilliseconds = 5000;

// SQLite counts its memory under a global lock on every allocation unless told
// not to; nothing here reads the counts. Too late once SQLite is running, which
// only costs the speed.
void ConfigureSqliteOnce() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

Database Database::OpenFile(const std::string& path, int flags) {
  ConfigureSqliteOnce();
  sqlite3* db = nullptr;
  // One thread uses a connection: no locking inside SQLite per call.
  const int code = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    const std::string reason = SqliteFailureText(db, code);
    sqlite3_close(db);
    FailOpen(path, reason);
  }
  Database database(db, path);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  // WAL with a full sync on each commit: a transaction that returned is on
  // disk, which makes every stored record durable before Post returns. A new
  // file gets 16 KiB pages: a text of some kilobytes then rarely spills onto
  // overflow pages, and storing a batch writes fewer, larger frames. A file
  // that another connection is filling keeps its rollback journal until the
  // fill ends (see Store::DeferTitleIndexes).
  database.Exec("PRAGMA page_size = 16384; PRAGMA synchronous = FULL");
  database.UseJournal(Journal::kWriteAheadLog);
  // Reads go through memory mapping and a larger page cache: the word list
  // and lookups touch pages all over a file of some hundred megabytes.
  database.Exec("PRAGMA mmap_size = 4294967296; PRAGMA cache_size = -65536");
  // A transaction keeps its changed pages in memory up to some hundred
  // megabytes instead of writing them to the log early: a synchronization
  // touches the title indexes all over, and a page spilled early is read back
  // and written again at the commit.
  database.Exec("PRAGMA cache_spill = 16384");
  // A changed record is a savepoint of its transaction: its journal stays in
  // memory. The log is folded into the file after some hundred megabytes
  // rather than every few: a synchronization stores replies one after another.
  database.Exec("PRAGMA temp_store = MEMORY; PRAGMA wal_autocheckpoint = 20000");
  return database;
}

Database Database::Open(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) FailOpen(path, "файл не найден"_cp);
  Database database = OpenFile(path, SQLITE_OPEN_READWRITE);
  for (const std::string_view table : kStoreTables)
    if (!TableExists(database, table)) FailOpen(path, std::string("нет таблицы "_cp) + std::string(table));
  return database;
}

Database Database::Create(const std::string& path, bool with_indexes, const std::string& final_path) {
  const std::string& named = final_path.empty() ? path : final_path;
  if (std::filesystem::exists(path))
    throw Error(std::string("Файл уже существует: "_cp) + Utf8ToCp1251Lossy(named));
  try {
    Database database = OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    database.Exec(kTablesSql);
    if (with_indexes) database.CreateIndexes();
    return database;
  } catch (const Error& error) {
    // A file half made (a full disk) is no database: it goes.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
    throw Error(std::string("Не могу создать базу данных "_cp) + Utf8ToCp1251Lossy(named) + ": " + error.what());
  }
}

void Database::CreateIndexes() {
  for (const IndexSql& index : kIndexes) Exec(index.sql);
}

Database::~Database() { sqlite3_close_v2(db_); }

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      transaction_depth_(std::exchange(other.transaction_depth_, 0)) {}

bool Database::TryExec(std::string_view sql) noexcept {
  return sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void Database::Interrupt() { sqlite3_interrupt(db_); }

bool Database::UseJournal(Journal journal) noexcept {
  const char* mode = journal == Journal::kWriteAheadLog ? "wal" : "delete";
  const std::string sql = std::string("PRAGMA journal_mode = ") + mode;
  sqlite3_busy_timeout(db_, 0);
  sqlite3_stmt* statement = nullptr;
  bool switched = false;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const auto* now = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    switched = now && std::string_view(now) == mode;
  }
  sqlite3_finalize(statement);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  return switched;
}

void Database::Exec(std::string_view sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    sqlite3_free(message);
    throw Error(SqliteFailureText(db_, code));
  }
}

}  // namespace kalvoro
