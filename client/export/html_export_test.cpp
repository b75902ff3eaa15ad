/*
 * Runs the HTML export on a small encyclopedia and reads back the folder it leaves. The tests
 * cover a finished run, a run without a contents article, a repeated one, a cancelled one and
 * several that fail. RecordingProgress shows what the export reported, and its onEvents hook lets
 * a test act or look around in the middle of a run.
 */
#include "export/html_export.h"

#include <gtest/gtest.h>

#include "store/article_fields.h"
#include "export/article_loop.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/error.h"
#include "export/export_files.h"
#include "export/export_fixture.h"
#include "export/exported_links.h"
#include "export/html_text.h"
#include "export/page_policy.h"
#include "text/test_titles.h"
#include "text/title_file_name.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// Three articles, one of them a redirect, and three pictures that differ in the files they have.
// Tests add to this or remove from it before calling Export().
class HtmlExportTest : public ExportFixture {
 protected:
  HtmlExportTest() {
    // One link to an existing article, one to a missing one, and all three pictures, so this page
    // shows each case.
    AddArticle({.title = "СОДЕРЖАНИЕ"_cp, .text = "((Пример)) ((Нет такой)) @1@ @2@ @3@"_cp});
    AddArticle({.title = "ПРИМЕР"_cp, .text = "Текст примера"_cp});
    AddArticle({.title = "ОБРАЗЕЦ"_cp, .text = "", .redirect = "1"});
    // The two flags decide which files exist: picture 1 has the small and the large one
    // (a000001.jpg), picture 2 only the small one, picture 3 neither.
    AddPicture(1, "Первый"_cp, true, true);
    AddPicture(2, "Второй"_cp, true, false);
    AddPicture(3, "Третий"_cp, false, false);
  }

  fs::path Html() { return App() / "HTML"; }
  // Takes the title as the file name unchanged, so it suits plain titles only; others need
  // TitleFilePath().
  fs::path Page(std::string_view utf8Title) { return Html() / "files" / (std::string(utf8Title) + ".html"); }
  std::string PageText(std::string_view utf8Title) { return ReadFile(Page(utf8Title)); }

  ExportResult Export(RecordingProgress& progress) {
    HtmlExport exporter(Data(), RenderSettings{.site_address = "http://site"});
    return exporter.Run(progress);
  }

  // The state the export must leave behind, whatever happened.
  void ExpectFoldersPutBack() {
    EXPECT_EQ(Data().ImagesFolder(), ImagesFolder());
    EXPECT_EQ(fs::current_path(), start_folder_);
  }

  // Taken when the fixture is made, before an export can run.
  fs::path start_folder_ = fs::current_path();
};

