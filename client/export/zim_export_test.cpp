/*
 * Exports a small encyclopedia to a real archive and reads it back with libzim, so the checks
 * cover what a reader would find and not the calls made while writing. The fixture's constructor
 * lays out articles, redirects, pictures and a logo in a folder of its own; Export then runs the
 * exporter against it with a fixed date and site address. Tests that need other input change the
 * folder before they call Export, and those that need to act during the run hook into
 * RecordingProgress. Titles and messages are cp1251 while libzim speaks UTF-8, hence the
 * conversions where the two meet.
 */
#include "export/zim_export.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zim/archive.h>
#include <zim/entry.h>
#include <zim/error.h>
#include <zim/item.h>
#include <zim/search.h>
#include <zim/suggestion.h>

#include <vector>

#include "export/archive_page.h"
#include "export/archive_reader_checks.h"
#include "export/article_loop.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "export/export_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// Reads just the PNG header through libpng's simplified API. Bytes that are no PNG give {0, 0},
// which fails a size comparison instead of stopping the test. The image must be freed here because
// no png_image_finish_read follows to do it.
std::pair<unsigned, unsigned> PngSize(const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {0, 0};
  const std::pair<unsigned, unsigned> size{image.width, image.height};
  png_image_free(&image);
  return size;
}

// Titles a reader must reach whatever characters they hold, each linked from
// the start page.
const std::vector<std::string> kAwkwardTitles = Texts({"AC/DC"_cp, "ЧТО НОВОГО В 2.6?"_cp, "ДОЛЯ (В %)"_cp,
                                                       "INPUT# STATEMENT"_cp, "ДВА СЛОВА"_cp, "C++"_cp, ".."_cp,
                                                       "A/../B"_cp, "ЁЛКА"_cp});

// Builds the encyclopedia that the tests share: nine awkward titles, the start page, one plain
// article, three redirects and three pictures. Export writes to a folder holding nothing else, so
// ExpectOutputFolder can also prove that no temporary file stays behind.
class ZimExportTest : public ExportFixture {
 protected:
  ZimExportTest() {
    // Twice as wide as high, so the square illustration cannot come out right by copying the logo
    // unchanged.
    WriteFile(App() / "kalvoro.png", MakePng(120, 60));
    // The start page deliberately links to an article that does not exist and shows picture 3,
    // which gets no entry in the archive. The crawl test relies on both to prove that missing
    // targets leave no broken reference.
    std::string contents(std::string_view("Начало. ((Пример)) ((Нет такой)) ((Образец)) @1@ @2@ @3@"_cp));
    for (const std::string& title : kAwkwardTitles) {
      // ЁЛКА is added as an article but gets no link here, which is why the crawl test passes over
      // it.
      if (title.find("Ё"_cp) == std::string::npos) contents += " ((" + title + "))";
      AddArticle({.title = title, .text = "Статья с необычным заголовком. ((Пример))"_cp});
    }
    AddArticle({.title = "СОДЕРЖАНИЕ"_cp, .text = contents});
    AddArticle({.title = "ПРИМЕР"_cp, .text = "Текст примера о колокольне. ((AC/DC))"_cp});
    AddArticle({.title = "ОБРАЗЕЦ"_cp, .text = "См. ((Пример))"_cp, .redirect = "1"});
    // A redirect to a redirect: ВТОРОЙ ОБРАЗЕЦ leads to ОБРАЗЕЦ, which leads to ПРИМЕР.
    AddArticle({.title = "ВТОРОЙ ОБРАЗЕЦ"_cp, .text = "См. ((Образец))"_cp, .redirect = "1"});
    AddArticle({.title = "ПУСТАЯ ССЫЛКА"_cp, .text = "См. ((Нет такой))"_cp, .redirect = "1"});
    AddPicture(1, "Первый"_cp, true, true);
    AddPicture(2, "Второй"_cp, true, false);
    AddPicture(3, "Третий"_cp, false, false);
  }

  fs::path Archive() { return App() / "out" / "kalvoro.zim"; }

