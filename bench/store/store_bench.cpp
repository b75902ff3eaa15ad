// Speed of the article store on a generated encyclopedia, each figure beside
// a bare SQLite peer measured in the same run.
//
//   store_bench [--articles N] [DIR]
//
// DIR (default: a folder under /tmp) is made with `kalvoro-tool generate`'s
// generator when it holds no database yet.
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "store/record_text.h"
#include "store/program_folder.h"
#include "store/database.h"
#include "cli/database_builder.h"
#include "store/random_article.h"
#include "store/store.h"
#include "cli/synthetic_encyclopedia.h"
#include "store/database_file.h"

namespace {

using namespace kalvoro;
using Clock = std::chrono::steady_clock;

// Sends flush failures to standard error, which keeps the table of figures on standard output
// clear of them.
class SilentReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { std::fprintf(stderr, "flush: %s\n", message.c_str()); }
};

// Processor time of this process: on a shared, busy machine the wall clock
// mostly measures the other processes.
double CpuMilliseconds() {
  // The clock counts all threads of the process. For example, 2 s and 500,000,000 ns give 2500 ms.
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Takes the least time of the repeats, since interference and cold caches only add to a run. The
// callable must therefore do the same work each time it is called.
template <typename F>
double BestMilliseconds(int repeats, F&& run) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const double start = CpuMilliseconds();
    run();
    best = std::min(best, CpuMilliseconds() - start);
  }
  return best;
}

// Both figures must already be in the given unit, which is only printed. A ratio above 1 means the
// store took longer: 3.0 against 2.0 prints 1.50.
void Report(const char* what, double ours, const char* peer_name, double peer, const char* unit) {
  std::printf("%-34s %10.3f %-3s  %-34s %10.3f %-3s  ratio %.2f\n", what, ours, unit, peer_name, peer, unit,
              ours / peer);
}

// Timed by the wall clock, unlike the comparisons, so waits for the disk count here. Finish comes
// after the last picture and before main opens the database.
void Generate(int articles, const std::string& dir) {
  const auto start = Clock::now();
  const cli::SyntheticEncyclopedia encyclopedia(articles);
  cli::DatabaseBuilder builder(dir);
  for (int i = 0; i < encyclopedia.ArticleCount(); ++i) builder.AddArticle(ArticleFromFieldTexts(encyclopedia.Article(i)));
  for (int i = 0; i < encyclopedia.PictureCount(); ++i) builder.AddPicture(PictureFromFieldTexts(encyclopedia.Picture(i)));
  builder.Finish();
  std::printf("generated and imported %d articles in %.1f s\n", articles,
              std::chrono::duration<double>(Clock::now() - start).count());
}

// The bare peer: one connection and prepared statements, nothing else.
class BareSqlite {
 public:
  explicit BareSqlite(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
  // SQLite refuses to close a connection that still has unfinalized statements, so whoever
  // prepares one on db_ must finalize it before this object goes.
  ~BareSqlite() { sqlite3_close(db_); }
  sqlite3* db_ = nullptr;
};

// The caller owns the statement and must finalize it. An SQL error ends the program with status 1,
// as there would be no peer to compare with.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    std::exit(1);
  }
  return statement;
}

}  // namespace

