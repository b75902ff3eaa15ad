// The store's transactions and record writes.
#include <sqlite3.h>

#include <vector>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database.h"
#include "text/error.h"
#include "store/flush_check.h"
#include "store/statement.h"
#include "store/record_rows.h"
#include "store/schema.h"
#include "store/store.h"

namespace kalvoro {

using namespace literals;

namespace {

void Run(Statement& statement) {
  statement.Step();
  statement.Reset();
}

void ExecQuietly(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Ends the connection's transaction with `sql` (COMMIT or ROLLBACK), or with
// a rollback when that fails. A statement still reading would keep it open,
// and an interrupt from another thread (a newer query) fails every statement
// that starts while another is reading: every one still under way is reset
// first, and an end that an interrupt met is tried again.
void EndTransaction(sqlite3* db, const char* sql) {
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts && !sqlite3_get_autocommit(db); ++attempt) {
    for (sqlite3_stmt* statement = sqlite3_next_stmt(db, nullptr); statement;
         statement = sqlite3_next_stmt(db, statement))
      if (sqlite3_stmt_busy(statement)) sqlite3_reset(statement);
    ExecQuietly(db, attempt == 0 ? sql : "ROLLBACK");
  }
}

constexpr std::string_view kNotStored = "Запись не сохранена: "_cp;
constexpr std::string_view kNotDeleted = "Запись не удалена: "_cp;

}  // namespace

void Store::RequireTransaction() const {
  if (!InTransaction()) throw Error(std::string("Запись вне транзакции"_cp));
}

// A changed record is a savepoint of the transaction around it, so a failure
// puts its old rows back. A new record goes without: a savepoint copies every
// page the record touches, the bulk of storing it, while each of its rows is
// written by one statement, whole or not at all; a second row that fails takes
// the first one with it (`undo_first_row`).
template <typename Exists, typename Write, typename Undo>
void Store::WriteRecord(std::string_view failure, Exists exists, Write write, Undo undo_first_row) {
  RequireTransaction();
  sqlite3* db = database_->Handle();
  bool savepoint = false;
  bool first_row_written = false;
  try {
    const bool is_new = !exists();
    if (!is_new) {
      Run(Prepared("SAVEPOINT record"));
      savepoint = true;
    }
    write(is_new, first_row_written);
    if (savepoint) Run(Prepared("RELEASE record"));
  } catch (const SqliteError& error) {
    const std::string cause = sqlite3_errmsg(db);  // before the rollbacks below replace it
    // SQLite rolls the whole transaction back by itself after some failures.
    const bool transaction_lost = sqlite3_get_autocommit(db);
    if (savepoint) {
      if (!transaction_lost) ExecQuietly(db, "ROLLBACK TO record; RELEASE record");
    } else if (first_row_written) {
      // Once SQLite gave the transaction up, each statement commits on its
      // own, the first row too.
      try {
        undo_first_row();
      } catch (const SqliteError&) {
        // Rather no transaction than one flushed with half a record.
        if (!transaction_lost) ExecQuietly(db, "ROLLBACK");
      }
    }
    const auto message = FlushFailureMessage(error.Code(), cause);
    if (!message) throw Error(std::string(failure) + error.what());
    reporter_.ReportFlushFailure(*message);
  }
}

bool Store::ArticleExists(int64_t id) {
  Statement& query = Prepared("SELECT 1 FROM articles WHERE id = ?");
  query.BindInteger(1, id);
  const bool found = query.Step();
  query.Reset();
  return found;
}

template <typename Exists>
void Store::WriteArticle(const Article& article, Exists exists) {
  WriteRecord(kNotStored, exists, [&](bool is_new, bool& first_row_written) {
    // The old text goes before the row changes: the full-text index then
    // drops the article once and takes it once, with its new title and text.
    if (!is_new) {
      Statement& remove = Prepared("DELETE FROM article_texts WHERE id = ?");
      remove.BindInteger(1, article.id);
      Run(remove);
    }
    Statement& write = Prepared(is_new ? kInsertArticleSql : kUpdateArticleSql);
    BindArticleRow(write, article);
    Run(write);
    first_row_written = true;
    Statement& text = Prepared(kInsertArticleTextSql);
    BindArticleText(text, article);
    Run(text);
  }, [&] {
    Statement& remove = Prepared("DELETE FROM articles WHERE id = ?");
    remove.BindInteger(1, article.id);
    Run(remove);
  });
}

void Store::Upsert(const Article& article) {
  WriteArticle(article, [&] { return ArticleExists(article.id); });
}

void Store::Insert(const Article& article) {
  WriteArticle(article, [] { return false; });
}

void Store::Upsert(const Picture& picture) {
  WriteRecord(kNotStored, [&] { return PictureById(picture.id).has_value(); }, [&](bool is_new, bool& first_row_written) {
    Statement& write = Prepared(is_new ? kInsertPictureSql : kUpdatePictureSql);
    BindPictureRow(write, picture);
    Run(write);
    first_row_written = true;
  }, [] {});
}

void Store::DeleteArticle(int64_t id) {
  WriteRecord(kNotDeleted, [] { return true; }, [&](bool, bool&) {
    for (const char* sql : {"DELETE FROM articles WHERE id = ?", "DELETE FROM article_texts WHERE id = ?"}) {
      Statement& remove = Prepared(sql);
      remove.BindInteger(1, id);
      Run(remove);
    }
  }, [] {});
}

void Store::DeletePicture(int64_t id) {
  WriteRecord(kNotDeleted, [] { return true; }, [&](bool, bool&) {
    Statement& remove = Prepared("DELETE FROM pictures WHERE id = ?");
    remove.BindInteger(1, id);
    Run(remove);
  }, [] {});
}

void Store::DeferTitleIndexes() {
  WriteTransaction transaction(*this);
  for (const std::string_view name : kTitleIndexes) database_->Exec("DROP INDEX IF EXISTS " + std::string(name));
  transaction.Commit();
  // The pages a fill adds are written once, not to the log and again into
  // the file; the file is whole after every commit all the same.
  database_->UseJournal(Database::Journal::kRollback);
}

std::vector<std::string_view> Store::MissingIndexes() {
  std::vector<std::string_view> missing;
  Statement& query = Prepared("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?");
  for (const IndexSql& index : kIndexes) {
    query.BindText(1, index.name);
    if (!query.Step()) missing.push_back(index.sql);
    query.Reset();
  }
  return missing;
}

bool Store::LacksIndexes() { return !MissingIndexes().empty(); }

bool Store::RestoreIndexes() {
  // However the indexes end, the fill is over.
  struct BackToLog {
    Database& database;
    ~BackToLog() { database.UseJournal(Database::Journal::kWriteAheadLog); }
  } back_to_log{*database_};
  const std::vector<std::string_view> missing = MissingIndexes();
  if (missing.empty()) return true;
  try {
    WriteTransaction transaction(*this);
    for (const std::string_view sql : missing) database_->Exec(sql);
    transaction.Commit();
  } catch (const SqliteError& error) {
    if ((error.Code() & 0xFF) == SQLITE_BUSY) return false;
    throw;
  }
  return true;
}

WriteTransaction::WriteTransaction(Store& store) : WriteTransaction(*store.database_) {}

WriteTransaction::WriteTransaction(Database& database)
    : database_(database), outermost_(database.transaction_depth_ == 0) {
  sqlite3* db = database_.Handle();
  CheckSqlite(db, sqlite3_exec(db, outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT nested", nullptr, nullptr, nullptr));
  ++database_.transaction_depth_;
}

WriteTransaction::~WriteTransaction() {
  if (!open_) return;
  --database_.transaction_depth_;
  sqlite3* db = database_.Handle();
  if (sqlite3_get_autocommit(db)) return;  // SQLite rolled it back already
  if (outermost_)
    EndTransaction(db, "ROLLBACK");
  else
    ExecQuietly(db, "ROLLBACK TO nested; RELEASE nested");
}

void WriteTransaction::Commit() {
  if (!open_) return;
  open_ = false;
  --database_.transaction_depth_;
  sqlite3* db = database_.Handle();
  // SQLite rolls a transaction back by itself after some failures (a full disk).
  const bool lost = sqlite3_get_autocommit(db);
  if (!lost && sqlite3_exec(db, outermost_ ? "COMMIT" : "RELEASE nested", nullptr, nullptr, nullptr) == SQLITE_OK)
    return;
  const int code = lost ? SQLITE_FULL : sqlite3_extended_errcode(db);
  const std::string detail = lost ? "" : Utf8ToCp1251Lossy(sqlite3_errmsg(db));
  if (!lost && outermost_) EndTransaction(db, "ROLLBACK");
  if (!lost && !outermost_) ExecQuietly(db, "ROLLBACK TO nested; RELEASE nested");
  throw Error(FlushFailureMessage(code, detail).value_or(std::string("Записи не сохранены: "_cp) + detail));
}

ReadTransaction::ReadTransaction(Store& store) : ReadTransaction(*store.database_) {}

ReadTransaction::ReadTransaction(Database& database) {
  if (database.transaction_depth_ != 0) return;
  sqlite3* db = database.Handle();
  // A transaction no object of ours holds is one whose end failed: it goes
  // first, or this one could not begin.
  if (!sqlite3_get_autocommit(db)) EndTransaction(db, "ROLLBACK");
  CheckSqlite(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  database_ = &database;
  ++database.transaction_depth_;
}

ReadTransaction::~ReadTransaction() {
  if (!database_) return;
  --database_->transaction_depth_;
  // A write made inside (a savepoint) is kept.
  EndTransaction(database_->Handle(), "COMMIT");
}

}  // namespace kalvoro
