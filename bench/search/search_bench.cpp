// The full-text index on a program folder's encyclopedia, each figure beside
// FTS5's built-in unicode61 tokenizer over the same page texts in the same run.
//
//   search_bench DIR [--queries | --build | --parts]
//
// Build speed is article text (as stored, UTF-8) per second of processor
// time of this single-threaded process, so other work on a busy machine does
// not count; query times are wall-clock, and their processor time is shown too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "store/program_folder.h"
#include "search/search_index.h"
#include "search/searcher.h"
#include "search/page_text.h"
#include "search/word_stems.h"
#include "testing/sql_probe.h"

namespace {

using namespace kalvoro;
using Clock = std::chrono::steady_clock;
using kalvoro::testing::SqlProbe;

class PrintingReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { std::fprintf(stderr, "flush: %s\n", message.c_str()); }
};

class Quiet : public BuildProgress {
 public:
  bool Continue(int64_t, int64_t) override { return true; }
};

double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int64_t One(SqlProbe& database, const std::string& sql) {
  const std::vector<std::string> column = database.Column(sql);
  return column.empty() ? 0 : std::stoll(column.front());
}

// Processor seconds of an action.
double CpuOf(const std::function<void()>& action) {
  const double start = CpuSeconds();
  action();
  return CpuSeconds() - start;
}

// Bytes of the b-trees whose names start with the prefix.
int64_t TableBytes(SqlProbe& database, const std::string& prefix) {
  return One(database, "SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE name LIKE '" + prefix + "%'");
}

struct Times {
  double p50_ms;
  double p99_ms;
  double cpu_p50_ms;
  double cpu_p99_ms;
  size_t runs;
};

Times Percentiles(std::vector<double> wall, std::vector<double> cpu) {
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  const auto at = [](const std::vector<double>& v, double q) { return v[static_cast<size_t>(q * (v.size() - 1))]; };
  return {at(wall, 0.5), at(wall, 0.99), at(cpu, 0.5), at(cpu, 0.99), wall.size()};
}

std::string LoadAverage() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  double load = 0;
  if (file) {
    if (std::fscanf(file, "%lf", &load) != 1) load = 0;
    std::fclose(file);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", load);
  return text;
}

// Each query of the list in turn, the list `rounds` times over.
Times TimeQueries(const std::vector<std::string>& queries, const std::function<void(const std::string&)>& run,
                  int rounds = 3) {
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& query : queries) {
      const auto start = Clock::now();
      const double cpu_start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
      run(query);
      cpu.push_back((CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu_start) * 1e3);
      wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  return Percentiles(wall, cpu);
}

// Words of the page texts whose stems are in `min`..`max` articles: the
// query words of one kind, as a user would type them.
std::vector<std::string> WordsIn(SqlProbe& database, const std::string& table, int64_t min, int64_t max,
                                 size_t count) {
  database.Exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp." + table + "_terms USING fts5vocab(main, " + table + ", row)");
  return database.Column("SELECT term FROM temp." + table + "_terms WHERE doc BETWEEN " + std::to_string(min) +
                         " AND " + std::to_string(max) + " AND term GLOB '[а-я]*' ORDER BY doc DESC LIMIT " +
                         std::to_string(count));
}

// `count` pairs of different words of the list, drawn at random (the same
// in every run).
std::vector<std::string> Pairs(const std::vector<std::string>& words, size_t count) {
  std::vector<std::string> pairs;
  if (words.size() < 2) return pairs;
  std::mt19937 random(15);
  std::uniform_int_distribution<size_t> pick(0, words.size() - 1);
  while (pairs.size() < count) {
    const size_t first = pick(random);
    const size_t second = pick(random);
    if (first != second) pairs.push_back(words[first] + " " + words[second]);
  }
  return pairs;
}

// Query words: the common ones are in at least one article of 20, the rare
// ones in 3 to 30.
constexpr size_t kQueriesPerKind = 200;
constexpr int kResults = 50;

struct QueryKind {
  const char* name;
  std::vector<std::string> queries;
};

std::vector<QueryKind> QueryKinds(SqlProbe& database, const std::string& table, int64_t articles) {
  const std::vector<std::string> common = WordsIn(database, table, articles / 20, articles, kQueriesPerKind);
  const std::vector<std::string> rare = WordsIn(database, table, 3, 30, kQueriesPerKind);
  return {{"one common word", common},
          {"one rare word", rare},
          {"two common words", Pairs(common, kQueriesPerKind)},
          {"two rare words", Pairs(rare, kQueriesPerKind)}};
}

