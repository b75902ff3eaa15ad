// kalvoro-tool changes DIR [--run N] | --diff TITLE | --runs
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/console.h"
#include "store/change_journal.h"
#include "store/program_folder.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"
#include "text/word_diff.h"

namespace kalvoro::cli {

namespace {

using namespace literals;

// PrintRun puts this word first on every line it prints, before a tab, and the tests compare it
// literally, as in "changed\tONE". The empty string is reached only by a value outside the four
// kinds.
const char* KindWord(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kNew: return "new";
    case ChangeKind::kChanged: return "changed";
    case ChangeKind::kRenamed: return "renamed";
    case ChangeKind::kDeleted: return "deleted";
  }
  return "";
}

// An empty optional is a run with no recorded end. It has to be tested before the switch, which
// reads the value.
const char* EndWord(const std::optional<RunEnd>& end) {
  if (!end) return "unfinished";
  switch (*end) {
    case RunEnd::kCompleted: return "completed";
    case RunEnd::kFailed: return "failed";
    case RunEnd::kAborted: return "aborted";
  }
  return "";
}

// Counts runs from 1 at the newest. A number past the oldest run throws, while a run without
// listed articles, such as the first fill, prints nothing and still succeeds.
int PrintRun(ChangeJournal& journal, int64_t nth) {
  const std::optional<JournalRun> run = journal.NthNewestRun(nth);
  if (!run) throw Error(std::string("Нет такого обновления: "_cp) + std::to_string(nth));
  for (const JournalChange& change : journal.Changes(run->id)) {
    // A rename takes three fields (kind, old title, new title), the other kinds two:
    // "renamed\tTWO\tZWEI" against "new\tFOUR".
    const bool renamed = change.kind == ChangeKind::kRenamed;
    std::printf("%s\t%s", KindWord(change.kind), ToConsole(renamed ? change.title_before : change.Title()).c_str());
    if (renamed) std::printf("\t%s", ToConsole(change.title_after).c_str());
    std::printf("\n");
  }
  return kExitDone;
}

// The number that starts each row is meant for --run, so this relies on Runs() giving the newest
// run first, the order NthNewestRun counts in.
int PrintRuns(ChangeJournal& journal) {
  int64_t nth = 0;
  for (const JournalRun& run : journal.Runs()) {
    std::printf("%lld\t%s\t%s", static_cast<long long>(++nth), run.started.c_str(), EndWord(run.end));
    // A run with this value set gets one number in place of the four counts: a first fill of three
    // articles shows "filled 3".
    if (run.filled)
      std::printf("\tfilled %lld", static_cast<long long>(*run.filled));
    else
      std::printf("\tnew %lld\tchanged %lld\trenamed %lld\tdeleted %lld", static_cast<long long>(run.added),
                  static_cast<long long>(run.changed), static_cast<long long>(run.renamed),
                  static_cast<long long>(run.deleted));
    std::printf("\n");
  }
  return kExitDone;
}

int PrintDiff(ChangeJournal& journal, const std::string& title) {
  const std::optional<JournalChange> change = journal.LastEditOf(title);
  if (!change) throw Error(std::string("Нет записанной правки статьи "_cp) + title);
  const EditTexts texts = journal.TextsOf(*change);
  // Checked before the first printf, so an edit with an unreadable text ends in the error alone,
  // without half a diff before it.
  if (!texts.before || !texts.after) throw Error(std::string("Правка недоступна: данные повреждены"_cp));
  if (change->kind == ChangeKind::kRenamed)
    std::printf("[-%s-]{+%s+}\n\n", ToConsole(change->title_before).c_str(), ToConsole(change->title_after).c_str());
  const std::string markup = ToConsole(WordDiffMarkup(WordDiff(*texts.before, *texts.after)));
  // Ends the output with exactly one added newline where the markup lacks it; empty markup prints
  // nothing.
  std::printf("%s%s", markup.c_str(), markup.empty() || markup.back() == '\n' ? "" : "\n");
  return kExitDone;
}

}  // namespace

int RunChanges(const Args& args) {
  if (args.empty() || !std::filesystem::is_directory(args[0])) throw UsageError("expected a program folder");
  const bool plain = args.size() == 1;
  const bool run = args.size() == 3 && args[1] == "--run";
  const bool diff = args.size() == 3 && args[1] == "--diff";
  const bool runs = args.size() == 2 && args[1] == "--runs";
  if (!plain && !run && !diff && !runs) throw UsageError("expected --run N, --diff TITLE or --runs");
  // The forms without --run get 1, so the range check below passes for them. "x" gives no number
  // and "0" is below 1; both end as usage errors.
  const std::optional<int64_t> nth = run ? std::optional<int64_t>(TryReadInteger(args[2])) : std::optional<int64_t>(1);
  if (!nth || *nth < 1) throw UsageError("--run expects a number from 1 (the last run)");
  ConsoleFlushReporter reporter;
  ProgramFolder data(args[0], reporter);
  ChangeJournal journal(data.GetStore());
  if (runs) return PrintRuns(journal);
  // The argument is converted from UTF-8 because the journal is asked for titles in cp1251.
  if (diff) return PrintDiff(journal, Utf8ToCp1251Lossy(args[2]));
  return PrintRun(journal, *nth);
}

}  // namespace kalvoro::cli
