// Speed of the page renderer on a generated encyclopedia, beside cmark on the
// same articles:
//   render_bench DIR [--corpus-limit N]
// DIR is a program folder made by "kalvoro-tool generate".
#include <cmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "render/page_formatter.h"
#include "render/picture_files.h"
#include "store/store.h"
#include "render/text_replace.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

// Measures the page renderer on typical articles put together from the corpus's own lines.
// ReadCorpus collects the titles and builds the samples, TypicalArticles keeps them in the store
// while Run works, and Run times single pages, store lookups, the whole corpus, throughput beside
// cmark and growth with length. The titles are read before the samples are stored, so the corpus
// pass does not include them. The limits are only printed: exceeding one does not change the exit
// code.
constexpr size_t kTypicalSample = 500;
constexpr int kRepeats = 7;

// Failures go to stderr, apart from the figures on stdout, and are converted from CP1251 to UTF-8.
class QuietReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override {
    std::fprintf(stderr, "%s\n", Cp1251ToUtf8(message).c_str());
  }
};

// Processor time of this process: the figures stay meaningful while other
// processes load the machine.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double TimeOf(const std::function<void()>& work) {
  const double start = CpuSeconds();
  work();
  return CpuSeconds() - start;
}

// Takes the middle of the sorted times, so one disturbed run does not move the result: of 3 runs
// it is the second fastest. Needs at least one repeat.
double MedianTime(const std::function<void()>& work, int repeats = kRepeats) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) times.push_back(TimeOf(work));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Moves on by one byte after a match, so overlapping matches count: "(((" holds "((" twice.
size_t CountOf(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

struct SampleArticle {
  std::string title;
  std::string text;
};

constexpr size_t kTypicalBytes = 5000;
constexpr size_t kTypicalLinks = 20;
constexpr std::string_view kTypicalTitle = "BENCHMARK TYPICAL ";
// Written as CP1251 bytes because it is compared with stored article text, which is in that
// encoding.
constexpr std::string_view kChapterRow = "Главы("_cp;

// Adds the lines of a corpus text to a typical article as long as they keep
// it at no more than a score of links; returns whether the article is complete:
// about 5 KB, a score of links and a picture.
bool AddLines(std::string_view text, SampleArticle& article, size_t& links) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    const size_t lineLinks = CountOf(line, "((");
    // A line that would pass the limit is left out whole, and shorter ones after it may still fit:
    // at 17 links a line with 4 is skipped, one with 2 is taken.
    if (links + lineLinks > kTypicalLinks || line.starts_with(kChapterRow)) continue;  // a row makes many links
    // Once the article has a line with a picture mark, further such lines are skipped.
    if (article.text.find('@') != std::string::npos && line.find('@') != std::string_view::npos) continue;
    links += lineLinks;
    article.text += line;
    // Lines can bring several links at once, so exactly 20 might never be reached; 18 are enough.
    // An article past the size but short of links or a picture keeps growing.
    if (article.text.size() >= kTypicalBytes && links + 2 >= kTypicalLinks &&
        article.text.find('@') != std::string::npos)
      return true;
  }
  // The draft and its link count stay with the caller, and the next corpus article continues them.
  return false;
}

// The titles of the corpus, and typical articles made of lines of ordinary
// corpus articles.
void ReadCorpus(ProgramFolder& data, std::vector<std::string>& titles, std::vector<SampleArticle>& typical) {
  Store& store = data.GetStore();
  SampleArticle next;
  size_t links = 0;
  titles = store.AllTitles();
  for (const std::string& title : titles) {
    if (typical.size() >= kTypicalSample) break;
    const std::optional<Article> article = store.FindByTitle(title);
    if (article->prefix_type != 0 || article->redirect) continue;
    // The added line end keeps this article's last line from running into the first line of the
    // next one.
    if (AddLines(article->text + "\r\n", next, links)) {
      next.title = std::string(kTypicalTitle) + std::to_string(typical.size());
      typical.push_back(std::move(next));
      // A moved-from string has no guaranteed content, so the draft is reset explicitly, along
      // with its link count.
      next = {};
      links = 0;
    }
  }
}

// Stores the typical articles for the run and removes them again afterwards.
class TypicalArticles {
 public:
  TypicalArticles(ProgramFolder& data, const std::vector<SampleArticle>& articles) : data_(data) {
    Store& store = data.GetStore();
    // New IDs continue after the last one in the store, so the Upsert calls do not replace
    // existing articles: after 1200 the first sample gets 1201.
    int64_t id = store.LastArticleId();
    WriteTransaction transaction(store);
    for (const SampleArticle& a : articles) {
      store.Upsert(Article{++id, 1, false, a.title, "2008-01-15 12:34", "2", 0, "", a.text});
      ids_.push_back(id);
    }
    transaction.Commit();
  }
  // Deletes just the IDs the constructor recorded. It also runs when an exception leaves Run, but
  // not when the process is killed, which leaves the samples in the folder.
  ~TypicalArticles() {
    Store& store = data_.GetStore();
    WriteTransaction transaction(store);
    for (int64_t id : ids_) store.DeleteArticle(id);
    transaction.Commit();
  }

