/*
 * Records each article's version and title with the newest journal run, and later checks such a
 * snapshot against the database and its journal. JournalDifferences takes a second snapshot, folds
 * the runs after the first one into a newest change per article, then walks the IDs of both
 * snapshots. Each function opens the file through its own Store, so the snapshot held by the
 * caller is what links two calls.
 */
#include "bench/soak/soak_journal.h"

#include <set>

#include "store/change_journal.h"
#include "store/flush_failure_reporter.h"
#include "store/store.h"

namespace kalvoro::soak {
namespace {

class NoReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string&) override {}
};

}  // namespace

ArticleStates ReadArticleStates(const std::string& database) {
  NoReporter reporter;
  Store store(database, reporter);
  ArticleStates states;
  for (int64_t from = 0;;) {
    const std::vector<Article> page = store.ArticlesFromId(from, 1000, WithText::kNo);
    for (const Article& article : page) states.articles[article.id] = {article.version, article.title};
    // Paging relies on ascending IDs and ends at the first short page. With exactly 1000 articles
    // a second, empty page ends it, before back() could be called on nothing.
    if (page.size() < 1000) break;
    from = page.back().id + 1;
  }
  const std::vector<JournalRun> runs = ChangeJournal(store).Runs();
  states.last_run = runs.empty() ? 0 : runs.front().id;
  return states;
}

std::vector<std::string> JournalDifferences(const std::string& database, const ArticleStates& before) {
  const ArticleStates now = ReadArticleStates(database);
  NoReporter reporter;
  Store store(database, reporter);
  ChangeJournal journal(store);
  std::vector<std::string> out;
  std::map<int64_t, JournalChange> last;  // by article, the newest row
  // The newest run is taken to be first and the oldest last. With last_run 7, an oldest run of 8
  // or less leaves no gap, while an oldest run of 10 means 8 and 9 were dropped, so unlisted
  // changes are then accepted.
  const std::vector<JournalRun> runs = journal.Runs();
  // Beyond its limit of runs the journal dropped the oldest: what they listed is not asked for.
  const bool kept_every_run = runs.empty() || runs.back().id <= before.last_run + 1;
  for (const JournalRun& run : runs) {
    if (run.id <= before.last_run) continue;
    if (!run.end) out.push_back("journal: run " + std::to_string(run.id) + " never ended");
    std::set<int64_t> listed;
    for (const JournalChange& change : journal.Changes(run.id)) {
      if (!listed.insert(change.article_id).second)
        out.push_back("journal: article " + std::to_string(change.article_id) + " twice in run " + std::to_string(run.id));
      // Runs are visited newest first, so a plain overwrite would leave the oldest row; comparing
      // row IDs keeps the newest.
      if (!last.count(change.article_id) || last[change.article_id].id < change.id) last[change.article_id] = change;
    }
  }
  std::set<int64_t> ids;
  for (const auto& [id, state] : before.articles) ids.insert(id);
  for (const auto& [id, state] : now.articles) ids.insert(id);
  for (const int64_t id : ids) {
    const auto was = before.articles.find(id);
    const auto is = now.articles.find(id);
    const bool differs = (was == before.articles.end()) != (is == now.articles.end()) ||
                         (was != before.articles.end() && was->second != is->second);
    const auto row = last.find(id);
    if (differs && row == last.end() && kept_every_run) out.push_back("journal: article " + std::to_string(id) + " changed, not listed");
    if (row == last.end()) continue;
    const JournalChange& change = row->second;
    const bool gone = change.kind == ChangeKind::kDeleted;
    // The first test guards the second: when it is false and the row is no deletion, the article
    // exists and is->second may be read.
    if (gone != (is == now.articles.end()) ||
        (!gone && (change.version_after != is->second.first || change.title_after != is->second.second)))
      out.push_back("journal: the last row of article " + std::to_string(id) + " is not its state");
  }
  return out;
}

}  // namespace kalvoro::soak
