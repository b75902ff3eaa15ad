/*
 * Writes what each run did to the articles into SQL tables of the store's own database, and reads
 * it back. BeginRun opens a run, Record belongs in the same transaction as the article write it
 * describes, and EndRun closes the run and trims the journal. A row holds the compressed text from
 * before the change but not the one after: TextsOf finds that in the article's next row or in the
 * store. Callers' texts are cp1251 and are converted to and from UTF-8 here. The prepared
 * statements are cached by the store, so they have to be reset after use.
 */
#include "store/change_journal.h"

#include "store/compressed_text.h"
#include "store/database.h"
#include "store/journal_tables.h"
#include "store/sql_access.h"
#include "store/statement.h"
#include "text/cp1251.h"

namespace kalvoro {

namespace {

// An SQL expression, not a value: SQLite evaluates it when the statement runs, so the SQL text
// stays the same from call to call. Local time to the second.
constexpr std::string_view kNow = "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')";

// Leaves a cached statement reset however the scope ends.
class Rewind {
 public:
  explicit Rewind(Statement& statement) : statement_(statement) {}
  // A SELECT left in the middle of its rows keeps its read open in SQLite, and the next user of
  // the cached statement would meet the old position. The destructor also covers early returns and
  // exceptions.
  ~Rewind() { statement_.Reset(); }
  Rewind(const Rewind&) = delete;
  Rewind& operator=(const Rewind&) = delete;

