// The title finder on a program folder's encyclopedia:
//
//   suggest_bench DIR [QUERIES]
//
// - building: the link counts (counted anew on a copy of the file) and the
//   title index, in processor seconds; the index's memory; the counts' share
//   of the file beside the article texts;
// - every keystroke of queries made from real titles (as typed, on the other
//   layout, with one typo, the words swapped, a word in another case form):
//   the whole list of ten as the field computes it, p50 and p99, beside the
//   word list's prefix jump on the same keystrokes in the same run;
// - recall: how often the title the query was made from is among the first
//   five suggestions, per kind.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "render/markup_link_reader.h"
#include "search/word_stems.h"
#include "shell/word_list_model.h"
#include "store/database.h"
#include "store/link_counts.h"
#include "store/program_folder.h"
#include "store/statement.h"
#include "suggest/keyboard_layout.h"
#include "suggest/suggestions.h"
#include "suggest/title_finder.h"
#include "suggest/title_text.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace {

using namespace kalvoro;
using namespace kalvoro::literals;
using Clock = std::chrono::steady_clock;

class PrintingReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { std::fprintf(stderr, "flush: %s\n", message.c_str()); }
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double CpuOf(const std::function<void()>& action) {
  const double start = CpuSeconds();
  action();
  return CpuSeconds() - start;
}