 private:
  ProgramFolder& data_;
  std::vector<int64_t> ids_;
};

// A piece of about 100 bytes: the markup, then plain words.
std::string Unit(std::string markup) {
  while (markup.size() < 100) markup += "word ";
  // Padding goes in steps of 5 bytes, so shorter markup ends at 100 to 104 bytes: 37 bytes of
  // markup take 13 words and make 102.
  return markup;
}

std::string RepeatedLine(std::string_view unit, int times) {
  std::string line;
  for (int i = 0; i < times; ++i) line += unit;
  return line;
}

// Times the short and the ten times longer input in turns and keeps the
// fastest run of each, so that load from other processes does not count.
void ReportGrowth(const std::string& what, const std::function<void()>& small, const std::function<void()>& large) {
  double smallBest = 1e9;
  double largeBest = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    smallBest = std::min(smallBest, TimeOf(small));
    largeBest = std::min(largeBest, TimeOf(large));
  }
  // Time that grows in step with length gives a ratio near 10, quadratic growth one near 100; the
  // limit of 12 leaves a little room for overhead.
  std::printf("  %-48s 1x %8.3f ms   10x %9.3f ms   ratio %5.2f (limit 12)\n", what.c_str(), smallBest * 1e3,
              largeBest * 1e3, largeBest / smallBest);
}

