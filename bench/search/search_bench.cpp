// The full-text index on a program folder's encyclopedia, each figure beside
// FTS5's built-in unicode61 tokenizer over the same page texts in the same run.
//
//   search_bench DIR
//
// Build speed is article text (as stored, UTF-8) per second of processor
// time of this single-threaded process, so other work on a busy machine does
// not count; query times are wall-clock, and their processor time is shown too.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "store/program_folder.h"
#include "store/database.h"
#include "search/search_index.h"
#include "search/searcher.h"
#include "search/sql_functions.h"
#include "store/statement.h"

namespace {

using namespace kalvoro;
using Clock = std::chrono::steady_clock;

class PrintingReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { std::fprintf(stderr, "flush: %s\n", message.c_str()); }
};

class Quiet : public search::BuildProgress {
 public:
  bool Continue(int64_t, int64_t) override { return true; }
};

double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int64_t One(Database& database, const std::string& sql) {
  Statement query(database, sql);
  query.Step();
  return query.ColumnInteger(0);
}

// Processor seconds of an action.
double CpuOf(const std::function<void()>& action) {
  const double start = CpuSeconds();
  action();
  return CpuSeconds() - start;
}

// Bytes of the b-trees whose names start with the prefix.
int64_t TableBytes(Database& database, const std::string& prefix) {
  return One(database, "SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE name LIKE '" + prefix + "%'");
}

struct Times {
  double p50_ms;
  double p99_ms;
  double cpu_p50_ms;
};

Times Percentiles(std::vector<double> wall, std::vector<double> cpu) {
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  const auto at = [](const std::vector<double>& v, double q) { return v[static_cast<size_t>(q * (v.size() - 1))]; };
  return {at(wall, 0.5), at(wall, 0.99), at(cpu, 0.5)};
}

