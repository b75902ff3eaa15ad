/*
 * Keeps a count of linking articles for each title by two paths that share the position in
 * link_counts_build. Build walks the articles upward by ID, adds their links and moves the
 * position in the same transaction. The triggers that Follow attaches adjust the counts only for
 * IDs below that position, so an article is counted by one path and not by both. Both paths get
 * the titles from the same LinkReader, converting the store's UTF-8 to cp1251 and the titles back.
 * Follow comes first, as it makes the tables Build works on.
 */
#include "store/link_counts.h"

#include <sqlite3.h>

#include <limits>
#include <optional>

#include "store/database.h"
#include "store/sql_access.h"
#include "store/statement.h"
#include "store/store.h"
#include "text/cp1251.h"

namespace kalvoro {
namespace {

// Articles with an ID below next_id are counted; a complete build leaves the
// highest ID there, so that every article written later is counted at once.
constexpr const char* kTablesSql = R"sql(
CREATE TABLE IF NOT EXISTS link_counts(title TEXT PRIMARY KEY, links INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS link_counts_build(next_id INTEGER NOT NULL);
INSERT INTO link_counts_build(next_id) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM link_counts_build);
)sql";

// As the position, this lets every ID below it through the triggers' WHEN, and it is also the mark
// by which Build and IsComplete know that nothing is left.
constexpr int64_t kAllCounted = std::numeric_limits<int64_t>::max();

// The titles an article's row and text link to, as a JSON array for
// json_each; NULL for a redirect.
constexpr const char* kLinkedSql = "kalvoro_linked_titles";

// The old text goes before its row changes, and an article's row before its
// text is deleted: each trigger reads the other table as it was.
constexpr const char* kTriggersSql = R"sql(
CREATE TEMP TRIGGER IF NOT EXISTS link_counts_add AFTER INSERT ON main.article_texts
WHEN new.id < (SELECT next_id FROM main.link_counts_build)
BEGIN
  INSERT INTO link_counts(title, links)
    SELECT value, 1 FROM json_each((SELECT kalvoro_linked_titles(a.title, a.redirect, new.text)
                                    FROM main.articles a WHERE a.id = new.id))
    WHERE true ON CONFLICT(title) DO UPDATE SET links = links + 1;
END;
CREATE TEMP TRIGGER IF NOT EXISTS link_counts_remove_text BEFORE DELETE ON main.article_texts
WHEN old.id < (SELECT next_id FROM main.link_counts_build)
BEGIN
  UPDATE link_counts SET links = links - 1 WHERE title IN (
    SELECT value FROM json_each((SELECT kalvoro_linked_titles(a.title, a.redirect, old.text)
                                 FROM main.articles a WHERE a.id = old.id)));
END;
CREATE TEMP TRIGGER IF NOT EXISTS link_counts_remove_article BEFORE DELETE ON main.articles
WHEN old.id < (SELECT next_id FROM main.link_counts_build)
BEGIN
  UPDATE link_counts SET links = links - 1 WHERE title IN (
    SELECT value FROM json_each((SELECT kalvoro_linked_titles(old.title, old.redirect, t.text)
                                 FROM main.article_texts t WHERE t.id = old.id)));
END;
)sql";