 private:
  Statement& statement_;
};

// Returns a copy, so the value outlives the next Step or Reset of the row.
std::string Cp1251At(const Statement& row, int column) { return Utf8ToCp1251Lossy(row.ColumnText(column)); }

// For statements that give no rows: SQLite carries out a whole INSERT, UPDATE or DELETE in one
// step. Parameters must be bound beforehand.
void Run(Statement& statement) {
  Rewind rewind(statement);
  statement.Step();
}

// The order of the tests matters: a deletion wins over everything, and an article new in this run
// stays new even if its title changed since. Titles are compared with the one before the run, so A
// to B and back to A ends as kChanged.
ChangeKind KindOf(bool existed_before, const std::string& title_before, const std::optional<Article>& after) {
  if (!after) return ChangeKind::kDeleted;
  if (!existed_before) return ChangeKind::kNew;
  return title_before == after->title ? ChangeKind::kChanged : ChangeKind::kRenamed;
}

// The numbers 0 to 3 are the values of ChangeKind, and ReadRun reads these columns by position, so
// the three must change together. A run without changes counts 0. The trailing space lets callers
// append WHERE or ORDER BY.
constexpr std::string_view kRunColumns =
    "SELECT r.id, r.kind, r.started, r.finished, r.outcome, r.message, r.filled, "
    "(SELECT count(*) FROM journal_changes c WHERE c.run = r.id AND c.kind = 0), "
    "(SELECT count(*) FROM journal_changes c WHERE c.run = r.id AND c.kind = 1), "
    "(SELECT count(*) FROM journal_changes c WHERE c.run = r.id AND c.kind = 2), "
    "(SELECT count(*) FROM journal_changes c WHERE c.run = r.id AND c.kind = 3) FROM journal_runs r ";

JournalRun ReadRun(const Statement& row) {
  JournalRun run;
  run.id = row.ColumnInteger(0);
  run.kind = static_cast<RunKind>(row.ColumnInteger(1));
  run.started = Cp1251At(row, 2);
  run.finished = Cp1251At(row, 3);
  // NULL means the run has not ended. Read as a number it would be 0, which is kCompleted.
  if (!row.ColumnIsNull(4)) run.end = static_cast<RunEnd>(row.ColumnInteger(4));
  run.message = Cp1251At(row, 5);
  // NULL and 0 differ here: 0 is a first fill that has no count yet, NULL is a run that records
  // its articles.
  if (!row.ColumnIsNull(6)) run.filled = row.ColumnInteger(6);
  run.added = row.ColumnInteger(7);
  run.changed = row.ColumnInteger(8);
  run.renamed = row.ColumnInteger(9);
  run.deleted = row.ColumnInteger(10);
  return run;
}

// The text itself is not selected, only whether there is one, so listing changes does not load the
// compressed blobs. ReadChange depends on this column order.
constexpr std::string_view kChangeColumns =
    "SELECT id, run, kind, article_id, title_before, title_after, ver_before, ver_after, time, "
    "previous_text IS NOT NULL FROM journal_changes ";

JournalChange ReadChange(const Statement& row) {
  JournalChange change;
  change.id = row.ColumnInteger(0);
  change.run = row.ColumnInteger(1);
  change.kind = static_cast<ChangeKind>(row.ColumnInteger(2));
  change.article_id = row.ColumnInteger(3);
  change.title_before = Cp1251At(row, 4);
  change.title_after = Cp1251At(row, 5);
  change.version_before = row.ColumnInteger(6);
  change.version_after = row.ColumnInteger(7);
  change.time = Cp1251At(row, 8);
  change.has_previous_text = row.ColumnInteger(9) != 0;
  return change;
}

// Keys of the rows in journal_limits. A stored row under another name is ignored by Limits, which
// then falls back to the default.
constexpr std::string_view kRunsLimit = "runs";
constexpr std::string_view kTextBytesLimit = "text_bytes";

}  // namespace

// Keeps a reference only: the store must outlive the journal.
ChangeJournal::ChangeJournal(Store& store) : store_(store) {
  // A file another program held when the store opened it gets the tables now.
  AddJournalTables(SqlAccess::Of(store_));
}

Statement& ChangeJournal::Prepared(std::string_view sql) { return store_.Prepared(sql); }

int64_t ChangeJournal::BeginRun(RunKind kind, bool first_fill) {
  WriteTransaction transaction(store_);
  if (kind == RunKind::kSync) {
    // Kind 0 is kSync. Only the newest synchronization is looked at, so an older unfinished one is
    // not resumed, and refreshes begun since do not hide it.
    Statement& last = Prepared("SELECT id, finished IS NULL FROM journal_runs WHERE kind = 0 ORDER BY id DESC LIMIT 1");
    Rewind rewind(last);
    // Leaving without a commit loses nothing, as nothing was written. `first_fill` is ignored for
    // a resumed run: it keeps the `filled` it began with, and RecordsArticles answers as it did
    // before the restart.
    if (last.Step() && last.ColumnInteger(1) != 0) return last.ColumnInteger(0);
  }
  Statement& begin =
      Prepared("INSERT INTO journal_runs (kind, started, filled) VALUES (?, " + std::string(kNow) + ", ?) RETURNING id");
  begin.BindInteger(1, static_cast<int64_t>(kind));
  // This choice is the mark RecordsArticles tests: 0 for a first fill, NULL for a run with a row
  // per article.
  if (first_fill)
    begin.BindInteger(2, 0);
  else
    begin.BindNull(2);
  begin.Step();
  const int64_t run = begin.ColumnInteger(0);
  // The row from RETURNING leaves the INSERT active, and SQLite refuses to commit while a writing
  // statement is active. So the id is copied out and the statement reset first.
  begin.Reset();
  transaction.Commit();
  return run;
}

bool ChangeJournal::RecordsArticles(int64_t run) {
  Statement& query = Prepared("SELECT filled IS NULL FROM journal_runs WHERE id = ?");
  Rewind rewind(query);
  query.BindInteger(1, run);
  // An unknown run gives false.
  return query.Step() && query.ColumnInteger(0) != 0;
}

// Compares edition, title and time, not the text. For a deletion the answer is true when the row
// is gone and false when it is still there.
bool ChangeJournal::StoredAs(int64_t id, const std::optional<Article>& after) {
  Statement& query = Prepared("SELECT ver, title, time FROM articles WHERE id = ?");
  Rewind rewind(query);
  query.BindInteger(1, id);
  if (!query.Step()) return !after;
  return after && query.ColumnInteger(0) == after->version && Cp1251At(query, 1) == after->title &&
         Cp1251At(query, 2) == after->time;
}

// At least one of `before` and `after` must hold an article, since the id is taken from `before`
// when `after` is none.
void ChangeJournal::Record(int64_t run, const std::optional<Article>& before, const std::optional<Article>& after) {
  store_.RequireTransaction();
  const int64_t id = after ? after->id : before->id;
  if (!StoredAs(id, after)) return;
  Statement& earlier = Prepared("SELECT id, kind, title_before FROM journal_changes WHERE run = ? AND article_id = ?");
  earlier.BindInteger(1, run);
  earlier.BindInteger(2, id);
  if (earlier.Step()) {
    const int64_t row = earlier.ColumnInteger(0);
    // The old row's kind tells whether the article was there before the run: a row that began as
    // kNew stays kNew as long as the article exists.
    const bool existed_before = earlier.ColumnInteger(1) != static_cast<int64_t>(ChangeKind::kNew);
    const std::string title_before = Cp1251At(earlier, 2);
    // The values were copied out above, so the statement can be released before the same table is
    // written.
    earlier.Reset();
    if (!existed_before && !after) {
      // New and gone within one run: nothing to tell.
      Statement& drop = Prepared("DELETE FROM journal_changes WHERE id = ?");
      drop.BindInteger(1, row);
      Run(drop);
      return;
    }
    // The columns for the state before are left alone. Edition 1 to 2 and then 2 to 3 in one run
    // ends as a row from 1 to 3 with the text of edition 1, under its first id.
    Statement& update = Prepared("UPDATE journal_changes SET kind = ?, title_after = ?, ver_after = ?, time = " +
                                 std::string(kNow) + " WHERE id = ?");
    // An article deleted and stored again in the same run turns from kDeleted into kChanged or
    // kRenamed.
    update.BindInteger(1, static_cast<int64_t>(KindOf(existed_before, title_before, after)));
    update.BindText(2, after ? Cp1251ToUtf8(after->title) : std::string());
    update.BindInteger(3, after ? after->version : 0);
    update.BindInteger(4, row);
    Run(update);
    return;
  }
  earlier.Reset();
  Statement& insert = Prepared(
      "INSERT INTO journal_changes (run, kind, article_id, title_before, title_after, ver_before, ver_after, time, "
      "previous_text, previous_size) VALUES (?, ?, ?, ?, ?, ?, ?, " + std::string(kNow) + ", ?, ?)");
  const std::string title_before = before ? before->title : std::string();
  insert.BindInteger(1, run);
  insert.BindInteger(2, static_cast<int64_t>(KindOf(before.has_value(), title_before, after)));
  insert.BindInteger(3, id);
  insert.BindText(4, Cp1251ToUtf8(title_before));
  insert.BindText(5, after ? Cp1251ToUtf8(after->title) : std::string());
  insert.BindInteger(6, before ? before->version : 0);
  insert.BindInteger(7, after ? after->version : 0);
  if (before) {
    insert.BindBlob(8, CompressText(before->text));
    // The uncompressed length, which DecompressText needs to size its buffer and to check the
    // result.
    insert.BindInteger(9, static_cast<int64_t>(before->text.size()));
  } else {
    insert.BindNull(8);
    insert.BindNull(9);
  }
  Run(insert);
}

void ChangeJournal::EndRun(int64_t run, RunEnd end, std::string_view message, std::optional<int64_t> filled) {
  WriteTransaction transaction(store_);
  // With no `filled`, coalesce keeps what BeginRun wrote: a first fill that failed stays at 0, an
  // ordinary run stays NULL.
  Statement& finish = Prepared("UPDATE journal_runs SET finished = " + std::string(kNow) +
                               ", outcome = ?, message = ?, filled = coalesce(?, filled) WHERE id = ?");
  finish.BindInteger(1, static_cast<int64_t>(end));
  finish.BindText(2, Cp1251ToUtf8(message));
  if (filled)
    finish.BindInteger(3, *filled);
  else
    finish.BindNull(3);
  finish.BindInteger(4, run);
  Run(finish);
  // Kind 1 is kRefresh. The row goes however the refresh ended, as long as it has no changes.
  Statement& idle = Prepared(
      "DELETE FROM journal_runs WHERE id = ? AND kind = 1 AND NOT EXISTS (SELECT 1 FROM journal_changes WHERE run = ?)");
  idle.BindInteger(1, run);
  idle.BindInteger(2, run);
  Run(idle);
  Trim();
  transaction.Commit();
}

// Needs the caller's transaction, as EndRun and SetLimits have, so that no run is seen without its
// changes. Runs are deleted first and their changes follow as orphans.
void ChangeJournal::Trim() {
  const JournalLimits limits = Limits();
  // With a limit of 3 and runs 1 to 5, the runs 1 and 2 go.
  Statement& old_runs = Prepared("DELETE FROM journal_runs WHERE id NOT IN (SELECT id FROM journal_runs ORDER BY id DESC LIMIT ?)");
  old_runs.BindInteger(1, limits.runs);
  Run(old_runs);
  Statement& bytes = Prepared("SELECT coalesce(sum(length(previous_text)), 0), count(DISTINCT run) FROM journal_changes");
  Statement& oldest = Prepared("DELETE FROM journal_runs WHERE id = (SELECT min(id) FROM journal_runs)");
  Statement& orphans = Prepared("DELETE FROM journal_changes WHERE run NOT IN (SELECT id FROM journal_runs)");
  // Done before the first sum, or the texts of runs just deleted would still count and push out
  // further runs.
  Run(orphans);
  for (;;) {
    bytes.Step();
    // The last run with changes is never dropped here. Three runs of 2400 bytes against a limit of
    // 5000: 7200 is over, one goes, 4800 stops the loop. A pass may remove a run without texts,
    // and the sum is then simply taken again.
    const bool over = bytes.ColumnInteger(0) > limits.text_bytes && bytes.ColumnInteger(1) > 1;
    bytes.Reset();
    if (!over) break;
    Run(oldest);
    Run(orphans);
  }
  // One run that alone keeps more: its oldest texts go.
  Statement& texts = Prepared(
      "UPDATE journal_changes SET previous_text = NULL, previous_size = NULL WHERE id IN (SELECT id FROM (SELECT id, "
      "sum(length(previous_text)) OVER (ORDER BY id DESC) AS kept FROM journal_changes WHERE previous_text IS NOT "
      "NULL) WHERE kept > ?)");
  // `kept` adds up the sizes from the newest text back. With a limit of 5000 and texts of 3000,
  // 1500 and 1000 bytes, newest first, the sums are 3000, 4500 and 5500, so the third text goes.
  // Its row stays, with titles and editions.
  texts.BindInteger(1, limits.text_bytes);
  Run(texts);
}

std::vector<JournalRun> ChangeJournal::Runs() {
  Statement& query = Prepared(std::string(kRunColumns) + "ORDER BY r.id DESC");
  Rewind rewind(query);
  std::vector<JournalRun> runs;
  while (query.Step()) runs.push_back(ReadRun(query));
  return runs;
}

std::optional<JournalRun> ChangeJournal::RunById(int64_t run) {
  Statement& query = Prepared(std::string(kRunColumns) + "WHERE r.id = ?");
  Rewind rewind(query);
  query.BindInteger(1, run);
  if (!query.Step()) return std::nullopt;
  return ReadRun(query);
}

std::optional<JournalRun> ChangeJournal::NthNewestRun(int64_t nth) {
  // SQLite takes a negative OFFSET as 0, so without this check an `nth` of 0 would give the newest
  // run.
  if (nth < 1) return std::nullopt;
  Statement& query = Prepared(std::string(kRunColumns) + "ORDER BY r.id DESC LIMIT 1 OFFSET ?");
  Rewind rewind(query);
  query.BindInteger(1, nth - 1);
  if (!query.Step()) return std::nullopt;
  return ReadRun(query);
}

std::vector<JournalChange> ChangeJournal::Changes(int64_t run) {
  // Ids follow the first change of each article in the run, as later changes update the row in
  // place.
  Statement& query = Prepared(std::string(kChangeColumns) + "WHERE run = ? ORDER BY id");
  Rewind rewind(query);
  query.BindInteger(1, run);
  std::vector<JournalChange> changes;
  while (query.Step()) changes.push_back(ReadChange(query));
  return changes;
}

std::optional<JournalChange> ChangeJournal::LastEditOf(std::string_view title) {
  // Kind 3 is kDeleted, whose `title_after` is empty, so the title before is matched instead. A
  // renamed article is found by its new title. New articles and rows whose text was trimmed have
  // no previous text and are passed over.
  Statement& query = Prepared(std::string(kChangeColumns) +
                              "WHERE previous_text IS NOT NULL AND (title_after = ?1 OR (kind = 3 AND title_before = ?1)) "
                              "ORDER BY id DESC LIMIT 1");
  Rewind rewind(query);
  query.BindText(1, Cp1251ToUtf8(UpperCase(title)));
  if (!query.Step()) return std::nullopt;
  return ReadChange(query);
}

std::optional<std::string> ChangeJournal::PreviousText(int64_t change) {
  Statement& query = Prepared("SELECT previous_text, previous_size FROM journal_changes WHERE id = ?");
  Rewind rewind(query);
  query.BindInteger(1, change);
  // The size is checked before the cast, which would turn -1 into an enormous length.
  if (!query.Step() || query.ColumnIsNull(0) || query.ColumnInteger(1) < 0) return std::nullopt;
  return DecompressText(query.ColumnText(0), static_cast<size_t>(query.ColumnInteger(1)));
}

EditTexts ChangeJournal::TextsOf(const JournalChange& change) {
  EditTexts texts;
  // An empty text means there was no article yet, while none means the text was not kept or cannot
  // be read.
  texts.before = change.kind == ChangeKind::kNew ? std::optional<std::string>("") : PreviousText(change.id);
  if (change.kind == ChangeKind::kDeleted) {
    texts.after = "";
    return texts;
  }
  // The next change of the same article, in whichever run, began from the text this one left. For
  // editions 1 to 2 to 3, the row from 2 to 3 holds the text of edition 2.
  Statement& next = Prepared("SELECT id FROM journal_changes WHERE article_id = ? AND id > ? ORDER BY id LIMIT 1");
  next.BindInteger(1, change.article_id);
  next.BindInteger(2, change.id);
  const std::optional<int64_t> later = next.Step() ? std::optional<int64_t>(next.ColumnInteger(0)) : std::nullopt;
  next.Reset();
  if (later) {
    // If that text is gone or damaged the answer is none. The store's text would belong to a later
    // edition.
    texts.after = PreviousText(*later);
  } else {
    const std::optional<Article> now = store_.ById(change.article_id);
    texts.after = now ? now->text : std::string();
  }
  return texts;
}

// The limits are kept.
void ChangeJournal::Clear() {
  WriteTransaction transaction(store_);
  Run(Prepared("DELETE FROM journal_changes"));
  Run(Prepared("DELETE FROM journal_runs"));
  transaction.Commit();
}

JournalLimits ChangeJournal::Limits() {
  // Starts from the defaults, so a limit with no stored row keeps its default.
  JournalLimits limits;
  Statement& query = Prepared("SELECT name, value FROM journal_limits");
  Rewind rewind(query);
  while (query.Step()) {
    const std::string_view name = query.ColumnText(0);
    if (name == kRunsLimit) limits.runs = query.ColumnInteger(1);
    if (name == kTextBytesLimit) limits.text_bytes = query.ColumnInteger(1);
  }
  return limits;
}

void ChangeJournal::SetLimits(const JournalLimits& limits) {
  WriteTransaction transaction(store_);
  Statement& set = Prepared("INSERT OR REPLACE INTO journal_limits (name, value) VALUES (?, ?)");
  for (const auto& [name, value] : {std::pair{kRunsLimit, limits.runs}, std::pair{kTextBytesLimit, limits.text_bytes}}) {
    set.BindText(1, name);
    set.BindInteger(2, value);
    Run(set);
  }
  // Runs in the same transaction, so it already reads the new limits.
  Trim();
  transaction.Commit();
}

}  // namespace kalvoro
