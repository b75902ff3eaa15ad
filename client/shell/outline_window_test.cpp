// "Содержание статьи" beside the word list and the history, over the real
// article view.
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <sstream>

#include "shell/article_view.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/outline_panel.h"
#include "shell/qt_text.h"
#include "shell/shell_test_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;

const std::string kSections = std::string("РАЗДЕЛЫ"_cp);
// Its last two sections are short: together they fit in the window.
const std::string kShortEnd = std::string("КРАТКИЙ КОНЕЦ"_cp);

std::string Lines(int from, int to) {
  std::string text;
  for (int line = from; line <= to; ++line) text += std::string("Строка "_cp) + std::to_string(line) + ".\n";
  return text;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class OutlineWindowTest : public ShellWindowTest {
 protected:
  std::vector<TestArticle> FolderArticles() const override {
    std::vector<TestArticle> articles = Articles();
    articles.push_back({kSections, Lines(1, 20) + std::string("==Первый раздел==\n"_cp) + Lines(21, 60) +
                                       std::string("===Подраздел===\n"_cp) + Lines(61, 100) +
                                       std::string("==Второй раздел==\n"_cp) + Lines(101, 140) +
                                       std::string("==Третий раздел==\n"_cp) + Lines(141, 200)});
    articles.push_back({kShortEnd, Lines(1, 100) + std::string("==Письменность==\n"_cp) + Lines(101, 102) +
                                       std::string("==Природа у стен обители==\n"_cp) + Lines(103, 104)});
    return articles;
  }

  OutlinePanel* Outline() const { return window_->Outline(); }

  // Opens the article and waits until the outline lists its headings.
  void OpenListed(const std::string& title) {
    ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(title); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Texts().value(0) == ToQ(title); }, 10000));
  }

  QStringList Texts() const {
    QStringList texts;
    for (const QTreeWidgetItem* entry : Outline()->Entries()) texts << entry->text(0);
    return texts;
  }

  // The heading's distance from the top of the view, CSS pixels.
  double HeadingTop(int index) {
    double top = -1;
    bool done = false;
    window_->Viewer()->RunProgramScript(
        QString("document.querySelectorAll('h1,h2,h3,h4,h5,h6')[%1].getBoundingClientRect().top").arg(index),
        window_.get(), [&](const QVariant& result) {
          top = result.toDouble();
          done = true;
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    return top;
  }

  bool WaitMarked(int index) {
    return QTest::qWaitFor([&] { return Outline()->currentItem() == Outline()->Entries().value(index); }, 10000);
  }
};

TEST_F(OutlineWindowTest, ListsTheHeadingsWithTheirLevels) {
  StartWindow();
  QTabWidget* tabs = window_->ListPages();
  EXPECT_EQ(tabs->tabText(tabs->indexOf(Outline())), ToQ("Содержание статьи"_cp));
  OpenListed(kSections);
  EXPECT_EQ(Texts(), QStringList({ToQ(kSections), ToQ("Первый раздел"_cp), ToQ("Подраздел"_cp), ToQ("Второй раздел"_cp),
                                  ToQ("Третий раздел"_cp)}));
  const QList<QTreeWidgetItem*>& entries = Outline()->Entries();
  EXPECT_EQ(entries[0]->parent(), nullptr);  // the title
  EXPECT_EQ(entries[1]->parent(), entries[0]);
  EXPECT_EQ(entries[2]->parent(), entries[1]);
  EXPECT_EQ(entries[3]->parent(), entries[0]);
  EXPECT_EQ(entries[4]->parent(), entries[0]);

  // Another article, another list.
  OpenListed(std::string("БЕТА"_cp));
  EXPECT_EQ(Texts(), QStringList({ToQ("БЕТА"_cp)}));
}

TEST_F(OutlineWindowTest, AClickScrollsToTheHeadingAndScrollingMarksTheSection) {
  StartWindow();
  OpenListed(kSections);
  const std::string page = FileBytes(folder_ + "Cache/" + Cp1251ToUtf8(kSections) + ".html");
  EXPECT_TRUE(WaitMarked(0));

  window_->ListPages()->setCurrentWidget(Outline());
  QTreeWidgetItem* second = Outline()->Entries()[3];
  const QRect place = Outline()->visualItemRect(second);
  QTest::mouseClick(Outline()->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Viewer()->ScrollOffset() > 0; }, 10000));
  EXPECT_NEAR(HeadingTop(3), 0, 1);
  EXPECT_TRUE(WaitMarked(3));

  // The reader scrolls on into the next section, then back into the first.
  window_->Viewer()->RunProgramScript("document.querySelectorAll('h3')[2].scrollIntoView(); window.scrollBy(0, 30)");
  EXPECT_TRUE(WaitMarked(4));
  window_->Viewer()->RunProgramScript("document.querySelector('h4').scrollIntoView(); window.scrollBy(0, -30)");
  EXPECT_TRUE(WaitMarked(1));

  // The page file is exactly as the renderer wrote it.
  EXPECT_EQ(FileBytes(folder_ + "Cache/" + Cp1251ToUtf8(kSections) + ".html"), page);
}

// A heading near the end cannot reach the top of the window: the page stops
// at its end with the next heading in the window too, and the clicked entry
// stays marked until the reader moves the page.
TEST_F(OutlineWindowTest, AClickedHeadingNearTheEndStaysMarked) {
  StartWindow();
  OpenListed(kShortEnd);
  ASSERT_TRUE(WaitMarked(0));
  window_->ListPages()->setCurrentWidget(Outline());
  QTreeWidgetItem* writing = Outline()->Entries()[1];
  ASSERT_EQ(writing->text(0), ToQ("Письменность"_cp));
  QSignalSpy marked(Outline(), &OutlinePanel::SectionMarked);
  QTest::mouseClick(Outline()->viewport(), Qt::LeftButton, {}, Outline()->visualItemRect(writing).center());
  ASSERT_TRUE(marked.wait(10000));  // looked up once the page has scrolled
  EXPECT_GT(HeadingTop(1), 0);      // the page could not bring it to the top
  EXPECT_EQ(Outline()->currentItem(), writing);

  window_->Viewer()->RunProgramScript("window.scrollTo(0, 0)");
  EXPECT_TRUE(WaitMarked(0));
}

}  // namespace
}  // namespace kalvoro
