/*
 * Creates the change journal's tables and indexes in one transaction, or reports that it could
 * not. Failures come back as false, so opening the file can go on without the journal.
 */
#include "store/journal_tables.h"

#include "store/database.h"
#include "store/sql_access.h"
#include "store/statement.h"

namespace kalvoro {

namespace {

constexpr const char* kJournalTablesSql = R"sql(
CREATE TABLE IF NOT EXISTS journal_runs(
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  started TEXT NOT NULL,
  finished TEXT,
  outcome INTEGER,
  message TEXT,
  filled INTEGER);
CREATE TABLE IF NOT EXISTS journal_changes(
  id INTEGER PRIMARY KEY,
  run INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  article_id INTEGER NOT NULL,
  title_before TEXT,
  title_after TEXT,
  ver_before INTEGER,
  ver_after INTEGER,
  time TEXT NOT NULL,
  previous_text BLOB,
  previous_size INTEGER);
CREATE INDEX IF NOT EXISTS journal_changes_run ON journal_changes(run, article_id);
CREATE INDEX IF NOT EXISTS journal_changes_article ON journal_changes(article_id, id);
CREATE TABLE IF NOT EXISTS journal_limits(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
)sql";

}  // namespace

bool AddJournalTables(Database& database) noexcept {
  try {
    // Most openings find the tables: a read, no write lock.
    Statement query(database, "SELECT 1 FROM sqlite_schema WHERE name = 'journal_limits'");
    // One table answers for the whole set, since the script commits them together; a table added
    // to the script later would not reach files that pass this test.
    if (query.Step()) return true;
  } catch (const Error&) {
    return false;
  }
  // A script that fails midway leaves its transaction open, so it is rolled back. TryExec's result
  // is dropped there, as BEGIN itself may have failed, and the comma yields false.
  return SqlAccess::TryExec(database, std::string("BEGIN IMMEDIATE;") + kJournalTablesSql + "COMMIT;") ||
         (SqlAccess::TryExec(database, "ROLLBACK"), false);
}

}  // namespace kalvoro