void AppendJsonString(std::string_view utf8, std::string& out) {
  out += '"';
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string_view Text(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// kalvoro_linked_titles(title, redirect, text)
void LinkedTitlesFunction(sqlite3_context* context, int, sqlite3_value** values) {
  // The flag is compared as text, so a stored number 1 and a stored "1" both match. json_each
  // gives no rows for NULL, so the triggers change nothing for a redirect.
  if (Text(values[1]) == "1") {
    sqlite3_result_null(context);
    return;
  }
  const auto* reader = static_cast<const LinkReader*>(sqlite3_user_data(context));
  std::string json = "[";
  for (const std::string& title :
       reader->LinkedTitles(Utf8ToCp1251Lossy(Text(values[0])), Utf8ToCp1251Lossy(Text(values[2])))) {
    // Only the opening bracket is there before the first title, so every later one gets a comma
    // first. No titles give "[]", which json_each reads as no rows.
    if (json.size() > 1) json += ',';
    AppendJsonString(Cp1251ToUtf8(title), json);
  }
  json += ']';
  sqlite3_result_text(context, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
}

bool HasTables(Database& database) {
  Statement query(database, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'link_counts_build'");
  return query.Step();
}

// A write transaction of its own, unless the connection is inside one
// already (a new file filled in one transaction).
class WriteScope {
 public:
  WriteScope(Database& database, bool already_open) {
    // SQLite does not nest BEGIN. Inside an open transaction `own_` stays empty, Commit does
    // nothing, and the work is kept or lost with the outer transaction.
    if (!already_open) own_.emplace(database);
  }
  void Commit() {
    if (own_) own_->Commit();
  }

 private:
  std::optional<WriteTransaction> own_;
};

int64_t NextId(Database& database) {
  Statement query(database, "SELECT next_id FROM link_counts_build");
  return query.Step() ? query.ColumnInteger(0) : 0;
}

}  // namespace

void LinkCounts::Follow(Database& database, const LinkReader& reader) {
  sqlite3* db = SqlAccess::Handle(database);
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  // The function has to be on the connection before a trigger that calls it fires. SQLite holds
  // only the reader's address. Following again replaces the function and so its reader, while IF
  // NOT EXISTS leaves the triggers as they are.
  CheckSqlite(db, sqlite3_create_function(db, kLinkedSql, 3, kPure, const_cast<LinkReader*>(&reader),
                                          LinkedTitlesFunction, nullptr, nullptr));
  WriteScope transaction(database, !sqlite3_get_autocommit(SqlAccess::Handle(database)));
  SqlAccess::Exec(database, kTablesSql);
  transaction.Commit();
  // TEMP triggers belong to this connection and are not stored in the file, so each connection
  // that writes articles has to follow for itself. When an article goes, whichever of its two rows
  // is deleted first takes the links away; the trigger of the other row then finds no partner,
  // gets NULL and subtracts nothing.
  SqlAccess::Exec(database, kTriggersSql);
}

bool LinkCounts::IsComplete(Database& database) {
  // One read transaction makes both queries see the same state of the file, even while another
  // connection builds.
  ReadTransaction transaction(database);
  return HasTables(database) && NextId(database) == kAllCounted;
}

bool LinkCounts::Build(Database& database, const LinkReader& reader,
                       const std::function<bool(int64_t, int64_t)>& go_on, int batch_articles) {
  for (;;) {
    // The position is read inside the write transaction, so no other connection can move it
    // between this read and the update below. Counts and position are committed together: a build
    // stopped between batches neither repeats nor skips an article.
    WriteScope transaction(database, !sqlite3_get_autocommit(SqlAccess::Handle(database)));
    const int64_t next = NextId(database);
    if (next == kAllCounted) return true;
    Statement batch(database,
                    "SELECT a.id, a.title, t.text FROM articles a JOIN article_texts t ON t.id = a.id "
                    "WHERE a.id >= ? AND a.redirect IS NOT '1' ORDER BY a.id LIMIT ?");
    batch.BindInteger(1, next);
    batch.BindInteger(2, batch_articles);
    Statement add(database,
                  "INSERT INTO link_counts(title, links) VALUES(?, 1) "
                  "ON CONFLICT(title) DO UPDATE SET links = links + 1");
    int64_t last = -1;
    int rows = 0;
    while (batch.Step()) {
      last = batch.ColumnInteger(0);
      ++rows;
      // The titles must be distinct. Here each one adds a link, while the removing triggers
      // subtract one per title through IN, however often it was listed; a repeated title would
      // leave the count too high.
      for (const std::string& title :
           reader.LinkedTitles(Utf8ToCp1251Lossy(batch.ColumnText(1)), Utf8ToCp1251Lossy(batch.ColumnText(2)))) {
        add.BindText(1, Cp1251ToUtf8(title));
        add.Step();
        add.Reset();
      }
    }
    // A short batch means the articles have run out. With batches of 2 and IDs 3, 5 and 9, the
    // first round reads 3 and 5 and moves the position to 6; the second reads only 9 and writes
    // kAllCounted. When the last batch is exactly full, one more empty round finishes, and `last`
    // is then not used. batch_articles must be at least 1, as no batch is shorter than 0.
    const bool done = rows < batch_articles;
    Statement move(database, "UPDATE link_counts_build SET next_id = ?");
    move.BindInteger(1, done ? kAllCounted : last + 1);
    move.Step();
    transaction.Commit();
    if (done) return true;
    // Progress is counted in articles up to the last ID read, redirects included in both figures
    // although the batches pass over them.
    Statement counts(database, "SELECT (SELECT count(*) FROM articles WHERE id <= ?), (SELECT count(*) FROM articles)");
    counts.BindInteger(1, last);
    counts.Step();
    // The batch is committed by now, so stopping here loses none of its counts unless an outer
    // transaction is rolled back.
    if (!go_on(counts.ColumnInteger(0), counts.ColumnInteger(1))) return false;
  }
}

void LinkCounts::ForEach(Database& database, const std::function<void(LinkCount&&)>& take) {
  ReadTransaction transaction(database);
  if (!HasTables(database)) return;
  // The triggers lower a count but leave its row, so titles that lost their last link stay in the
  // table at 0 and are left out here.
  Statement query(database, "SELECT title, links FROM link_counts WHERE links > 0");
  while (query.Step()) take({Utf8ToCp1251Lossy(query.ColumnText(0)), query.ColumnInteger(1)});
}

std::vector<LinkCount> LinkCounts::MostLinked(Database& database, int count) {
  std::vector<LinkCount> most;
  ReadTransaction transaction(database);
  if (!HasTables(database)) return most;
  // The title in the order makes the cut at the limit repeatable among equal counts; ties go by
  // the stored UTF-8 title, not by its cp1251 form.
  Statement query(database, "SELECT title, links FROM link_counts WHERE links > 0 ORDER BY links DESC, title LIMIT ?");
  query.BindInteger(1, count);
  while (query.Step()) most.push_back({Utf8ToCp1251Lossy(query.ColumnText(0)), query.ColumnInteger(1)});
  return most;
}

// The Store forms only fetch the store's own connection and forward, so triggers and function are
// attached to the connection the store writes through.
void LinkCounts::Follow(Store& store, const LinkReader& reader) { Follow(SqlAccess::Of(store), reader); }
bool LinkCounts::IsComplete(Store& store) { return IsComplete(SqlAccess::Of(store)); }
bool LinkCounts::Build(Store& store, const LinkReader& reader, const std::function<bool(int64_t, int64_t)>& go_on,
                       int batch_articles) {
  return Build(SqlAccess::Of(store), reader, go_on, batch_articles);
}
void LinkCounts::ForEach(Store& store, const std::function<void(LinkCount&&)>& take) {
  ForEach(SqlAccess::Of(store), take);
}
std::vector<LinkCount> LinkCounts::MostLinked(Store& store, int count) { return MostLinked(SqlAccess::Of(store), count); }

}  // namespace kalvoro
