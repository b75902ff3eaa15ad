// The exported folder opened in a real browser engine, as a reader opens it:
// from index.html, following every link, also after the folder was copied
// away from the program.
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <deque>
#include <filesystem>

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

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

void SaveImage(const fs::path& path, const char* format, Qt::GlobalColor colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), format)) << path;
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
    BrowserProbe browser;
    const QString contents = QString::fromUtf8("СОДЕРЖАНИЕ.html");
    EXPECT_TRUE(browser.Load(QUrl::fromLocalFile(root + "/index.html"), contents));
    std::deque<QUrl> pages{browser.Url()};
    QSet<QString> visited;
    QSet<QString> filesChecked;
    while (!pages.empty()) {
      const QUrl page = pages.front();
      pages.pop_front();
      if (visited.contains(page.fileName())) continue;
      visited.insert(page.fileName());
      EXPECT_TRUE(browser.Load(page)) << page.toString().toStdString();
      const PageFacts facts = browser.Facts();
      EXPECT_EQ(facts.body_color, "rgb(0, 0, 128)") << "style sheet not applied: " << page.toString().toStdString();
      EXPECT_TRUE(facts.broken_images.isEmpty()) << facts.broken_images.join(' ').toStdString();
      EXPECT_TRUE(facts.images.contains(QUrl::fromLocalFile(root + "/kalvoro.png").toString()))
          << facts.images.join(' ').toStdString();
      for (const QString& link : facts.links) {
        QUrl target(link);
        if (target.scheme() != "file") continue;  // the encyclopedia's web site
        target.setFragment({});
        EXPECT_TRUE(target.toLocalFile().startsWith(root + "/")) << link.toStdString();
        if (target.fileName().endsWith(".html")) pages.push_back(target);
        else filesChecked.insert(target.toString());
      }
    }
    for (const QString& file : filesChecked) EXPECT_TRUE(browser.Load(QUrl(file))) << file.toStdString();
    EXPECT_TRUE(filesChecked.contains(QUrl::fromLocalFile(root + "/Images/abc/a000001.jpg").toString()));
    return visited;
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

}  // namespace
}  // namespace kalvoro