// The program's search, top 50 with snippets, on a connection of its own as
// the window has it: its first query reads what it keeps between queries.
void TimeSearches(const std::vector<QueryKind>& kinds, const std::string& database_path) {
  search::Searcher searcher(database_path);
  const auto start = Clock::now();
  searcher.Find(kinds.front().queries.front(), kResults);
  std::printf("search: first query of the connection %.1f ms; then each kind's queries 3 times over\n",
              std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  for (const QueryKind& kind : kinds) {
    if (kind.queries.empty()) continue;
    const std::string load = LoadAverage();
    const Times times = TimeQueries(kind.queries, [&](const std::string& q) { searcher.Find(q, kResults); });
    std::printf("%-17s %4zu queries: wall p50 %5.1f ms p99 %5.1f ms, cpu p50 %5.1f ms p99 %5.1f ms (load %s)\n",
                kind.name, times.runs, times.p50_ms, times.p99_ms, times.cpu_p50_ms, times.cpu_p99_ms,
                load.c_str());
  }
}

// The build's own parts on the first articles held in memory, each the best
// of some rounds (the least disturbed by other work): page-text extraction
// and the tokenizer alone.
void TimeParts(SqlProbe& database) {
  constexpr size_t kBytes = 50'000'000;
  constexpr int kRounds = 7;
  std::vector<std::string> markups;
  size_t markup_bytes = 0;
  // The texts in ID order up to the first that reaches kBytes.
  for (std::string& text : database.Column("SELECT text FROM (SELECT id, text, sum(length(CAST(text AS BLOB))) OVER "
                                           "(ORDER BY id) - length(CAST(text AS BLOB)) AS before FROM article_texts) "
                                           "WHERE before < " + std::to_string(kBytes) + " ORDER BY id")) {
    markup_bytes += text.size();
    markups.push_back(std::move(text));
  }
  std::vector<std::string> pages(markups.size());
  size_t words = 0;
  search::WordStems stems;
  double extraction = 1e9;
  double tokenizing = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    extraction = std::min(extraction, CpuOf([&] {
                            for (size_t i = 0; i < markups.size(); ++i) pages[i] = search::PageText(markups[i]);
                          }));
    tokenizing = std::min(tokenizing, CpuOf([&] {
                            words = 0;
                            for (const std::string& page : pages)
                              stems.ForEachWord(page, [&](const search::Word& word) {
                                words += !word.stem.empty();
                                return true;
                              });
                          }));
  }
  std::printf("%.1f MB of markup, %zu words: page text %.1f MB/s, tokenizer %.1f MB/s (%.0f ns a word)\n",
              markup_bytes / 1e6, words, markup_bytes / 1e6 / extraction, markup_bytes / 1e6 / tokenizing,
              tokenizing * 1e9 / static_cast<double>(words));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[2] : "";
  const bool queries_only = mode == "--queries";
  const bool build_only = mode == "--build";
  if (argc != 2 && !queries_only && !build_only && mode != "--parts") {
    std::fprintf(stderr, "usage: search_bench DIR [--queries | --build | --parts]\n");
    return 2;
  }
  PrintingReporter reporter;
  ProgramFolder data(argv[1], reporter);
  search::SearchIndex index(data);
  // The bench's own SQL runs on the store's connection, as the program's does.
  SqlProbe database(data.GetStore());
  const int64_t articles = One(database, "SELECT count(*) FROM articles WHERE redirect IS NOT '1'");
  const int64_t text_bytes = One(database,
                                 "SELECT sum(length(CAST(t.text AS BLOB))) FROM article_texts t "
                                 "JOIN articles a ON a.id = t.id WHERE a.redirect IS NOT '1'");
  const int64_t stored_bytes = One(database, "SELECT sum(length(CAST(text AS BLOB))) FROM article_texts");
  std::printf("articles %lld, article text %.1f MB (stored texts %.1f MB)\n", static_cast<long long>(articles),
              text_bytes / 1e6, stored_bytes / 1e6);

  if (mode == "--parts") {
    TimeParts(database);
    return 0;
  }
  if (queries_only) {
    TimeSearches(QueryKinds(database, "search_index", articles), data.DatabaseFile());
    return 0;
  }

  // Build from scratch: the batched build the program runs, and one FTS5
  // rebuild of each tokenizer over the same content, merged as the program's
  // build merges (segments left apart, one merge at the end) and, for
  // unicode61, also with FTS5's default merging.
  index.Clear();
  Quiet quiet;
  const auto wall_start = Clock::now();
  const double batched = CpuOf([&] { index.Build(quiet); });
  const double batched_wall = std::chrono::duration<double>(Clock::now() - wall_start).count();
  std::printf("build, batched as the program does: %.1f MB/s per core (%.1f s), %.1f MB/s wall (%.1f s)\n",
              text_bytes / 1e6 / batched, batched, text_bytes / 1e6 / batched_wall, batched_wall);
  if (build_only) return 0;
  database.Exec(
      "DROP TABLE IF EXISTS bench_unicode61; "
      "CREATE VIRTUAL TABLE bench_unicode61 USING fts5(title, body, content = 'search_source', content_rowid = 'id', "
      "tokenize = 'unicode61 remove_diacritics 2')");
  const auto rebuild = [&](const std::string& table, bool merged_once) {
    return CpuOf([&] {
      if (merged_once)
        database.Exec("INSERT INTO " + table + "(" + table + ", rank) VALUES('automerge', 0); INSERT INTO " + table +
                      "(" + table + ", rank) VALUES('crisismerge', 256)");
      database.Exec("INSERT INTO " + table + "(" + table + ") VALUES('rebuild')");
      if (merged_once) database.Exec("INSERT INTO " + table + "(" + table + ") VALUES('optimize')");
    });
  };
  const double theirs_default = rebuild("bench_unicode61", false);
  const double theirs = rebuild("bench_unicode61", true);
  const double ours = rebuild("search_index", true);
  const double extraction = CpuOf([&] { One(database, "SELECT count(body) FROM search_source"); });
  const auto rate = [&](double seconds) { return text_bytes / 1e6 / seconds; };
  std::printf("build, unicode61 with FTS5's default merging: %.1f MB/s per core\n", rate(theirs_default));
  std::printf("build, one rebuild merged once: ours %.1f MB/s, unicode61 %.1f MB/s per core: ours costs %.2fx "
              "unicode61\n",
              rate(ours), rate(theirs), ours / theirs);
  std::printf("  of which page-text extraction (both sides): %.1f s; tokenizers alone: ours %.2fx unicode61\n",
              extraction, (ours - extraction) / (theirs - extraction));
  // What the pictures' captions add: listing the pictures each text shows,
  // and the captions read into the page texts.
  const double listing = CpuOf([&] { One(database, "SELECT count(*) FROM search_marks"); });
  const double captionless = CpuOf([&] {
    One(database,
        "SELECT count(kalvoro_page_text(t.text, NULL)) FROM articles a JOIN article_texts t ON t.id = a.id "
        "WHERE a.redirect IS NOT '1'");
  });
  std::printf("  captions: listing the pictures shown %.2f s, page texts with captions %.2f s, without %.2f s\n",
              listing, extraction, captionless);

  database.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  const int64_t index_bytes = TableBytes(database, "search_index");
  const int64_t unicode61_bytes = TableBytes(database, "bench_unicode61");
  std::printf("index size %.1f MB = %.0f%% of the stored text (unicode61: %.1f MB = %.0f%%)\n", index_bytes / 1e6,
              100.0 * index_bytes / stored_bytes, unicode61_bytes / 1e6, 100.0 * unicode61_bytes / stored_bytes);

  // Queries: top 50 with snippets through the program's search, and as one
  // bare FTS5 query on each table. Words of the same frequencies in each
  // index: a stem of ours is no word of unicode61's.
  const std::vector<QueryKind> kinds = QueryKinds(database, "search_index", articles);
  const std::vector<QueryKind> unicode61_kinds = QueryKinds(database, "bench_unicode61", articles);
  TimeSearches(kinds, data.DatabaseFile());
  const auto bare = [&database](const std::string& table) {
    return [&database, table](const std::string& words) {
      database.Column("SELECT rowid, snippet(" + table + ", 1, '[', ']', '…', 12) FROM " + table + " WHERE " +
                          table + " MATCH ?1 AND rank MATCH 'bm25(10.0, 1.0)' ORDER BY rank LIMIT 50",
                      {words});
    };
  };
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].queries.empty() || unicode61_kinds[i].queries.empty()) continue;
    const Times mine = TimeQueries(kinds[i].queries, bare("search_index"), 1);
    const Times theirs = TimeQueries(unicode61_kinds[i].queries, bare("bench_unicode61"), 1);
    std::printf("%-17s bare FTS5 query p50 ours %.2f ms, unicode61 %.2f ms: %.2fx\n", kinds[i].name, mine.p50_ms,
                theirs.p50_ms, mine.p50_ms / theirs.p50_ms);
  }
  database.Exec("DROP TABLE bench_unicode61");
  return 0;
}
