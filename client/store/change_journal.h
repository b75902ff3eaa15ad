// The change journal: what each synchronization run did to the articles, kept
// in the store's file beside them. A run has a row of its own (when it began
// and ended, how it ended); each article it added, changed, renamed or
// deleted has one row, written in the transaction of that change, with the
// titles and editions before and after and, for a changed or deleted
// article, the previous text compressed. A first fill of an empty store keeps
// no rows per article, only its count.
//
// The journal keeps the newest runs within its limits: the oldest runs go
// first when there are more than the limit's runs or when their previous
// texts take more than its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace kalvoro {

class Database;

enum class ChangeKind { kNew = 0, kChanged = 1, kRenamed = 2, kDeleted = 3 };

// What ran: a synchronization or the refresh of one article.
enum class RunKind { kSync = 0, kRefresh = 1 };

// How a run ended; a run with none was killed (or is still running).
enum class RunEnd { kCompleted = 0, kFailed = 1, kAborted = 2 };

struct JournalRun {
  int64_t id = 0;
  RunKind kind = RunKind::kSync;
  std::string started;   // "YYYY-MM-DD HH:MM:SS", local time
  std::string finished;  // empty while it has not ended
  std::optional<RunEnd> end;
  std::string message;   // why it failed or stopped, cp1251
  // The articles a first fill of an empty store brought; none for any other run.
  std::optional<int64_t> filled;
  int64_t added = 0;
  int64_t changed = 0;
  int64_t renamed = 0;
  int64_t deleted = 0;

  int64_t Changes() const { return added + changed + renamed + deleted; }
};

struct JournalChange {
  int64_t id = 0;  // in the order the changes were made
  int64_t run = 0;
  ChangeKind kind = ChangeKind::kNew;
  int64_t article_id = 0;
  std::string title_before;  // cp1251; empty for a new article
  std::string title_after;   // cp1251; empty for a deleted one
  int64_t version_before = 0;
  int64_t version_after = 0;
  std::string time;  // when the change was stored, "YYYY-MM-DD HH:MM:SS"
  bool has_previous_text = false;

  // The title the article is known by now (or was last known by).
  const std::string& Title() const { return kind == ChangeKind::kDeleted ? title_before : title_after; }
};

// The texts an edit compares. A text that cannot be read back (damaged bytes)
// is none.
struct EditTexts {
  std::optional<std::string> before;
  std::optional<std::string> after;
};

struct JournalLimits {
  int64_t runs = 20;
  int64_t text_bytes = 200LL * 1024 * 1024;  // previous texts, as kept (compressed)
};

class ChangeJournal {
 public:
  // Works on the store's connection; the store adds the journal's tables to a
  // file without them when it opens it.
  explicit ChangeJournal(Store& store);

  // Begins a run, or goes on with the last synchronization when it never
  // ended (the program was killed): a resumed run is the same run. A first
  // fill of an empty store records no articles one by one.
  int64_t BeginRun(RunKind kind, bool first_fill);
  // Whether the run records its articles one by one.
  bool RecordsArticles(int64_t run);
  // Records a change of the run in the open write transaction, after the
  // store's write: `before` is the stored article with its text (none for a
  // new one), `after` the article stored (none for a deletion). A write the
  // store left out (a record that could not reach the disk) is not recorded.
  // An article changed again in the same run keeps one row, from its state
  // before the run to its last.
  void Record(int64_t run, const std::optional<Article>& before, const std::optional<Article>& after);
  // Ends the run; `filled` is the articles of a first fill. A refresh that
  // changed nothing leaves no run behind. Then trims the journal to its limits.
  void EndRun(int64_t run, RunEnd end, std::string_view message, std::optional<int64_t> filled);

  // Newest first.
  std::vector<JournalRun> Runs();
  std::optional<JournalRun> RunById(int64_t run);
  // The `nth` newest run (1 the last one).
  std::optional<JournalRun> NthNewestRun(int64_t nth);
  // The run's changes in the order they were made.
  std::vector<JournalChange> Changes(int64_t run);
  // The last recorded change of the article now (or last) titled `title`
  // that kept a previous text.
  std::optional<JournalChange> LastEditOf(std::string_view title);
  // The article's text before the change and after it (the text of the next
  // change, or the store's text; empty after a deletion).
  EditTexts TextsOf(const JournalChange& change);

  void Clear();
  JournalLimits Limits();
  // Stores the limits and trims the journal to them.
  void SetLimits(const JournalLimits& limits);

 private:
  Statement& Prepared(std::string_view sql);
  // Drops the oldest runs beyond the limits, then the oldest previous texts
  // of a run that alone takes more.
  void Trim();
  // Whether the article is stored as `after` says (absent for none).
  bool StoredAs(int64_t id, const std::optional<Article>& after);
  std::optional<std::string> PreviousText(int64_t change);

  Store& store_;
};

}  // namespace kalvoro