  ExportResult Export(RecordingProgress& progress) {
    fs::create_directories(Archive().parent_path());
    ZimExport exporter(Data(), RenderSettings{.site_address = "http://site", .today = [] {
                                                return std::chrono::year_month_day{std::chrono::year{2024},
                                                                                   std::chrono::May, std::chrono::day{9}};
                                              }},
                       Archive());
    return exporter.Run(progress);
  }

  // The output folder holds exactly these names.
  void ExpectOutputFolder(std::set<std::string> names) {
    // Collected into a set because directory iteration has no defined order.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(Archive().parent_path())) found.insert(entry.path().filename());
    EXPECT_EQ(found, names);
  }
};

TEST_F(ZimExportTest, ReaderFindsEveryArticleRedirectAndPicture) {
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  ASSERT_EQ(result.outcome, ExportOutcome::kFinished) << result.message;
  // The nine awkward titles and the five other articles make 14, redirects included. The count is
  // the last text but one, as the message about writing the archive out comes after the last
  // article.
  EXPECT_EQ(progress.texts[progress.texts.size() - 2], ImportedText(14, 14));
  EXPECT_EQ(result.articles_written, 14);
  EXPECT_EQ(result.message, std::string("Экспорт в формат ZIM закончен. Файл "_cp) + Archive().string());
  ExpectOutputFolder({"kalvoro.zim"});

  const zim::Archive archive(Archive().string());
  for (const std::string& title : kAwkwardTitles) {
    const std::string utf8 = Cp1251ToUtf8(title);
    // ArticlePath gives the entry's path, which may differ from the title; the title itself must
    // survive unchanged both in the entry and in the page.
    const std::string path = ArticlePath(title);
    const zim::Entry entry = archive.getEntryByPath(path);
    EXPECT_FALSE(entry.isRedirect()) << utf8;
    EXPECT_EQ(entry.getTitle(), utf8);
    EXPECT_EQ(entry.getItem().getMimetype(), "text/html");
    const std::string html = EntryText(archive, path);
    EXPECT_EQ(PageTitle(html), utf8);
    EXPECT_NE(html.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(html.find("Статья с необычным заголовком."), std::string::npos) << utf8;
  }
  for (const char* redirect : {"ОБРАЗЕЦ", "ВТОРОЙ ОБРАЗЕЦ"}) {
    const zim::Entry entry = archive.getEntryByPath(std::string(redirect) + ".html");
    ASSERT_TRUE(entry.isRedirect()) << redirect;
    EXPECT_EQ(entry.getTitle(), redirect);
    // getRedirectEntry goes one step only, so this also proves that the chain from ВТОРОЙ ОБРАЗЕЦ
    // is stored as a direct redirect to ПРИМЕР and not to ОБРАЗЕЦ.
    EXPECT_EQ(entry.getRedirectEntry().getPath(), "ПРИМЕР.html");
  }
  // A redirect that leads nowhere stays a page, as the viewer shows it.
  EXPECT_FALSE(archive.getEntryByPath("ПУСТАЯ ССЫЛКА.html").isRedirect());

  const struct {
    const char* path;
    const char* mime;
  } files[] = {{"Images/abc/000001.jpg", "image/jpeg"}, {"Images/abc/a000001.jpg", "image/jpeg"},
               {"Images/abc/000002.jpg", "image/jpeg"}, {"style.css", "text/css"},
               {"kalvoro.png", "image/png"}};
  for (const auto& file : files) {
    const zim::Item item = archive.getEntryByPath(file.path).getItem();
    EXPECT_EQ(item.getMimetype(), file.mime) << file.path;
    // Files must go in byte for byte; a picture that was encoded again would fail here.
    EXPECT_EQ(std::string(item.getData()), ReadFile(App() / file.path)) << file.path;
  }
  // Picture 3 is referred to by the start page, yet must not leave an empty or dangling entry.
  EXPECT_THROW(archive.getEntryByPath("Images/abc/000003.jpg"), zim::EntryNotFound);
  // The argument true makes getItem follow redirects, so the check holds whether the main entry is
  // the page itself or a redirect to it.
  EXPECT_EQ(archive.getMainEntry().getItem(true).getPath(), "СОДЕРЖАНИЕ.html");
}

// Follows references as a reader would, starting at the main page. An empty list of broken ones
// could also come from a crawl that went nowhere, so the test then demands the pages and resources
// that must have been reached.
TEST_F(ZimExportTest, EveryReferenceFromTheMainPageResolvesInsideTheArchive) {
  RecordingProgress progress;
  ASSERT_EQ(Export(progress).outcome, ExportOutcome::kFinished);
  const zim::Archive archive(Archive().string());
  const ArchiveCrawl crawl = CrawlFromMainPage(archive);
  EXPECT_EQ(crawl.broken, std::vector<std::string>{});
  for (const std::string& title : kAwkwardTitles) {
    if (title == "ЁЛКА"_cp) continue;  // links write Ё as Е: only the word list and search reach it
    const std::string path = ArticlePath(title);
    EXPECT_TRUE(crawl.pages.contains(path)) << path;
  }
  EXPECT_TRUE(crawl.pages.contains("ПРИМЕР.html"));
  for (const char* resource : {"style.css", "kalvoro.png", "Images/abc/000001.jpg", "Images/abc/a000001.jpg",
                               "Images/abc/000002.jpg"})
    EXPECT_TRUE(crawl.resources.contains(resource)) << resource;
}

TEST_F(ZimExportTest, WorkingFolderStaysAsItIsWhileThePagesAreWritten) {
  const fs::path start = fs::current_path();
  RecordingProgress progress;
  std::vector<fs::path> seen;
  // Samples the process's working folder each time the export lets events run, which is when other
  // code could notice a change.
  progress.onEvents = [&] { seen.push_back(fs::current_path()); };
  ASSERT_EQ(Export(progress).outcome, ExportOutcome::kFinished);
  // Without enough samples the loop below would pass without having checked anything.
  ASSERT_GT(seen.size(), 3u);
  for (const fs::path& folder : seen) EXPECT_EQ(folder, start);
}

TEST_F(ZimExportTest, ArticlesWhosePagesCannotBeBuiltAreNamedAndTheOthersGoIn) {
  // Twelve letters give twelve broken articles, two more than the message names: it lists ten and
  // ends with "и ещё 2". In cp1251 a letter is one byte, so the loop over char takes whole
  // letters.
  const std::string letters(std::string_view("АБВГДЕЖЗИКЛМ"_cp));
  for (const char letter : letters) {
    const std::string title = std::string("СЛОМАННАЯ "_cp) + letter;
    // The number is too large for a 32-bit integer, and the test counts on that to make building
    // the page fail.
    AddArticle({.title = title, .text = "@99999999999@"});
  }
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  ASSERT_EQ(result.outcome, ExportOutcome::kFinished) << Cp1251ToUtf8(result.message);
  std::string named;
  for (size_t i = 0; i < 10; ++i)
    named += (i > 0 ? ", " : "") + std::string("«СЛОМАННАЯ "_cp) + letters[i] + std::string("»"_cp);
  EXPECT_EQ(result.message, std::string("Экспорт в формат ZIM закончен. Файл "_cp) + Archive().string() +
                                std::string(". Не вошли в архив статьи, страницу которых не удалось построить или "
                                            "записать: "_cp) +
                                named + std::string(" и ещё 2"_cp));
  const zim::Archive archive(Archive().string());
  EXPECT_THROW(archive.getEntryByPath(ArticlePath("СЛОМАННАЯ А"_cp)), zim::EntryNotFound);
  // One good page is read back to show that the failures did not cost the other articles their
  // place.
  EXPECT_NE(EntryText(archive, "ПРИМЕР.html").find("Текст примера"), std::string::npos);
}

TEST_F(ZimExportTest, MetadataIllustrationAndSearch) {
  RecordingProgress progress;
  ASSERT_EQ(Export(progress).outcome, ExportOutcome::kFinished);
  const zim::Archive archive(Archive().string());
  const struct {
    const char* name;
    const char* value;
  } metadata[] = {{"Title", "Энциклопедия KALVORO"},
                  {"Description", "Открытая православная энциклопедия KALVORO: статьи и иллюстрации"},
                  {"Language", "rus"},
                  {"Creator", "KALVORO"},
                  {"Publisher", "Клиент Kalvoro"},
                  {"Date", "2024-05-09"},
                  {"Name", "kalvoro_ru_all"},
                  {"Tags", "энциклопедия;_ftindex:yes;_pictures:yes;_videos:no;_details:yes"},
                  {"Source", "http://site"}};
  for (const auto& m : metadata) EXPECT_EQ(archive.getMetadata(m.name), m.value) << m.name;
  const zim::Item illustration = archive.getIllustrationItem(48);
  EXPECT_EQ(illustration.getMimetype(), "image/png");
  EXPECT_EQ(PngSize(std::string(illustration.getData())), std::make_pair(48u, 48u));

  ASSERT_TRUE(archive.hasFulltextIndex());
  ASSERT_TRUE(archive.hasTitleIndex());
  zim::Searcher searcher(archive);
  // Of the fixture's articles ПРИМЕР alone holds this word, so exactly one hit is right. The
  // arguments of getResults are the first result and the greatest number of them.
  const zim::SearchResultSet found = searcher.search(zim::Query("колокольне")).getResults(0, 10);
  std::vector<std::string> paths;
  for (auto it = found.begin(); it != found.end(); ++it) paths.push_back(it.getPath());
  EXPECT_EQ(paths, std::vector<std::string>{"ПРИМЕР.html"});

  zim::SuggestionSearcher suggestions(archive);
  std::vector<std::string> titles;
  // A lower-case beginning must find the upper-case title, as someone typing into a reader's
  // search box would expect.
  for (const zim::SuggestionItem& item : suggestions.suggest("что нов").getResults(0, 10))
    titles.push_back(item.getTitle());
  EXPECT_EQ(titles, std::vector<std::string>{"ЧТО НОВОГО В 2.6?"});
}

// The archive already at the destination must outlive a cancelled run, which holds only as long as
// the exporter writes under another name and renames at the end.
TEST_F(ZimExportTest, CancelLeavesNothingAndKeepsAnEarlierArchive) {
  WriteFile(App() / "earlier.zim", "earlier");
  fs::create_directories(Archive().parent_path());
  fs::copy_file(App() / "earlier.zim", Archive());
  RecordingProgress progress;
  // Asks for the cancel once two articles are done, hence the two articles_written expected below;
  // the result still carries the count although its message is empty.
  progress.onEvents = [&] { progress.cancel = progress.position >= 2; };
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kCancelled);
  EXPECT_EQ(result.articles_written, 2);
  EXPECT_TRUE(result.message.empty());
  ExpectOutputFolder({"kalvoro.zim"});
  EXPECT_EQ(ReadFile(Archive()), "earlier");
}

// A regular file stands where the destination's folder should be, so nothing can be created there.
// Export is not used because it would choose its own destination. The empty list of texts shows
// that the failure came before any progress was reported.
TEST_F(ZimExportTest, UnwritablePlaceIsReportedBeforeAnyPage) {
  WriteFile(App() / "plain-file", "");
  RecordingProgress progress;
  ZimExport exporter(Data(), RenderSettings{}, App() / "plain-file" / "kalvoro.zim");
  const ExportResult result = exporter.Run(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  EXPECT_NE(result.message.find("plain-file/kalvoro.zim"), std::string::npos) << result.message;
  EXPECT_TRUE(progress.texts.empty());
}

TEST_F(ZimExportTest, LogoThatIsNoPictureIsReported) {
  // Replaces the PNG written by the constructor, so this must come before Export.
  WriteFile(App() / "kalvoro.png", "logo bytes");
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  EXPECT_FALSE(result.message.empty());
  ExpectOutputFolder({});
}

}  // namespace
}  // namespace kalvoro