TEST_F(HtmlExportTest, WritesPagesPicturesStyleLogoAndIndex) {
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFinished);
  ExpectFoldersPutBack();

  // The recent-changes page is expected although no article has that title.
  for (const char* title : {"СОДЕРЖАНИЕ", "ПРИМЕР", "ОБРАЗЕЦ", "ПОСЛЕДНИЕ_ИЗМЕНЕНИЯ"})
    EXPECT_TRUE(fs::is_regular_file(Page(title))) << title;
  const std::string contents = PageText("СОДЕРЖАНИЕ");
  EXPECT_NE(contents.find("<a href=\"" + std::string("ПРИМЕР"_cp) + ".html\""), std::string::npos);
  // Picture 1 links to its large file; picture 2 below is shown without being checked for a link,
  // and picture 3 has no file and must not be named at all.
  EXPECT_NE(contents.find("<a href=\"../Images/abc/a000001.jpg\" target=_BLANK><img src=\"../Images/abc/000001.jpg\""),
            std::string::npos);
  EXPECT_NE(contents.find("<img src=\"../Images/abc/000002.jpg\""), std::string::npos);
  EXPECT_EQ(contents.find("000003"), std::string::npos);
  // A path of this computer in the page would break the copy once it is moved elsewhere.
  EXPECT_EQ(contents.find(App().string()), std::string::npos);

  for (const char* picture : {"abc/000001.jpg", "abc/a000001.jpg", "abc/000002.jpg"})
    EXPECT_EQ(ReadFile(Html() / "Images" / picture), "jpg") << picture;
  // The count also proves that nothing was copied for picture 3.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(Html() / "Images"), {}), 4);  // abc + 3 files
  EXPECT_EQ(ReadFile(Html() / "style.css"), kStyleSheet);
  EXPECT_EQ(ReadFile(Html() / "kalvoro.png"), kLogo);
  EXPECT_EQ(ReadFile(Html() / "index.html"),
            "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"
            "<META http-equiv=\"refresh\" content=\"0; url=files/СОДЕРЖАНИЕ.html\"></HEAD><BODY>"
            "Если перенаправление не сработало, идите по этой "
            "<a href=\"files/СОДЕРЖАНИЕ.html\">ссылке</a>.</BODY></HTML>\r\n"_cp);

  // Three of three: the redirect counts as an article, the recent-changes page does not.
  EXPECT_EQ(progress.texts.back(), ImportedText(3, 3));
  EXPECT_EQ(result.articles_written, 3);
  EXPECT_EQ(result.message, std::string("Экспорт в HTML закончен. Смотрите папку "_cp) + Html().string() + "/");
}

TEST_F(HtmlExportTest, PagesAreTheViewersPagesWithRelativePicturesAndNoScripts) {
  RecordingProgress progress;
  Export(progress);
  // The expected page is made from the viewer's own page by the two changes an export makes, the
  // address of the pictures and the policy. The linked titles are plain, so rewriting the links
  // changes nothing here.
  std::string viewerPage = Formatter().BuildPage("СОДЕРЖАНИЕ"_cp);
  const std::string absolute = Utf8ToCp1251Lossy(ImagesFolder());
  // The search goes on from the replaced place; the new text does not contain the old folder, so
  // the loop ends.
  for (size_t at = viewerPage.find(absolute); at != std::string::npos; at = viewerPage.find(absolute, at))
    viewerPage.replace(at, absolute.size(), "../Images/");
  ASSERT_TRUE(viewerPage.starts_with("<HTML>\r\n<HEAD>\r\n"));
  // Were the policy in the viewer's page already, the comparison below could not show that the
  // export adds it.
  ASSERT_EQ(viewerPage.find(kExportedPagePolicy), std::string::npos);
  viewerPage.replace(0, std::string_view("<HTML>\r\n<HEAD>").size(),
                     "<HTML>\r\n<HEAD>" + std::string(kExportedPagePolicy));
  EXPECT_EQ(PageText("СОДЕРЖАНИЕ"), viewerPage);
}

TEST_F(HtmlExportTest, WithoutAContentsArticleTheIndexLeadsToAListOfEveryPage) {
  // The block ends the transaction's life before AddArticle() writes to the same store.
  Store& store = Data().GetStore();
  {
    WriteTransaction transaction(store);
    store.DeleteArticle(store.FindByTitle("СОДЕРЖАНИЕ"_cp)->id);
    transaction.Commit();
  }
  // A title that needs escaping in the list's text and encoding in its address.
  AddArticle({.title = "<B>&AC/DC"_cp, .text = "Текст"_cp});
  RecordingProgress progress;
  ASSERT_EQ(Export(progress).outcome, ExportOutcome::kFinished);
  EXPECT_FALSE(fs::exists(Page("СОДЕРЖАНИЕ")));
  EXPECT_EQ(ReadFile(Html() / "index.html"),
            "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"
            "<META http-equiv=\"refresh\" content=\"0; url=articles.html\"></HEAD><BODY>"
            "Если перенаправление не сработало, идите по этой "
            "<a href=\"articles.html\">ссылке</a>.</BODY></HTML>\r\n"_cp);
  const std::string list = ReadFile(Html() / "articles.html");
  EXPECT_TRUE(list.starts_with("<HTML><HEAD>" + std::string(kExportedPagePolicy))) << list;
  // The list lies in the export folder itself, so the style sheet is named without "../".
  EXPECT_NE(list.find("href=\"style.css\""), std::string::npos);
  const std::vector<std::string> titles = store.AllTitles();
  // Two articles left by the fixture and the one added.
  ASSERT_EQ(titles.size(), 3u);
  size_t previous = 0;
  for (const std::string& title : titles) {
    EXPECT_TRUE(fs::is_regular_file(TitleFilePath(Html() / "files", title))) << title;
    // The address and the visible text are encoded in different ways: the first by file name and
    // URL rules, the second as HTML.
    const size_t at = list.find("<a href=\"files/" + PageFileAddress(title) + "\">" + EscapeHtml(title) + "</a>");
    EXPECT_NE(at, std::string::npos) << title;
    // Each entry must stand after the one before it. A missing entry would pass this check, as
    // npos is the largest value, so it is tested on its own above.
    EXPECT_GT(at, previous) << "in title order: " << title;
    previous = at;
  }
  EXPECT_NE(list.find("&lt;B&gt;&amp;AC/DC"), std::string::npos);
}