Times TimeQueries(const std::vector<std::string>& queries, const std::function<void(const std::string&)>& run) {
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int round = 0; round < 3; ++round) {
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
std::vector<std::string> WordsIn(Database& database, const std::string& table, int64_t min, int64_t max,
                                 size_t count) {
  database.Exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp." + table + "_terms USING fts5vocab(main, " + table + ", row)");
  Statement terms(database, "SELECT term FROM temp." + table +
                                         "_terms WHERE doc BETWEEN ? AND ? AND term GLOB '[а-я]*' "
                                         "ORDER BY doc DESC LIMIT ?");
  terms.BindInteger(1, min);
  terms.BindInteger(2, max);
  terms.BindInteger(3, static_cast<int64_t>(count));
  std::vector<std::string> words;
  while (terms.Step()) words.emplace_back(terms.ColumnText(0));
  return words;
}

std::vector<std::string> Pairs(const std::vector<std::string>& words) {
  std::vector<std::string> pairs;
  for (size_t i = 0; i + 1 < words.size(); i += 2) pairs.push_back(words[i] + " " + words[i + 1]);
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  const bool queries_only = argc == 3 && std::string(argv[2]) == "--queries";
  if (argc != 2 && !queries_only) {
    std::fprintf(stderr, "usage: search_bench DIR [--queries]\n");
    return 2;
  }
  PrintingReporter reporter;
  ProgramFolder data(argv[1], reporter);
  Database& database = data.GetDatabase();
  search::SearchIndex index(data);
  const int64_t articles = One(database, "SELECT count(*) FROM articles WHERE redirect IS NOT '1'");
  const int64_t text_bytes = One(database,
                                 "SELECT sum(length(CAST(t.text AS BLOB))) FROM article_texts t "
                                 "JOIN articles a ON a.id = t.id WHERE a.redirect IS NOT '1'");
  const int64_t stored_bytes = One(database, "SELECT sum(length(CAST(text AS BLOB))) FROM article_texts");
  std::printf("articles %lld, article text %.1f MB (stored texts %.1f MB)\n", static_cast<long long>(articles),
              text_bytes / 1e6, stored_bytes / 1e6);

  if (queries_only) {
    // The program's queries on the index as it is, and their parts: the
    // ranking alone, the count alone.
    Statement ranked(database,
                     "SELECT rowid FROM search_index WHERE search_index MATCH ? AND rank MATCH 'bm25(10.0, 1.0)' "
                     "ORDER BY rank LIMIT 50");
    Statement counted(database, "SELECT count(*) FROM search_index WHERE search_index MATCH ?");
    const auto step = [](Statement& query) {
      return [&query](const std::string& words) {
        query.BindText(1, words);
        while (query.Step()) {
        }
        query.Reset();
      };
    };
    search::Searcher searcher(data.DbFolder() + "kalvoro.db");
    const std::vector<std::string> common = WordsIn(database, "search_index", articles / 20, articles, 40);
    const std::vector<std::string> rare = WordsIn(database, "search_index", 3, 30, 40);
    for (const auto& [name, queries] : std::vector<std::pair<const char*, std::vector<std::string>>>{
             {"one common word", common}, {"one rare word", rare}, {"two common words", Pairs(common)}}) {
      if (queries.empty()) continue;
      const Times search = TimeQueries(queries, [&](const std::string& q) { searcher.Find(q, 50); });
      const Times rank = TimeQueries(queries, step(ranked));
      const Times count = TimeQueries(queries, step(counted));
      std::printf("%-17s search p50 %.1f ms p99 %.1f ms (cpu p50 %.1f); rank p50 %.1f p99 %.1f; count p50 %.1f p99 %.1f\n",
                  name, search.p50_ms, search.p99_ms, search.cpu_p50_ms, rank.p50_ms, rank.p99_ms, count.p50_ms,
                  count.p99_ms);
    }
    return 0;
  }

  // Build from scratch: the batched build the program runs, and one FTS5
  // rebuild of each tokenizer over the same content, merged as the program's
  // build merges (segments left apart, one merge at the end) and, for
  // unicode61, also with FTS5's default merging.
  index.Clear();
  Quiet quiet;
  const double batched = CpuOf([&] { index.Build(quiet); });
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
  std::printf("build, batched as the program does: %.1f MB/s per core (%.1f s); unicode61 with FTS5's default "
              "merging %.1f MB/s\n",
              rate(batched), batched, rate(theirs_default));
  std::printf("build, one rebuild merged once: ours %.1f MB/s, unicode61 %.1f MB/s per core: ours costs %.2fx "
              "unicode61\n",
              rate(ours), rate(theirs), ours / theirs);
  std::printf("  of which page-text extraction (both sides): %.1f s; tokenizers alone: ours %.2fx unicode61\n",
              extraction, (ours - extraction) / (theirs - extraction));

  database.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  const int64_t index_bytes = TableBytes(database, "search_index");
  const int64_t unicode61_bytes = TableBytes(database, "bench_unicode61");
  std::printf("index size %.1f MB = %.0f%% of the stored text (unicode61: %.1f MB = %.0f%%)\n", index_bytes / 1e6,
              100.0 * index_bytes / stored_bytes, unicode61_bytes / 1e6, 100.0 * unicode61_bytes / stored_bytes);

  // Queries: top 50 with snippets, through the program's search and as one
  // bare FTS5 query on each table.
  // Words of the same frequencies in each index: a stem of ours is no word
  // of unicode61's.
  const std::vector<std::string> common = WordsIn(database, "search_index", articles / 20, articles, 40);
  const std::vector<std::string> rare = WordsIn(database, "search_index", 3, 30, 40);
  const std::vector<std::string> common_u = WordsIn(database, "bench_unicode61", articles / 20, articles, 40);
  const std::vector<std::string> rare_u = WordsIn(database, "bench_unicode61", 3, 30, 40);
  search::Searcher searcher(data.DbFolder() + "kalvoro.db");
  Statement bare_ours(database,
                      "SELECT rowid, snippet(search_index, 1, '[', ']', '…', 12) FROM search_index "
                      "WHERE search_index MATCH ? AND rank MATCH 'bm25(10.0, 1.0)' ORDER BY rank LIMIT 50");
  Statement bare_theirs(database,
                        "SELECT rowid, snippet(bench_unicode61, 1, '[', ']', '…', 12) FROM bench_unicode61 "
                        "WHERE bench_unicode61 MATCH ? AND rank MATCH 'bm25(10.0, 1.0)' ORDER BY rank LIMIT 50");
  const auto bare = [](Statement& query) {
    return [&query](const std::string& words) {
      query.BindText(1, words);
      while (query.Step()) {
      }
      query.Reset();
    };
  };
  struct Kind {
    const char* name;
    std::vector<std::string> queries;
    std::vector<std::string> unicode61_queries;
  };
  const std::vector<Kind> kinds = {{"one common word", common, common_u},
                                   {"one rare word", rare, rare_u},
                                   {"two common words", Pairs(common), Pairs(common_u)},
                                   {"two rare words", Pairs(rare), Pairs(rare_u)}};
  for (const Kind& kind : kinds) {
    if (kind.queries.empty()) continue;
    const Times search = TimeQueries(kind.queries, [&](const std::string& q) { searcher.Find(q, 50); });
    const Times mine = TimeQueries(kind.queries, bare(bare_ours));
    if (kind.unicode61_queries.empty()) {
      std::printf("%-17s search p50 %.1f ms, p99 %.1f ms (cpu p50 %.1f ms); bare FTS5 query p50 ours %.2f ms, "
                  "unicode61 has no such words\n",
                  kind.name, search.p50_ms, search.p99_ms, search.cpu_p50_ms, mine.p50_ms);
      continue;
    }
    const Times theirs_q = TimeQueries(kind.unicode61_queries, bare(bare_theirs));
    std::printf(
        "%-17s search p50 %.1f ms, p99 %.1f ms (cpu p50 %.1f ms); bare FTS5 query p50 ours %.2f ms, unicode61 %.2f ms: "
        "%.2fx\n",
        kind.name, search.p50_ms, search.p99_ms, search.cpu_p50_ms, mine.p50_ms, theirs_q.p50_ms,
        mine.p50_ms / theirs_q.p50_ms);
  }
  database.Exec("DROP TABLE bench_unicode61");
  return 0;
}
