#include "store/search_tables.h"

#include <limits>
#include <optional>
#include <utility>
#include <string>

#include "store/database.h"
#include "store/full_text_functions.h"
#include "store/sql_access.h"
#include "store/statement.h"
#include "store/store.h"

namespace kalvoro {
namespace {

// Raised when the page text or the tokenizer changes: an index of another
// layout is built anew, since its entries can no longer be removed exactly.
constexpr int64_t kLayoutVersion = 3;
// The build position of a complete index.
constexpr int64_t kComplete = std::numeric_limits<int64_t>::max();

// search_pictures lists, for the articles the index covers, the pictures
// each shows (search_marks); search_source gives each article's entry, whose
// text shows the captions of those of its pictures that are downloaded (the
// page leaves a picture without its file out). FTS5 reads search_source with
// no virtual table allowed, so it reads the listed pictures, not the marks.
// A picture's caption that changes is taken out of the entries of the
// articles that show it and put back changed.
constexpr const char* kCreateSql = R"sql(
CREATE TABLE IF NOT EXISTS search_state(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  layout INTEGER NOT NULL,
  next_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS search_pictures(
  article_id INTEGER NOT NULL,
  picture_id INTEGER NOT NULL,
  PRIMARY KEY (article_id, picture_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS search_pictures_shown ON search_pictures(picture_id, article_id);
CREATE VIEW IF NOT EXISTS search_marks AS
  SELECT a.id AS article_id, m.value AS picture_id
  FROM articles a JOIN article_texts t ON t.id = a.id, json_each(kalvoro_picture_marks(t.text)) m
  WHERE a.redirect IS NOT '1';
CREATE VIEW IF NOT EXISTS search_source AS
  SELECT a.id AS id, a.title AS title, kalvoro_page_text(t.text, (
    SELECT group_concat(p.id || ' ' || length(CAST(p.title AS BLOB)) || ' ' || p.title, ' ')
    FROM search_pictures s JOIN main.pictures p ON p.id = s.picture_id AND p.loaded = 1
    WHERE s.article_id = a.id)) AS body
  FROM articles a JOIN article_texts t ON t.id = a.id WHERE a.redirect IS NOT '1';
CREATE VIRTUAL TABLE IF NOT EXISTS search_index USING fts5(
  title, body, content = 'search_source', content_rowid = 'id', tokenize = 'kalvoro');
)sql";

constexpr const char* kDropSql = R"sql(
DROP TABLE IF EXISTS search_index;
DROP TABLE IF EXISTS search_pictures;
DROP VIEW IF EXISTS search_marks;
DROP VIEW IF EXISTS search_source;
DROP TABLE IF EXISTS search_state;
)sql";

// The triggers keep the index equal to search_source for the articles below
// the build position: a write takes out the entries its rows give before it
// (BEFORE), and puts in those they give after it (AFTER).
constexpr const char* kIndexed = "(SELECT next_id FROM search_state)";

// The entry of an article: the pictures it shows are listed first, since
// its text is read with their captions; they go after the entry.
std::string AddArticle(const std::string& id) {
  return "INSERT INTO search_pictures(article_id, picture_id) SELECT article_id, picture_id FROM search_marks "
         "WHERE article_id = " + id +
         "; INSERT INTO search_index(rowid, title, body) SELECT id, title, body FROM search_source WHERE id = " + id +
         ";";
}

std::string RemoveArticle(const std::string& id) {
  return "INSERT INTO search_index(search_index, rowid, title, body) SELECT 'delete', id, title, body "
         "FROM search_source WHERE id = " + id + "; DELETE FROM search_pictures WHERE article_id = " + id + ";";
}

// The articles showing one of the pictures.
std::string Showing(const std::string& pictures) {
  return "(SELECT article_id FROM search_pictures WHERE picture_id IN (" + pictures + "))";
}

std::string AddShowing(const std::string& pictures) {
  return "INSERT INTO search_index(rowid, title, body) SELECT id, title, body FROM search_source WHERE id IN " +
         Showing(pictures) + ";";
}

std::string RemoveShowing(const std::string& pictures) {
  return "INSERT INTO search_index(search_index, rowid, title, body) SELECT 'delete', id, title, body "
         "FROM search_source WHERE id IN " + Showing(pictures) + ";";
}

std::string Trigger(const std::string& name, const std::string& when, const std::string& condition,
                    const std::string& body) {
  return "CREATE TEMP TRIGGER IF NOT EXISTS " + name + " " + when + (condition.empty() ? "" : " WHEN " + condition) +
         " BEGIN " + body + " END;\n";
}

std::string TriggersSql() {
  const std::string below_old = std::string("old.id < ") + kIndexed;
  const std::string below_new = std::string("new.id < ") + kIndexed;
  // A change of ID, title or redirect flag moves the entry; other columns of
  // the article row are not indexed.
  const std::string moved =
      "(new.id IS NOT old.id OR new.title IS NOT old.title OR "
      "(new.redirect IS '1') IS NOT (old.redirect IS '1'))";
  const std::string caption_changed =
      "new.id IS NOT old.id OR new.title IS NOT old.title OR (new.loaded IS 1) IS NOT (old.loaded IS 1)";
  std::string sql;
  sql += Trigger("search_text_added", "AFTER INSERT ON main.article_texts", below_new, AddArticle("new.id"));
  sql += Trigger("search_text_removed", "BEFORE DELETE ON main.article_texts", below_old, RemoveArticle("old.id"));
  sql += Trigger("search_text_changing", "BEFORE UPDATE ON main.article_texts", below_old, RemoveArticle("old.id"));
  sql += Trigger("search_text_changed", "AFTER UPDATE ON main.article_texts", below_new, AddArticle("new.id"));
  sql += Trigger("search_article_added", "AFTER INSERT ON main.articles", below_new + " AND new.redirect IS NOT '1'",
                 AddArticle("new.id"));
  sql += Trigger("search_article_removed", "BEFORE DELETE ON main.articles",
                 below_old + " AND old.redirect IS NOT '1'", RemoveArticle("old.id"));
  sql += Trigger("search_article_changing", "BEFORE UPDATE OF id, title, redirect ON main.articles",
                 below_old + " AND old.redirect IS NOT '1' AND " + moved, RemoveArticle("old.id"));
  sql += Trigger("search_article_changed", "AFTER UPDATE OF id, title, redirect ON main.articles",
                 below_new + " AND new.redirect IS NOT '1' AND " + moved, AddArticle("new.id"));
  sql += Trigger("search_picture_adding", "BEFORE INSERT ON main.pictures", "", RemoveShowing("new.id"));
  sql += Trigger("search_picture_added", "AFTER INSERT ON main.pictures", "", AddShowing("new.id"));
  sql += Trigger("search_picture_changing", "BEFORE UPDATE OF id, title, loaded ON main.pictures", caption_changed,
                 RemoveShowing("old.id, new.id"));
  sql += Trigger("search_picture_changed", "AFTER UPDATE OF id, title, loaded ON main.pictures", caption_changed,
                 AddShowing("old.id, new.id"));
  sql += Trigger("search_picture_removing", "BEFORE DELETE ON main.pictures", "", RemoveShowing("old.id"));
  sql += Trigger("search_picture_removed", "AFTER DELETE ON main.pictures", "", AddShowing("old.id"));
  return sql;
}

std::optional<int64_t> StoredLayout(Database& database) {
  Statement table(database, "SELECT 1 FROM sqlite_schema WHERE name = 'search_state'");
  if (!table.Step()) return std::nullopt;
  Statement layout(database, "SELECT layout FROM search_state");
  if (!layout.Step()) return std::nullopt;
  return layout.ColumnInteger(0);
}

void CreateTables(Database& database, int64_t next_id) {
  SqlAccess::Exec(database, kCreateSql);
  Statement state(database, "INSERT OR REPLACE INTO search_state (id, layout, next_id) VALUES (1, ?, ?)");
  state.BindInteger(1, kLayoutVersion);
  state.BindInteger(2, next_id);
  state.Step();
}

int64_t NextId(Database& database) {
  Statement query(database, "SELECT next_id FROM search_state");
  query.Step();
  return query.ColumnInteger(0);
}

void SetNextId(Database& database, int64_t next_id) {
  Statement update(database, "UPDATE search_state SET next_id = ?");
  update.BindInteger(1, next_id);
  update.Step();
}

// FTS5 writes the entries of each transaction, and of each megabyte of them,
// as a segment of their own and merges segments as they come, four at a time.
// A build writes every article: its segments are left apart (up to a number
// far below FTS5's limit of segments) and merged into one at its end, which
// writes each entry twice instead of once per level of merging.
constexpr int kAutomerge = 4;
constexpr int kCrisismerge = 16;
constexpr int kBuildCrisismerge = 256;

void SetMerging(Database& database, int automerge, int crisismerge) {
  Statement set(database, "INSERT INTO search_index(search_index, rank) VALUES(?, ?)");
  for (const auto& [name, value] : {std::pair{"automerge", automerge}, std::pair{"crisismerge", crisismerge}}) {
    set.BindText(1, name);
    set.BindInteger(2, value);
    set.Step();
    set.Reset();
  }
}

// Merges what a build wrote into one segment and merges later writes as
// they come again.
void EndBuild(Database& database) {
  SqlAccess::Exec(database, "INSERT INTO search_index(search_index) VALUES('optimize')");
  SetMerging(database, kAutomerge, kCrisismerge);
}

int64_t CountFrom(Database& database, int64_t first_id) {
  Statement query(database, "SELECT count(*) FROM articles WHERE id >= ?");
  query.BindInteger(1, first_id);
  query.Step();
  return query.ColumnInteger(0);
}

void Register(Database& database, const FullTextLanguage& language) {
  RegisterFullText(SqlAccess::Handle(database), language);
}

BuildOutcome BuildIndex(Database& database, BuildProgress& progress, int batch_articles) {
  const int64_t total = CountFrom(database, 0);
  Statement batch_end(database, "SELECT id FROM articles WHERE id >= ? ORDER BY id LIMIT 1 OFFSET ?");
  Statement add_pictures(database,
                         "INSERT INTO search_pictures(article_id, picture_id) SELECT article_id, picture_id "
                         "FROM search_marks WHERE article_id >= ?1 AND article_id < ?2");
  Statement add(database,
                "INSERT INTO search_index(rowid, title, body) SELECT id, title, body FROM search_source "
                "WHERE id >= ?1 AND id < ?2");
  int64_t next_id = NextId(database);
  // Counted once: counting what is left before every batch would read the
  // rest of the table each time.
  int64_t done = next_id == kComplete ? total : total - CountFrom(database, next_id);
  while (next_id != kComplete) {
    if (!progress.Continue(done, total)) return BuildOutcome::kStopped;
    WriteTransaction transaction(database);
    // Another connection may have moved the position: a build of its own, a clear.
    if (const int64_t now = NextId(database); now != next_id) {
      next_id = now;
      if (next_id == kComplete) break;
      done = total - CountFrom(database, next_id);
    }
    batch_end.BindInteger(1, next_id);
    batch_end.BindInteger(2, batch_articles);
    const int64_t end = batch_end.Step() ? batch_end.ColumnInteger(0) : kComplete;
    batch_end.Reset();
    // A batch that ends before the last article holds batch_articles of them.
    done += end == kComplete ? CountFrom(database, next_id) : batch_articles;
    if (next_id == 0) SetMerging(database, 0, kBuildCrisismerge);
    for (Statement* statement : {&add_pictures, &add}) {
      statement->BindInteger(1, next_id);
      statement->BindInteger(2, end);
      statement->Step();
      statement->Reset();
    }
    SetNextId(database, end);
    if (end == kComplete) EndBuild(database);
    transaction.Commit();
    next_id = end;
  }
  progress.Continue(total, total);
  return BuildOutcome::kComplete;
}

}  // namespace

SearchTables::SearchTables(Store& store, const FullTextLanguage& language) : store_(store) {
  Database& database = SqlAccess::Of(store);
  Register(database, language);
  if (StoredLayout(database) != kLayoutVersion) {
    WriteTransaction transaction(store);
    SqlAccess::Exec(database, kDropSql);
    // An empty store is indexed as it is; any other is built from its start.
    CreateTables(database, CountFrom(database, 0) == 0 ? kComplete : 0);
    transaction.Commit();
  }
  // Changing the connection's temp_store drops its temporary schema, these
  // triggers with it; the value the connection was opened with is set first,
  // so that setting it again changes nothing.
  SqlAccess::Exec(database, "PRAGMA temp_store = MEMORY");
  SqlAccess::Exec(database, TriggersSql());
}

bool SearchTables::IsComplete() { return NextId(SqlAccess::Of(store_)) == kComplete; }

BuildOutcome SearchTables::Build(BuildProgress& progress, int batch_articles) {
  return BuildIndex(SqlAccess::Of(store_), progress, batch_articles);
}

SearchTablesBuild::SearchTablesBuild(const std::string& database_path, const FullTextLanguage& language)
    : database_(std::make_unique<Database>(Database::Open(database_path))) {
  Register(*database_, language);
}

SearchTablesBuild::~SearchTablesBuild() = default;

void SearchTablesBuild::Interrupt() { database_->Interrupt(); }

BuildOutcome SearchTablesBuild::Build(BuildProgress& progress, int batch_articles) {
  // A batch that waited its time for another writer is tried again.
  for (;;) {
    try {
      return BuildIndex(*database_, progress, batch_articles);
    } catch (const SqliteError& error) {
      if ((error.Code() & 0xFF) != SQLITE_BUSY) throw;
    }
  }
}

void SearchTables::Clear() {
  Database& database = SqlAccess::Of(store_);
  WriteTransaction transaction(store_);
  SqlAccess::Exec(database, "INSERT INTO search_index(search_index) VALUES('delete-all'); DELETE FROM search_pictures");
  SetNextId(database, 0);
  transaction.Commit();
}

void DropSearchTables(Store& store, const FullTextLanguage& language) {
  Database& database = SqlAccess::Of(store);
  Register(database, language);
  SqlAccess::Exec(database, kDropSql);
}

void IndexNewDatabase(Database& database, const FullTextLanguage& language) {
  Register(database, language);
  CreateTables(database, kComplete);
  SetMerging(database, 0, kBuildCrisismerge);
  SqlAccess::Exec(database, 
      "INSERT INTO search_pictures(article_id, picture_id) SELECT article_id, picture_id FROM search_marks; "
      "INSERT INTO search_index(search_index) VALUES('rebuild')");
  EndBuild(database);
}

namespace {

std::vector<std::string> EntriesOf(Database& database, const std::string& schema, const std::string& table) {
  SqlAccess::Exec(database, "CREATE VIRTUAL TABLE IF NOT EXISTS temp." + table + "_entries USING fts5vocab(" + schema + ", " +
                table + ", instance)");
  Statement query(database, "SELECT term || ' ' || doc || ' ' || col || ' ' || offset FROM temp." + table +
                                         "_entries ORDER BY term, doc, col, offset");
  std::vector<std::string> entries;
  while (query.Step()) entries.emplace_back(query.ColumnText(0));
  return entries;
}

// Whether the pictures listed for the covered articles are those their texts show.
bool PicturesListedAsShown(Database& database) {
  Statement query(database,
                  "WITH shown AS (SELECT article_id, picture_id FROM search_marks "
                  "WHERE article_id < (SELECT next_id FROM search_state)) "
                  "SELECT (SELECT count(*) FROM shown) = (SELECT count(*) FROM search_pictures) AND NOT EXISTS "
                  "(SELECT * FROM shown EXCEPT SELECT * FROM search_pictures)");
  return query.Step() && query.ColumnInteger(0) == 1;
}

}  // namespace

bool SearchIndexAgrees(Store& store) {
  Database& database = SqlAccess::Of(store);
  if (!SqlAccess::TryExec(database, "INSERT INTO search_index(search_index) VALUES('integrity-check')")) return false;
  if (!PicturesListedAsShown(database)) return false;
  // A fresh index of the articles the index covers, beside it.
  SqlAccess::Exec(database, 
      "DROP TABLE IF EXISTS temp.search_fresh; "
      "CREATE VIRTUAL TABLE temp.search_fresh USING fts5(title, body, tokenize = 'kalvoro'); "
      "INSERT INTO temp.search_fresh(rowid, title, body) SELECT id, title, body FROM main.search_source "
      "WHERE id < (SELECT next_id FROM main.search_state)");
  const bool equal = EntriesOf(database, "temp", "search_fresh") == SearchIndexEntries(store);
  SqlAccess::Exec(database, "DROP TABLE temp.search_fresh_entries; DROP TABLE temp.search_fresh");
  return equal;
}

std::vector<std::string> SearchIndexEntries(Store& store) {
  return EntriesOf(SqlAccess::Of(store), "main", "search_index");
}

}  // namespace kalvoro
