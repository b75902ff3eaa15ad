// The exported folder opened in a real browser engine, as a reader opens it:
// from index.html, following every link, also after the folder was copied
// away from the program; and an encyclopedia of hostile titles and texts
// exported both ways, read in the browser and checked by zimcheck.
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <zim/archive.h>
#include <zim/entry.h>
#include <zim/item.h>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>

#include "store/article_fields.h"
#include "shell/export/box_watcher.h"
#include "shell/export/browser_probe.h"
#include "text/cp1251_literal.h"
#include "shell/export/html_export_window.h"
#include "export/export_fixture.h"
#include "store/store.h"
#include "text/test_titles.h"
#include "testing/test_folders.h"
#include "text/title_file_name.h"
#include "text/cp1251.h"
#include "export/archive_page.h"
#include "export/html_export.h"
#include "export/run_and_wait.h"
#include "export/zim_export.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

void SaveImage(const fs::path& path, const char* format, Qt::GlobalColor colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), format)) << path;
}

struct SiteVisit {
  QSet<QString> pages;  // file names of the pages visited
  QSet<QString> files;  // addresses of the other files linked
};

// Opens `start`, waiting on through redirections until `finalFileName` has
// loaded, and follows every link of every page reached. Each page must load
// with its links below `root`, show the style sheet and keep its title (no
// script of it runs); `checkPage` adds what a particular site must show.
SiteVisit BrowseSite(const QString& root, const QUrl& start, const QString& finalFileName,
                     const std::function<void(const PageFacts&)>& checkPage) {
  BrowserProbe browser;
  EXPECT_TRUE(browser.Load(start, finalFileName)) << start.toString().toStdString();
  std::deque<QUrl> pages{browser.Url()};
  SiteVisit visit;
  while (!pages.empty()) {
    const QUrl page = pages.front();
    pages.pop_front();
    if (visit.pages.contains(page.fileName())) continue;
    visit.pages.insert(page.fileName());
    EXPECT_TRUE(browser.Load(page)) << page.toString().toStdString();
    const PageFacts facts = browser.Facts();
    EXPECT_EQ(facts.body_color, "rgb(0, 0, 128)") << "style sheet not applied: " << page.toString().toStdString();
    EXPECT_NE(facts.title, "x") << "a script ran in " << page.toString().toStdString();
    checkPage(facts);
    for (const QString& link : facts.links) {
      QUrl target(link);
      if (target.scheme() != "file") continue;  // the encyclopedia's web site
      target.setFragment({});
      EXPECT_TRUE(target.toLocalFile().startsWith(root + "/")) << link.toStdString();
      if (target.fileName().endsWith(".html")) pages.push_back(target);
      else visit.files.insert(target.toString());
    }
  }
  for (const QString& file : visit.files) EXPECT_TRUE(browser.Load(QUrl(file))) << file.toStdString();
  return visit;
}

class ExportedSiteTest : public ExportFixture {
 protected:
  ExportedSiteTest() {
    AddArticle({.title = "СОДЕРЖАНИЕ"_cp,
                .text = "((Пример)) ((Другая статья)) ((Нет такой)) @1@ @2@ @3@ Сноска[[текст сноски]]"_cp});
    AddArticle({.title = "ПРИМЕР"_cp, .text = "Назад: ((Содержание)). @1@"_cp});
    AddArticle({.title = "ДРУГАЯ СТАТЬЯ"_cp, .text = "''курсив'' ((Пример=к примеру))"_cp});
    AddArticle({.title = "КЛИЕНТ"_cp, .text = "Клиент"_cp});
    AddArticle({.title = "ОБРАЗЕЦ"_cp, .text = "", .redirect = "1"});
    AddPicture(1, "Первый"_cp, true, true);
    AddPicture(2, "Второй"_cp, true, false);
    AddPicture(3, "Третий"_cp, false, false);
    SaveImage(ImagesFolder() + "abc/000001.jpg", "JPG", Qt::red);
    SaveImage(ImagesFolder() + "abc/a000001.jpg", "JPG", Qt::green);
    SaveImage(ImagesFolder() + "abc/000002.jpg", "JPG", Qt::blue);
    SaveImage(App() / "kalvoro.png", "PNG", Qt::yellow);
  }