int main(int argc, char** argv) {
  int articles = 200000;
  std::string dir = "/tmp/kalvoro-store-bench";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--articles" && i + 1 < argc)
      articles = std::stoi(argv[++i]);
    else
      dir = arg;
  }
  dir += "/";
  const std::string db_path = DatabaseFileOf(dir);
  // An existing database is used as it is, so --articles has an effect only when the folder has
  // none yet; another size needs another DIR.
  if (!std::filesystem::exists(db_path)) Generate(articles, dir);

  SilentReporter reporter;
  // Start-up: folders, open, EditionText, ArticleCount.
  const double startup = BestMilliseconds(10, [&] { ProgramFolder data(dir, reporter); });
  // The connection is opened, used and closed within each repeat, so opening and preparing count
  // on this side too. Both statements are finalized before bare closes at the end of the lambda.
  const double bare_startup = BestMilliseconds(10, [&] {
    BareSqlite bare(db_path);
    sqlite3_stmt* newest = Prepare(bare.db_, "SELECT time FROM articles ORDER BY time DESC, id DESC LIMIT 1");
    sqlite3_step(newest);
    sqlite3_finalize(newest);
    sqlite3_stmt* count = Prepare(bare.db_, "SELECT count(*) FROM articles WHERE redirect = '0'");
    sqlite3_step(count);
    sqlite3_finalize(count);
  });
  Report("program folder start-up", startup, "bare open + same two queries", bare_startup, "ms");

  ProgramFolder data(dir, reporter);
  std::printf("articles: %d, edition %s\n", data.ArticleCount(), data.EditionText().c_str());
  // A reference obtained from data, which therefore stays in scope for all the measurements below.
  Store& store = data.GetStore();
  // Titles to look up: every 97th record in title order, upper case as stored.
  std::vector<std::string> titles;
  int n = 0;
  // Takes positions 0, 97, 194 and so on: a list of 200,000 titles gives 2,062 lookups spread over
  // the whole order.
  for (std::string& title : store.AllTitles())
    if (n++ % 97 == 0) titles.push_back(std::move(title));
  // Converted ahead of time, so the peer's timed loop holds no conversion.
  std::vector<std::string> utf8_titles;
  for (const auto& title : titles) utf8_titles.push_back(Cp1251ToUtf8(title));

  // The peers run on a connection of their own, reading as the store's does.
  BareSqlite peer(db_path);
  sqlite3* const connection = peer.db_;
  // A negative cache_size counts KiB, so this asks for 64 MiB of page cache; mmap_size is in
  // bytes, here 4 GiB.
  sqlite3_exec(connection, "PRAGMA mmap_size = 4294967296; PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
  sqlite3_stmt* lookup = Prepare(
      connection,
      "SELECT id, ver, redirect, title, time, status, prefix_type, author, title_key FROM articles "
      "WHERE title = ? ORDER BY title_key, id LIMIT 1");
  auto bare_lookups = [&] {
    for (const auto& title : utf8_titles) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because
      // utf8_titles outlives the lookups.
      sqlite3_bind_text(lookup, 1, title.data(), static_cast<int>(title.size()), SQLITE_STATIC);
      // The titles came from this same database, so a miss means the comparison is broken and its
      // time would be worthless.
      if (sqlite3_step(lookup) != SQLITE_ROW) std::abort();
      for (int c = 0; c < 9; ++c) sqlite3_column_blob(lookup, c);
      // Without the reset the next bind on this statement would be refused.
      sqlite3_reset(lookup);
    }
  };
  // With 2,000 titles this is 0.5, so a batch of 3 ms is reported as 1.5 us per lookup.
  const double per = 1000.0 / static_cast<double>(titles.size());  // ms per batch -> us per lookup
  const double find = BestMilliseconds(20, [&] {
    for (const auto& title : titles)
      if (!store.FindByTitle(title, WithText::kNo)) std::abort();
  });
  const double bare_find = BestMilliseconds(20, bare_lookups);
  Report("FindByTitle", find * per, "bare prepared lookup", bare_find * per, "us");
  // A lookup that wants only the ID, as the old cursor's title lookup answered.
  const double find_id = BestMilliseconds(20, [&] {
    for (const auto& title : titles)
      if (!store.IdOfTitle(title)) std::abort();
  });
  // The peer is timed anew next to each store figure, so both sides of a ratio meet similar
  // conditions on the machine.
  const double bare_find_id = BestMilliseconds(20, bare_lookups);
  Report("IdOfTitle", find_id * per, "bare prepared lookup", bare_find_id * per, "us");
  const double exists = BestMilliseconds(20, [&] {
    for (const auto& title : titles)
      if (!store.TitleExists(title)) std::abort();
  });
  const double bare_exists = BestMilliseconds(20, bare_lookups);
  Report("TitleExists", exists * per, "bare prepared lookup", bare_exists * per, "us");
  // Must come after the last use of bare_lookups, which refers to this statement, and before peer
  // closes its connection.
  sqlite3_finalize(lookup);

  // The whole word list, reading title and redirect flag of every row.
  size_t bytes = 0;
  // Returns a callable bound to one order, as BestMilliseconds passes no arguments. Adding to
  // bytes makes the result of each pass count for something.
  auto read_words = [&](WordOrder order) {
    return [&store, &bytes, order] {
      const WordList list = store.ReadWordList(order);
      for (const std::string& title : list.titles) bytes += title.size() + 1;
    };
  };
  auto bare_words = [&](const char* sql) {
    return [connection, &bytes, sql] {
      sqlite3_stmt* statement = Prepare(connection, sql);
      // Each title is converted back to cp1251, so the peer's time includes decoding as well as
      // the scan. The statement is prepared anew in each repeat.
      while (sqlite3_step(statement) == SQLITE_ROW)
        bytes += Utf8ToCp1251Lossy(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).size() +
                 static_cast<size_t>(sqlite3_column_bytes(statement, 1));
      sqlite3_finalize(statement);
    };
  };
  const double by_title = BestMilliseconds(5, read_words(WordOrder::kByTitle));
  const double bare_by_title = BestMilliseconds(
      5, bare_words("SELECT title, redirect FROM articles WHERE prefix_type = 0 ORDER BY title_key, id"));
  Report("word list, iTitle", by_title, "bare ordered scan", bare_by_title, "ms");
  const double by_time = BestMilliseconds(5, read_words(WordOrder::kByTimeDesc));
  const double bare_by_time = BestMilliseconds(
      5, bare_words("SELECT title, redirect FROM articles WHERE prefix_type = 0 ORDER BY time DESC, id DESC"));
  Report("word list, iTimeDesc", by_time, "bare ordered scan", bare_by_time, "ms");
  // The sum covers all 20 passes, five for each of the four measurements, and not the size of one
  // list.
  std::printf("(%zu bytes read)\n", bytes);

  // A random ordinary article: draws by ID against counting to a uniform
  // position among them.
  std::mt19937_64 engine(1);
  // The distribution includes both ends, hence bound - 1: a bound of 10 draws 0 to 9. The bound
  // must be at least 1, since 0 would wrap round to the largest value.
  const UniformDraw draw = [&](uint64_t bound) { return std::uniform_int_distribution<uint64_t>(0, bound - 1)(engine); };
  constexpr int kPicks = 200;
  const double random = BestMilliseconds(5, [&] {
    for (int i = 0; i < kPicks; ++i)
      if (!RandomArticle(store, draw)) std::abort();
  });
  // The count is queried again for each pick, so its cost is part of the figure. The draws
  // continue the same engine, so the positions do not repeat those of the run above.
  const double counted = BestMilliseconds(5, [&] {
    for (int i = 0; i < kPicks; ++i)
      if (!store.OrdinaryArticleAt(static_cast<int64_t>(draw(static_cast<uint64_t>(store.CountOrdinaryArticles())))))
        std::abort();
  });
  // Turns milliseconds per batch into microseconds per pick: 4 ms for 200 picks is 20 us.
  Report("RandomArticle", random * 1000.0 / kPicks, "count + offset", counted * 1000.0 / kPicks, "us");
  return 0;
}