int Run(const std::string& folder, size_t corpusLimit) {
  QuietReporter reporter;
  ProgramFolder data(folder, reporter);
  PageFormatter formatter(data, RenderSettings{}, PageContext::Viewer(data.ImagesFolder()));
  std::vector<std::string> titles;
  std::vector<SampleArticle> typical;
  ReadCorpus(data, titles, typical);
  if (typical.empty()) {
    std::fprintf(stderr, "too few ordinary articles in %s\n", folder.c_str());
    return 1;
  }
  // Must live until the last BuildPage of a sample, since pages are built by title from the store.
  // Declared after data, it is destroyed first, while the store is still open.
  const TypicalArticles stored(data, typical);
  size_t typicalBytes = 0;
  size_t typicalLinks = 0;
  for (const SampleArticle& a : typical) {
    typicalBytes += a.text.size();
    typicalLinks += CountOf(a.text, "((");
  }
  std::printf("all times are processor time of this process\n");
  std::printf("corpus: %zu articles; typical sample: %zu articles, %.0f bytes and %.1f links on average\n\n",
              titles.size(), typical.size(), static_cast<double>(typicalBytes) / typical.size(),
              static_cast<double>(typicalLinks) / typical.size());

  // Median BuildPage of a typical article.
  for (const SampleArticle& a : typical) formatter.BuildPage(a.title);  // warm the caches
  std::vector<double> pageTimes;
  for (int round = 0; round < 3; ++round)
    for (const SampleArticle& a : typical) pageTimes.push_back(TimeOf([&] { formatter.BuildPage(a.title); }));
  // With the full 500 samples there are 1,500 times; the median is then element 750 and the 90th
  // percentile element 1,350.
  std::sort(pageTimes.begin(), pageTimes.end());
  std::printf("BuildPage of a typical article: median %.3f ms, 90th percentile %.3f ms (limit 0.3 ms)\n",
              pageTimes[pageTimes.size() / 2] * 1e3, pageTimes[pageTimes.size() * 9 / 10] * 1e3);

  // The store lookups a page makes, per call.
  constexpr int kLookups = 20000;
  double existsTime = 0;
  double thumbnailTime = 0;
  {
    const ReadTransaction scope(data.GetStore());  // as inside a page build
    existsTime = TimeOf([&] {
      // The index wraps around, so a corpus with fewer titles than lookups is simply gone through
      // again.
      for (int i = 0; i < kLookups; ++i) data.GetStore().TitleExists(titles[static_cast<size_t>(i) % titles.size()]);
    });
    thumbnailTime = TimeOf([&] {
      for (int i = 0; i < kLookups; ++i) FindPictureFiles(data.GetStore(), data.ImagesFolder(), std::to_string(1 + i % 50));
    });
  }
  std::printf("store lookups: TitleExists %.1f us, FindPictureFiles %.1f us per call; a typical page makes about %zu\n",
              existsTime / kLookups * 1e6, thumbnailTime / kLookups * 1e6,
              typicalLinks / typical.size() + 5);

  // Pages per second over the whole corpus.
  const size_t corpus = std::min(corpusLimit, titles.size());
  size_t pageBytes = 0;
  size_t failures = 0;
  const double corpusTime = TimeOf([&] {
    for (size_t i = 0; i < corpus; ++i) {
      // A page that throws is counted and the pass goes on. Its time and its place in the pages
      // per second remain included.
      try {
        pageBytes += formatter.BuildPage(titles[i]).size();
      } catch (const std::exception&) {
        ++failures;
      }
    }
  });
  std::printf("whole corpus: %zu pages (%zu failed) in %.2f s: %.0f pages/s, %.1f MB of pages\n", corpus, failures,
              corpusTime, static_cast<double>(corpus) / corpusTime, static_cast<double>(pageBytes) / 1e6);

  // Throughput beside cmark, each on the same articles.
  std::vector<std::string> utf8;
  size_t utf8Bytes = 0;
  for (const SampleArticle& a : typical) {
    // cmark expects UTF-8. The conversion is done before the timing, and each rate is taken over
    // its own input's bytes: a Cyrillic letter is one byte for BuildPage but two for cmark.
    utf8.push_back(Cp1251ToUtf8(a.text));
    utf8Bytes += utf8.back().size();
  }
  const double renderTime = MedianTime([&] {
    for (const SampleArticle& a : typical) formatter.BuildPage(a.title);
  }, 3);
  const double cmarkTime = MedianTime([&] {
    // cmark returns a buffer the caller must free; without this every repeat would leak all the
    // pages.
    for (const std::string& text : utf8) std::free(cmark_markdown_to_html(text.data(), text.size(), CMARK_OPT_DEFAULT));
  }, 3);
  const double renderRate = static_cast<double>(typicalBytes) / renderTime / 1e6;
  const double cmarkRate = static_cast<double>(utf8Bytes) / cmarkTime / 1e6;
  std::printf("throughput: BuildPage %.1f MB/s of markup, cmark %s %.1f MB/s: ratio %.2f (limit 0.20)\n",
              renderRate, cmark_version_string(), cmarkRate, renderRate / cmarkRate);
  // The same markup with its links and pictures made plain text: what the
  // renderer costs without the store's lookups.
  std::vector<std::string> plain;
  for (const SampleArticle& a : typical) {
    std::string text = a.text;
    // Breaking the opening brackets is enough to stop a link and keeps the length. Replacing "@"
    // adds a byte each, which the rate below, taken over the original size, leaves out.
    ReplaceText(text, "((", "{(");
    ReplaceText(text, "@", "at");
    plain.push_back(std::move(text));
  }
  const double plainTime = MedianTime([&] {
    for (const std::string& text : plain) formatter.RenderText(text, false);
  }, 3);
  const double plainRate = static_cast<double>(typicalBytes) / plainTime / 1e6;
  std::printf("throughput without store lookups (links and pictures made plain): RenderText %.1f MB/s, "
              "ratio to cmark %.2f\n\n", plainRate, plainRate / cmarkRate);

  // Growth with length.
  std::printf("growth with length (RenderText, fastest of %d):\n", kRepeats);
  const std::string base = typical.front().text + "\r\n";
  std::string tenfold;
  for (int i = 0; i < 10; ++i) tenfold += base;
  // The returned callable holds a reference to the text, not a copy, so the argument must be a
  // named string that outlives ReportGrowth; a temporary would dangle.
  auto render = [&formatter](const std::string& text) { return [&formatter, &text] { formatter.RenderText(text, false); }; };
  ReportGrowth("typical article, 10 times longer", render(base), render(tenfold));
  // Names the first stored sample in lower case: 24 bytes of markup padded to 104, so the longer
  // line is 1,040 KB.
  const std::string link = Unit("((" + LowerCase(typical.front().title) + ")) ");
  const std::string linkLine = RepeatedLine(link, 1000);
  const std::string linkLine10 = RepeatedLine(link, 10000);
  ReportGrowth("one line of 1,000 vs 10,000 links (" + std::to_string(linkLine10.size() / 1000) + " KB)",
               render(linkLine), render(linkLine10));
  const std::string note = Unit("text[[a footnote with *bold* words]] ");
  const std::string noteLine = RepeatedLine(note, 1000);
  const std::string noteLine10 = RepeatedLine(note, 10000);
  ReportGrowth("one line of 1,000 vs 10,000 footnotes (" + std::to_string(noteLine10.size() / 1000) + " KB)",
               render(noteLine), render(noteLine10));
  const std::string web = Unit("see http://www.example.org/path/page.html?q=1 ");
  const std::string webLine = RepeatedLine(web, 1000);
  const std::string webLine10 = RepeatedLine(web, 10000);
  ReportGrowth("one line of 1,000 vs 10,000 web addresses", render(webLine), render(webLine10));
  return 0;
}

}  // namespace
}  // namespace kalvoro

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--corpus-limit")) {
    std::fprintf(stderr, "usage: render_bench DIR [--corpus-limit N]\n");
    return 2;
  }
  // Without the option the limit is the largest size_t, which Run cuts down to the number of
  // titles. An N that is not a number reads as 0, and no corpus page is rendered.
  const size_t limit = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : static_cast<size_t>(-1);
  try {
    return kalvoro::Run(argv[1], limit);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_bench: %s\n", kalvoro::Cp1251ToUtf8(error.what()).c_str());
    return 1;
  }
}