  void ExportThroughWindow() {
    HtmlExportWindow form(Data(), RenderSettings{.site_address = "http://site"});
    form.show();
    BoxWatcher boxes;
    QTest::mouseClick(form.findChild<QPushButton*>("bOk"), Qt::LeftButton);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QString::fromUtf8("Экспорт в HTML закончен.")));
  }

  // Opens index.html of the folder and follows every link of every page
  // reached; returns the file names of the pages visited.
  QSet<QString> Browse(const fs::path& folder) {
    const QString root = QString::fromStdString(folder.string());
    const QString logo = QUrl::fromLocalFile(root + "/kalvoro.png").toString();
    const SiteVisit visit = BrowseSite(root, QUrl::fromLocalFile(root + "/index.html"),
                                       QString::fromUtf8("СОДЕРЖАНИЕ.html"), [&](const PageFacts& facts) {
                                         EXPECT_TRUE(facts.broken_images.isEmpty())
                                             << facts.broken_images.join(' ').toStdString();
                                         EXPECT_TRUE(facts.images.contains(logo)) << facts.images.join(' ').toStdString();
                                       });
    EXPECT_TRUE(visit.files.contains(QUrl::fromLocalFile(root + "/Images/abc/a000001.jpg").toString()));
    return visit.pages;
  }
};

TEST_F(ExportedSiteTest, EveryPageLinkStyleSheetLogoAndPictureLoadsInABrowser) {
  ExportThroughWindow();
  const QSet<QString> visited = Browse(App() / "HTML");
  for (const char* page : {"СОДЕРЖАНИЕ.html", "ПРИМЕР.html", "ДРУГАЯ СТАТЬЯ.html", "КЛИЕНТ.html"})
    EXPECT_TRUE(visited.contains(QString::fromUtf8(page))) << page;
}

TEST_F(ExportedSiteTest, CopiedFolderWorksWithoutTheProgramFolder) {
  ExportThroughWindow();
  const fs::path copy = testing::NewTestFolder("copied");
  fs::copy(App() / "HTML", copy, fs::copy_options::recursive);
  fs::remove_all(App() / "HTML");
  fs::remove_all(App() / "Images");
  fs::remove(App() / "style.css");
  fs::remove(App() / "kalvoro.png");
  EXPECT_EQ(Browse(copy).size(), 4);
}

// The same site with articles whose titles file names and addresses find
// hard, linked from the contents page beside its own links and pictures.
class HardTitlesSiteTest : public ExportedSiteTest {
 protected:
  HardTitlesSiteTest() {
    std::string links;
    for (const std::string& title : HardTitles()) {
      AddArticle({.title = title, .text = "((Содержание))"_cp});
      links += "((" + title + ")) ";
    }
    Store& store = Data().GetStore();
    Article contents = *store.FindByTitle("СОДЕРЖАНИЕ"_cp);
    contents.text += " " + links;
    WriteTransaction transaction(store);
    store.Upsert(contents);
    transaction.Commit();
  }
};

TEST_F(HardTitlesSiteTest, EveryPageIsReachedInABrowser) {
  ExportThroughWindow();
  const QSet<QString> visited = Browse(App() / "HTML");
  for (const std::string& title : HardTitles())
    EXPECT_TRUE(visited.contains(QString::fromStdString(TitleFileName(title, ".html")))) << TitleFileName(title, ".html");
}

// Ten articles titled as outside input can be at its worst, each linking to
// all the others and each with a script in its text; the ordinary one also
// shows a picture and, in code samples, names picture files no export holds.
class HostileFolderTest : public ExportFixture {
 protected:
  HostileFolderTest() {
    std::string links;
    for (const std::string& title : Titles()) links += "((" + title + ")) ";
    for (const std::string& title : Titles()) {
      std::string text = links + "<script>document.title=\"x\"</script>";
      if (title == Ordinary())
        text += "@1@\r\n<nowiki><img src=\"images/slice_0_0.png\"></nowiki>\r\n<nowiki>\r\n"
                "<img src=\"images/slice_0_1.png\">\r\n</nowiki>";
      // Stored upper case, as kalvoro-tool import stores titles.
      AddArticle({.title = UpperCase(title), .text = text});
    }
    AddPicture(1, "Рисунок"_cp, true, true);
    SaveImage(ImagesFolder() + "abc/000001.jpg", "JPG", Qt::red);
    SaveImage(ImagesFolder() + "abc/a000001.jpg", "JPG", Qt::green);
    SaveImage(App() / "kalvoro.png", "PNG", Qt::yellow);
  }

  static std::string Ordinary() { return std::string("Обычная статья"_cp); }
  static std::vector<std::string> Titles() {
    return {"../../ESCAPE", "..", ".", "A/../../B", "%2e%2e", "C:\\WIN", std::string("ЁЛКА#s1"_cp), "-rf",
            "<script>alert(1)</script>", Ordinary()};
  }

