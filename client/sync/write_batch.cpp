#include "write_batch.h"

#include <sqlite3.h>

#include "cp1251_literal.h"
#include "database.h"
#include "error.h"
#include "flush_check.h"

namespace kalvoro {

using namespace literals;

WriteBatch::WriteBatch(Database& database) : database_(database), open_(sqlite3_get_autocommit(database.Handle())) {
  if (!open_) return;
  // Changed records are savepoints of the batch: their journals stay in memory,
  // and the cache holds a whole reply's pages until the batch is flushed.
  database_.Exec("PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536; PRAGMA wal_autocheckpoint = 20000");
  database_.Exec("BEGIN IMMEDIATE");
}

WriteBatch::~WriteBatch() {
  if (!open_ || sqlite3_get_autocommit(database_.Handle())) return;
  if (sqlite3_exec(database_.Handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteBatch::Commit() {
  if (!open_) return;
  open_ = false;
  sqlite3* db = database_.Handle();
  // SQLite rolls a transaction back by itself after some failures (a full disk).
  const bool lost = sqlite3_get_autocommit(db);
  if (!lost && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
  const int code = lost ? SQLITE_FULL : sqlite3_extended_errcode(db);
  const std::string detail = lost ? "" : sqlite3_errmsg(db);
  if (!lost) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  throw Error(FlushFailureMessage(code, detail).value_or(std::string("Записи не сохранены: "_cp) + detail));
}

WriteGroup::WriteGroup(Database& database)
    : database_(database), batch_(std::in_place, database), opened_(std::chrono::steady_clock::now()) {}

void WriteGroup::FlushWhenDue() {
  if (std::chrono::steady_clock::now() - opened_ < kInterval) return;
  batch_->Commit();
  batch_.emplace(database_);
  opened_ = std::chrono::steady_clock::now();
}

void WriteGroup::Finish() {
  batch_->Commit();
  batch_.reset();
}

}  // namespace kalvoro