TEST_F(HtmlExportTest, WorkingFolderStaysAsItIsWhileThePagesAreWritten) {
  RecordingProgress progress;
  std::vector<fs::path> seen;
  progress.onEvents = [&] { seen.push_back(fs::current_path()); };
  ASSERT_EQ(Export(progress).outcome, ExportOutcome::kFinished);
  // One event round for each of the three articles and one at the end make at least four, so the
  // folder is seen during the run and not only after it.
  ASSERT_GT(seen.size(), 3u);
  for (const fs::path& folder : seen) EXPECT_EQ(folder, start_folder_);
}

TEST_F(HtmlExportTest, RecentChangesPageAlsoGetsRelativePictures) {
  // With an article of this title the page is written in the article loop and again after it; the
  // file read here is the later one.
  AddArticle({.title = "ПОСЛЕДНИЕ_ИЗМЕНЕНИЯ"_cp, .text = "@2@"});
  RecordingProgress progress;
  Export(progress);
  EXPECT_NE(PageText("ПОСЛЕДНИЕ_ИЗМЕНЕНИЯ").find("<img src=\"../Images/abc/000002.jpg\""), std::string::npos);
}

TEST_F(HtmlExportTest, SecondExportReplacesPagesAndKeepsOtherFiles) {
  RecordingProgress first;
  Export(first);
  // Two files the export does not write and one that it does: the first two must survive, the
  // third must be replaced.
  WriteFile(Html() / "files" / "OLD.html", "old");
  WriteFile(Html() / "notes.txt", "mine");
  WriteFile(Html() / "style.css", "stale");
  Store& store = Data().GetStore();
  Article changed = *store.FindByTitle("ПРИМЕР"_cp);
  changed.text = "Новый текст"_cp;
  // Committed before the second export starts, so that export reads the new text.
  WriteTransaction transaction(store);
  store.Upsert(changed);
  transaction.Commit();

  RecordingProgress second;
  EXPECT_EQ(Export(second).outcome, ExportOutcome::kFinished);
  EXPECT_NE(PageText("ПРИМЕР").find("Новый текст"_cp), std::string::npos);
  EXPECT_EQ(ReadFile(Html() / "files" / "OLD.html"), "old");
  EXPECT_EQ(ReadFile(Html() / "notes.txt"), "mine");
  EXPECT_EQ(ReadFile(Html() / "style.css"), kStyleSheet);
}