double MsOf(const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double At(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

int64_t One(Database& database, const std::string& sql) {
  Statement query(database, sql);
  query.Step();
  return query.ColumnInteger(0);
}

// One typo in a word of four letters or more: a letter wrong, missing, extra,
// or two neighbours swapped.
std::optional<std::string> WithTypo(const std::string& text, std::mt19937& random) {
  std::vector<std::pair<size_t, size_t>> words;  // begin, length
  suggest::ForEachWord(text, [&](std::string_view word) {
    if (word.size() >= 4) words.emplace_back(static_cast<size_t>(word.data() - text.data()), word.size());
  });
  if (words.empty()) return std::nullopt;
  const auto [begin, length] = words[random() % words.size()];
  const size_t at = begin + random() % length;
  const std::string letters(std::string_view("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_cp));
  const char letter = letters[random() % letters.size()];
  std::string typo = text;
  switch (random() % 4) {
    case 0: typo[at] = letter == typo[at] ? letters[0] : letter; break;
    case 1: typo.erase(at, 1); break;
    case 2: typo.insert(at, 1, letter); break;
    default:
      if (at + 1 < begin + length) std::swap(typo[at], typo[at + 1]);
      else std::swap(typo[at - 1], typo[at]);
  }
  return typo == text ? std::nullopt : std::optional(typo);
}

std::optional<std::string> WordsSwapped(const std::string& text) {
  std::vector<std::string> words;
  suggest::ForEachWord(text, [&](std::string_view word) { words.emplace_back(word); });
  if (words.size() < 2) return std::nullopt;
  std::reverse(words.begin(), words.end());
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// The last Cyrillic word in another case: -а -> -у, -я -> -ю, -ь/-й dropped
// for -я, any other ending gets -а.
std::optional<std::string> OtherCaseForm(const std::string& text) {
  std::string form = text;
  size_t end = form.size();
  while (end > 0 && !suggest::IsWordByte(form[end - 1])) --end;
  if (end == 0 || static_cast<unsigned char>(form[end - 1]) < 0xC0) return std::nullopt;
  const char last = form[end - 1];
  if (last == "а"_cp[0]) form[end - 1] = "у"_cp[0];
  else if (last == "я"_cp[0]) form[end - 1] = "ю"_cp[0];
  else if (last == "ь"_cp[0] || last == "й"_cp[0]) form[end - 1] = "я"_cp[0];
  else form.insert(form.begin() + static_cast<std::ptrdiff_t>(end), "а"_cp[0]);
  return form;
}

struct Query {
  std::string typed;  // cp1251, lower case as a reader types
  std::string meant;  // the title
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: suggest_bench DIR [QUERIES]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const size_t queries_per_kind = argc > 2 ? std::stoul(argv[2]) : 1000;
  PrintingReporter reporter;
  ProgramFolder data(folder, reporter);
  Database database = Database::Open(data.DatabaseFile());

  // Link counts anew on a copy, so that the folder's own stay as they are.
  const std::string copy = folder + "DB/link_count_copy.db";
  std::filesystem::copy_file(data.DatabaseFile(), copy, std::filesystem::copy_options::overwrite_existing);
  double counts_cpu = 0;
  {
    Database counted = Database::Open(copy);
    for (const char* table : {"link_counts", "link_counts_build"}) Statement(counted, std::string("DROP TABLE ") + table).Step();
    LinkCounts::Follow(counted, MarkupLinks());
    counts_cpu = CpuOf([&] { LinkCounts::Build(counted, MarkupLinks(), [](int64_t, int64_t) { return true; }); });
  }
  std::filesystem::remove(copy);
  LinkCounts::Follow(database, MarkupLinks());
  if (!LinkCounts::IsComplete(database))
    LinkCounts::Build(database, MarkupLinks(), [](int64_t, int64_t) { return true; });

  const std::atomic<bool> go_on{false};
  search::WordStems stems;
  suggest::SourceTitles source;
  std::unique_ptr<suggest::TitleIndex> index;
  const double read_cpu = CpuOf([&] { source = suggest::ReadSourceTitles(database, go_on); });
  std::vector<std::string> titles;
  for (const suggest::SourceTitle& title : source.titles)
    if (!title.redirect) titles.push_back(title.title);
  const double index_cpu = CpuOf([&] { index = std::make_unique<suggest::TitleIndex>(std::move(source), stems); });

  const int64_t text_bytes = One(database, "SELECT sum(length(CAST(text AS BLOB))) FROM article_texts");
  const int64_t count_bytes = One(database, "SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE name LIKE 'link_count%'");
  std::printf("titles: %zu (articles %zu)\n", index->Size(), titles.size());
  std::printf("build, processor seconds: link counts %.2f, titles read %.2f, index %.2f; total %.2f\n", counts_cpu,
              read_cpu, index_cpu, counts_cpu + read_cpu + index_cpu);
  std::printf("index memory: %.1f MB (%.0f bytes a title)\n", static_cast<double>(index->MemoryBytes()) / 1e6,
              static_cast<double>(index->MemoryBytes()) / static_cast<double>(index->Size()));
  std::printf("link counts in the file: %.1f MB, %.2f%% of the article texts\n", static_cast<double>(count_bytes) / 1e6,
              100.0 * static_cast<double>(count_bytes) / static_cast<double>(std::max<int64_t>(text_bytes, 1)));

  WordListModel word_list(data, [](bool) { return QColor(); }, nullptr);
  word_list.Reload();

  std::mt19937 random(2026);
  std::map<std::string, std::vector<Query>> kinds;
  const std::vector<std::pair<std::string, std::function<std::optional<std::string>(const std::string&)>>> makers = {
      {"as typed", [](const std::string& t) { return std::optional(t); }},
      {"other layout", [](const std::string& t) { return std::optional(suggest::OnOtherLayout(t)); }},
      {"one typo", [&](const std::string& t) { return WithTypo(t, random); }},
      {"words swapped", WordsSwapped},
      {"case form", OtherCaseForm},
  };
  for (const auto& [kind, make] : makers) {
    for (size_t tries = 0; kinds[kind].size() < queries_per_kind && tries < 20 * queries_per_kind; ++tries) {
      const std::string& title = titles[random() % titles.size()];
      if (const std::optional<std::string> typed = make(LowerCase(title))) kinds[kind].push_back({*typed, title});
    }
  }

  std::vector<double> field_ms;
  std::vector<double> jump_ms;
  std::printf("\nrecall: the title in the first five (first one)\n");
  for (const auto& [kind, queries] : kinds) {
    size_t in_five = 0;
    size_t first = 0;
    for (const Query& query : queries) {
      const std::string utf8 = Cp1251ToUtf8(query.typed);
      std::vector<suggest::Suggestion> found;
      // Every keystroke: the list as the field computes it, and the word
      // list's jump to the same letters.
      for (size_t length = 1; length <= query.typed.size(); ++length) {
        const std::string typed = query.typed.substr(0, length);
        const std::string typed_utf8 = Cp1251ToUtf8(typed);
        field_ms.push_back(MsOf([&] { found = suggest::Suggest(*index, stems, typed_utf8); }));
        jump_ms.push_back(MsOf([&] { (void)word_list.FindPrefix(typed); }));
      }
      const auto meant = std::find_if(found.begin(), found.end(),
                                      [&](const suggest::Suggestion& s) { return s.title == query.meant; });
      in_five += meant != found.end() && meant - found.begin() < 5;
      first += meant == found.begin() && meant != found.end();
    }
    std::printf("  %-14s %6.1f%% (%5.1f%%) of %zu\n", kind.c_str(), 100.0 * static_cast<double>(in_five) / static_cast<double>(queries.size()),
                100.0 * static_cast<double>(first) / static_cast<double>(queries.size()), queries.size());
  }
  std::printf("\nper keystroke (%zu keystrokes), wall ms:\n", field_ms.size());
  std::printf("  title finder, ten suggestions: p50 %.3f  p99 %.3f  max %.3f\n", At(field_ms, 0.5), At(field_ms, 0.99),
              At(field_ms, 1.0));
  std::printf("  word list prefix jump (peer):  p50 %.4f  p99 %.4f\n", At(jump_ms, 0.5), At(jump_ms, 0.99));
  std::printf("  ratio finder / jump: p50 %.0fx  p99 %.0fx\n", At(field_ms, 0.5) / std::max(At(jump_ms, 0.5), 1e-6),
              At(field_ms, 0.99) / std::max(At(jump_ms, 0.99), 1e-6));
  return 0;
}