  // Every file and folder below `folder`, as paths relative to it.
  static std::set<std::string> Files(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      files.insert(fs::relative(entry.path(), folder).string());
    return files;
  }

  QString PageOf(const QString& folder, const std::string& title) {
    return folder + "/" + QString::fromStdString(TitleFileName(UpperCase(title), ".html"));
  }
};

TEST_F(HostileFolderTest, HtmlExportStaysInItsFolderAndItsPagesRunNoScript) {
  std::set<std::string> expected = Files(App());
  RecordingProgress progress;
  ASSERT_EQ(HtmlExport(Data(), RenderSettings{.site_address = "http://site"}).Run(progress).outcome,
            ExportOutcome::kFinished);
  // Nothing but the export folder, and in it nothing but its own files.
  for (const char* file : {"HTML", "HTML/index.html", "HTML/articles.html", "HTML/style.css", "HTML/kalvoro.png",
                           "HTML/Images", "HTML/Images/abc", "HTML/Images/abc/000001.jpg",
                           "HTML/Images/abc/a000001.jpg", "HTML/files"})
    expected.insert(file);
  for (const std::string& title : Titles()) expected.insert("HTML/files/" + TitleFileName(UpperCase(title), ".html"));
  expected.insert("HTML/files/" + TitleFileName("ПОСЛЕДНИЕ_ИЗМЕНЕНИЯ"_cp, ".html"));
  EXPECT_EQ(Files(App()), expected);

  const QString root = QString::fromStdString((App() / "HTML").string());
  const QString picture = QUrl::fromLocalFile(root + "/Images/abc/000001.jpg").toString();
  bool pictureShown = false;
  const SiteVisit visit = BrowseSite(root, QUrl::fromLocalFile(root + "/index.html"), "articles.html",
                                     [&](const PageFacts& facts) {
                                       if (facts.images.contains(picture) && !facts.broken_images.contains(picture))
                                         pictureShown = true;
                                     });
  EXPECT_TRUE(pictureShown);
  for (const std::string& title : Titles())
    EXPECT_TRUE(visit.pages.contains(QUrl::fromLocalFile(PageOf(root + "/files", title)).fileName())) << title;
}

TEST_F(HostileFolderTest, ZimExportHoldsEveryArticlePassesZimcheckAndItsPagesRunNoScript) {
  const fs::path archivePath = App() / "kalvoro.zim";
  RecordingProgress progress;
  const ExportResult result = ZimExport(Data(), RenderSettings{.site_address = "http://site"}, archivePath).Run(progress);
  ASSERT_EQ(result.outcome, ExportOutcome::kFinished) << Cp1251ToUtf8(result.message);
  EXPECT_EQ(result.articles_written, 10);
  EXPECT_EQ(result.message, std::string("Экспорт в формат ZIM закончен. Файл "_cp) + archivePath.string());

  const zim::Archive archive(archivePath.string());
  for (const std::string& title : Titles())
    EXPECT_EQ(archive.getEntryByPath(ArticlePath(UpperCase(title))).getTitle(), Cp1251ToUtf8(UpperCase(title)));
  if (fs::exists("/usr/bin/zimcheck")) {
    const std::optional<ProcessResult> check = RunAndWait("/usr/bin/", {"zimcheck", "-A", archivePath.string()});
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->succeeded) << check->output;
    EXPECT_NE(check->output.find("Overall Test Status: Pass"), std::string::npos) << check->output;
  }

  // The entries as files, for the browser.
  const fs::path folder = App() / "unpacked";
  for (const zim::Entry& entry : archive.iterByPath()) {
    const fs::path file = folder / entry.getPath();
    fs::create_directories(file.parent_path());
    WriteFile(file, std::string(entry.getItem(true).getData()));
  }
  const QString root = QString::fromStdString(folder.string());
  const QString ordinary = PageOf(root, Ordinary());
  const SiteVisit visit =
      BrowseSite(root, QUrl::fromLocalFile(ordinary), QUrl::fromLocalFile(ordinary).fileName(), [](const PageFacts&) {});
  for (const std::string& title : Titles()) {
    // Links write Ё as Е: only the title search reaches that article.
    if (title.starts_with("Ё"_cp)) continue;
    EXPECT_TRUE(visit.pages.contains(QUrl::fromLocalFile(PageOf(root, title)).fileName())) << title;
  }
  BrowserProbe browser;
  ASSERT_TRUE(browser.Load(QUrl::fromLocalFile(PageOf(root, std::string("ЁЛКА#s1"_cp)))));
  EXPECT_EQ(browser.Facts().title, QString::fromUtf8("ЁЛКА#S1"));
}

}  // namespace
}  // namespace kalvoro