TEST_F(HtmlExportTest, CancelStopsAfterTheCurrentPageAndWritesNothingElse) {
  RecordingProgress progress;
  // The request is raised in the first event round after a text was shown, that is, once the first
  // article has been reported.
  progress.onEvents = [&] { progress.cancel = !progress.texts.empty(); };
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kCancelled);
  EXPECT_EQ(result.articles_written, 1);
  // Only a finished or failed run sets a message.
  EXPECT_TRUE(result.message.empty());
  ExpectFoldersPutBack();
  // One page and no more: the recent-changes page is left out as well.
  EXPECT_EQ(std::distance(fs::directory_iterator(Html() / "files"), {}), 1);
  for (const char* file : {"index.html", "style.css", "kalvoro.png", "Images"})
    EXPECT_FALSE(fs::exists(Html() / file)) << file;
}

TEST_F(HtmlExportTest, FolderThatCannotBeMadeStopsBeforeWriting) {
  for (const fs::path& blocker : {fs::path("HTML"), fs::path("HTML/files")}) {
    // The first round leaves a plain file named HTML, which has to go before the second can make a
    // folder there and block "files" inside it.
    fs::remove_all(Html());
    if (blocker != "HTML") fs::create_directory(Html());
    WriteFile(App() / blocker, "a file in the way");
    RecordingProgress progress;
    const ExportResult result = Export(progress);
    EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
    EXPECT_EQ(result.message, "Не могу создать папку!"_cp);
    EXPECT_FALSE(fs::exists(Html() / "index.html"));
    // No text was shown, so the article loop had not begun.
    EXPECT_TRUE(progress.texts.empty());
    ExpectFoldersPutBack();
  }
}

TEST_F(HtmlExportTest, EveryTitleIsWrittenAndLinkedByItsFileName) {
  std::string list;
  // Each title gets an article with a recognisable text and a link in one list, so both the file
  // and the way to it can be checked.
  for (const std::string& title : HardTitles()) {
    AddArticle({.title = title, .text = std::string("Текст статьи "_cp) + title});
    list += "((" + title + ")) ";
  }
  AddArticle({.title = "СПИСОК"_cp, .text = list});
  RecordingProgress progress;
  EXPECT_EQ(Export(progress).outcome, ExportOutcome::kFinished);
  const std::string listPage = ReadFile(TitleFilePath(Html() / "files", "СПИСОК"_cp));
  for (const std::string& title : HardTitles()) {
    const fs::path page = TitleFilePath(Html() / "files", title);
    EXPECT_NE(ReadFile(page).find(std::string("Текст статьи "_cp) + title), std::string::npos) << page;
    // The expected address comes from the name of the file just read, which ties the link to a
    // page that exists.
    const std::string address = LinkAddress(Utf8ToCp1251Lossy(page.filename().string()));
    EXPECT_NE(listPage.find("<a href=\"" + address + "\" title=\""), std::string::npos) << address;
  }
  // The fixture's three articles and the list make four of the 16, which leaves 12 for
  // HardTitles().
  EXPECT_EQ(progress.texts.back(), ImportedText(16, 16));
}

TEST_F(HtmlExportTest, FileSystemRefusalIsShownWithThePath) {
  // Also creates HTML/files, which the export accepts as it is; the failure comes later, when the
  // page of this title is opened for writing.
  fs::create_directories(Page("ПРИМЕР"));
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  // rfind() from position 0 matches only at the start, so the message has to begin with the path.
  EXPECT_EQ(result.message.rfind(Utf8ToCp1251Lossy(Page("ПРИМЕР").string()) + ": ", 0), 0u);
  ExpectFoldersPutBack();
}

TEST_F(HtmlExportTest, MissingStyleSheetLeavesTheIndexUnwritten) {
  fs::remove(App() / "style.css");
  RecordingProgress progress;
  const ExportResult result = Export(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  // The pages come before the style sheet, so all three articles were counted by the time the copy
  // failed.
  EXPECT_EQ(result.articles_written, 3);
  EXPECT_NE(result.message.find("style.css"), std::string::npos);
  ExpectFoldersPutBack();
  // The logo is copied just before the style sheet; this check depends on that order.
  EXPECT_TRUE(fs::exists(Html() / "kalvoro.png"));
  EXPECT_FALSE(fs::exists(Html() / "index.html"));
}

}  // namespace
}  // namespace kalvoro
