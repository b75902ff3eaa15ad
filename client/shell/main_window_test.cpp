// The main window over a real database, with the real article view.
#include "shell/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "shell/find_dialog.h"
#include "shell/first_page.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/shell_test_fixture.h"
#include "store/damaged_folder.h"
#include "store/store.h"
#include "shell/word_list_model.h"
#include "shell/word_list_view.h"

namespace kalvoro {
namespace {

using namespace literals;
using List = std::deque<std::string>;

std::string Cp(std::string_view text) { return std::string(text); }

// Turns the doubled "&" of a menu caption back into one, so that the result compares with plain
// titles.
std::vector<std::string> Captions(QMenu* menu) {
  std::vector<std::string> captions;
  for (QAction* action : menu->actions()) captions.push_back(FromQ(action->text().replace("&&", "&")));
  return captions;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps "\r\n" as stored, which the style sheet test relies on. A file that cannot
  // be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Types letters of any alphabet as key presses carrying their text.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar letter : text) {
    // The key code is the capital letter's code point, while the text keeps the letter as typed,
    // so "б" arrives with the code of "Б" and the text "б".
    QKeyEvent press(QEvent::KeyPress, letter.toUpper().unicode(), Qt::NoModifier, QString(letter));
    QApplication::sendEvent(widget, &press);
  }
}

class MainWindowTest : public ShellWindowTest {
 protected:
  // The base fixture is set up first, and the window is then started over what it prepared.
  void SetUp() override {
    ShellWindowTest::SetUp();
    StartWindow();
  }
  // Returns once the page has loaded, so the checks after it see the new page. A failed ASSERT
  // here leaves only this helper: the test is marked as failed but goes on running.
  void Open(std::string_view title) {
    ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(std::string(title)); }));
  }
  const NavigationHistory& Nav() const { return window_->Navigation(); }
};

TEST_F(MainWindowTest, StartsOnTheStartPage) {
  EXPECT_EQ(window_->windowTitle(), ToQ("Энциклопедия \"Kalvoro\" 1.2"_cp));
  EXPECT_EQ(ShownPage(), ToQ("СОДЕРЖАНИЕ.html"_cp));
  EXPECT_EQ(window_->CurrentTitle(), Cp("СОДЕРЖАНИЕ"_cp));
  // The start page is in the history at once but has nothing behind or ahead of it, which is why
  // both navigation commands are disabled.
  EXPECT_EQ(Nav().History(), List{Cp("СОДЕРЖАНИЕ"_cp)});
  EXPECT_FALSE(window_->Commands().back->isEnabled());
  EXPECT_FALSE(window_->Commands().forward->isEnabled());
  EXPECT_TRUE(std::filesystem::exists(folder_ + "Cache/СОДЕРЖАНИЕ.html"));
  EXPECT_TRUE(window_->MarkupView()->toPlainText().startsWith(ToQ("Начало."_cp)));
  EXPECT_EQ(window_->ListPages()->currentIndex(), 0);
  EXPECT_TRUE(window_->Viewer()->isVisible());
  EXPECT_FALSE(window_->MarkupView()->isVisible());
  EXPECT_FALSE(window_->StatusProgress()->isVisible());
}

TEST_F(MainWindowTest, WordListHoldsMainArticlesAndOpensWithEnter) {
  WordListModel* model = window_->WordList();
  std::vector<std::string> titles;
  for (int row = 0; row < model->rowCount(); ++row) titles.push_back(model->Title(row));
  EXPECT_EQ(titles, (std::vector<std::string>{Cp("АЛЬФА"_cp), Cp("БЕТА"_cp), Cp("ГАММА"_cp), Cp("ДЕЛЬТА"_cp),
                                              Cp("СОДЕРЖАНИЕ"_cp)}));
  WordListView* grid = window_->TitleList();
  grid->setFocus();
  // Lower-case letters must find the upper-case title: "бе" moves the list to "БЕТА", the second
  // row. Typing only selects, and the Enter below does the opening.
  TypeText(grid, ToQ("бе"_cp));
  EXPECT_EQ(grid->CurrentTitle(), Cp("БЕТА"_cp));
  ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(grid, Qt::Key_Return); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("БЕТА"_cp));
  EXPECT_EQ(ShownPage(), ToQ("БЕТА.html"_cp));
  EXPECT_EQ(Nav().Back(), List{Cp("СОДЕРЖАНИЕ"_cp)});
  EXPECT_EQ(Nav().History(), (List{Cp("БЕТА"_cp), Cp("СОДЕРЖАНИЕ"_cp)}));
  EXPECT_TRUE(window_->Commands().back->isEnabled());
}

TEST_F(MainWindowTest, DoubleClickOnWordListOpensTheRow) {
  WordListView* grid = window_->TitleList();
  // Row 2 is "ГАММА" in the order by title: "АЛЬФА" 0, "БЕТА" 1, "ГАММА" 2.
  const QRect cell = grid->visualRect(window_->WordList()->index(2, 0));
  ASSERT_TRUE(WaitLoad([&] {
    // A real double click reaches a widget as a press and a release before the double-click event,
    // so the test sends the same sequence.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("ГАММА"_cp));
}

// The second tab changes the order, not the set of rows: the count stays at five, "ГАММА" comes
// first, and the current row is the top one. Going back to the first tab restores the order by
// title.
TEST_F(MainWindowTest, OrderByTimeShowsNewestFirst) {
  window_->ListTabs()->setCurrentIndex(1);
  EXPECT_EQ(window_->WordList()->rowCount(), 5);
  EXPECT_EQ(window_->WordList()->Title(0), Cp("ГАММА"_cp));
  EXPECT_EQ(window_->TitleList()->currentIndex().row(), 0);
  window_->ListTabs()->setCurrentIndex(0);
  EXPECT_EQ(window_->WordList()->Title(0), Cp("АЛЬФА"_cp));
}

TEST_F(MainWindowTest, RedirectRowsTakeTheirOwnColour) {
  // The stored colours keep red in the lowest byte, the reverse of the usual RRGGBB, so 0x0000FF
  // is red and 0xFF0000 is blue. They are written after the window has started, so the model must
  // take up the new values without being rebuilt.
  store_->WriteValue("LinkColor", std::to_string(0x0000FF));      // red
  store_->WriteValue("RedirectColor", std::to_string(0xFF0000));  // blue
  WordListModel* model = window_->WordList();
  EXPECT_EQ(model->data(model->index(3, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));  // ДЕЛЬТА
  EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST_F(MainWindowTest, ArticleLinkOpensTheArticleAndEmptiesForward) {
  Open("АЛЬФА"_cp);
  Open("БЕТА"_cp);
  // Going back first puts "БЕТА" on the forward list. Without an entry there, the later check that
  // a link empties the list would prove nothing.
  window_->GoBack(Cp("АЛЬФА"_cp));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPage() == ToQ("АЛЬФА.html"_cp); }, 10000));
  ASSERT_EQ(Nav().Next(), List{Cp("БЕТА"_cp)});
  ASSERT_TRUE(WaitLoad([&] { ClickLink(ToQ("ссылка на бету"_cp)); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("БЕТА"_cp));
  EXPECT_TRUE(Nav().Next().empty());
  EXPECT_FALSE(window_->Commands().forward->isEnabled());
}

TEST_F(MainWindowTest, VerseLinkOpensTheChapterAtTheVerse) {
  Open("АЛЬФА"_cp);
  ASSERT_TRUE(WaitLoad([&] { ClickLink(ToQ("третий стих"_cp)); }));
  // The anchor appears only in the page's address. The current title and the history hold the bare
  // "ГАММА", so a verse link counts as an ordinary opening of the article.
  EXPECT_EQ(ShownPage(), ToQ("ГАММА.html#s3"_cp));
  EXPECT_EQ(window_->CurrentTitle(), Cp("ГАММА"_cp));
  EXPECT_EQ(Nav().History().front(), Cp("ГАММА"_cp));
  EXPECT_EQ(Nav().Back().front(), Cp("АЛЬФА"_cp));
}

TEST_F(MainWindowTest, FootnoteLinkOnlyScrollsTheShownPage) {
  Open("АЛЬФА"_cp);
  // Copies taken before the click: a link within the page must leave both lists exactly as they
  // were.
  const List back = Nav().Back();
  const List history = Nav().History();
  ClickLink("[1]");
  // Polls the address for the anchor, because the click moves within the loaded page and opens no
  // new one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPage() == ToQ("АЛЬФА.html#a1"_cp); }, 10000));
  EXPECT_EQ(window_->CurrentTitle(), Cp("АЛЬФА"_cp));
  EXPECT_EQ(Nav().Back(), back);
  EXPECT_EQ(Nav().History(), history);
}

TEST_F(MainWindowTest, HoveredLinkShowsItsTitleInTheStatusLine) {
  window_->ShowLinkTarget(ToQ("АЛЬФА.html#s2"_cp));
  EXPECT_EQ(window_->StatusText()->text(), ToQ("АЛЬФА"_cp));
  // An empty target, as when the pointer leaves a link, clears the status line.
  window_->ShowLinkTarget({});
  EXPECT_TRUE(window_->StatusText()->text().isEmpty());
}

// A footnote mark points into the shown page: the status line shows the
// link's own address, not the article's title; an article link shows its title.
TEST_F(MainWindowTest, HoveredFootnoteMarkShowsItsOwnAddress) {
  Open("АЛЬФА"_cp);
  EXPECT_TRUE(HoverLinkUntil("[1]", [&] { return window_->StatusText()->text() == "#a1"; }))
      << window_->StatusText()->text().toStdString();
  EXPECT_TRUE(HoverLinkUntil(ToQ("третий стих"_cp), [&] { return window_->StatusText()->text() == ToQ("ГАММА"_cp); }))
      << window_->StatusText()->text().toStdString();
}

// At the default width no tab of the list panel scrolls out of sight.
TEST_F(MainWindowTest, ListTabCaptionsFitTheDefaultWidth) {
  const QTabBar* tabs = window_->ListPages()->tabBar();
  EXPECT_LE(tabs->sizeHint().width(), tabs->width());
}

TEST_F(MainWindowTest, HomeAndEndGoToTheFirstAndTheLastTitle) {
  WordListView* grid = window_->TitleList();
  grid->setFocus();
  // Starts from a middle row, so that End and Home both have to move the selection.
  grid->setCurrentIndex(window_->WordList()->index(2, 0));
  QTest::keyClick(grid, Qt::Key_End);
  EXPECT_EQ(grid->CurrentTitle(), Cp("СОДЕРЖАНИЕ"_cp));
  QTest::keyClick(grid, Qt::Key_Home);
  EXPECT_EQ(grid->CurrentTitle(), Cp("АЛЬФА"_cp));
}

TEST_F(MainWindowTest, BackAndForwardMoveAlongTheLists) {
  Open("АЛЬФА"_cp);
  Open("БЕТА"_cp);
  Open("ГАММА"_cp);
  // The back menu lists the nearest page first: "БЕТА", "АЛЬФА", "СОДЕРЖАНИЕ". Entry 1 is
  // therefore two steps back.
  EXPECT_EQ(Captions(window_->BackMenu()), (std::vector<std::string>{Cp("БЕТА"_cp), Cp("АЛЬФА"_cp), Cp("СОДЕРЖАНИЕ"_cp)}));
  // Back to АЛЬФА through the drop-down entry.
  ASSERT_TRUE(WaitLoad([&] { window_->BackMenu()->actions().at(1)->trigger(); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("АЛЬФА"_cp));
  EXPECT_EQ(Nav().Back(), List{Cp("СОДЕРЖАНИЕ"_cp)});
  // The jump back passed "БЕТА" and left "ГАММА", and both now lie ahead, again nearest first.
  // Entry 1 of the forward menu is "ГАММА", and going there puts "БЕТА" and "АЛЬФА" back on the
  // other list.
  EXPECT_EQ(Nav().Next(), (List{Cp("БЕТА"_cp), Cp("ГАММА"_cp)}));
  EXPECT_EQ(Captions(window_->NextMenu()), (std::vector<std::string>{Cp("БЕТА"_cp), Cp("ГАММА"_cp)}));
  // Forward to ГАММА.
  ASSERT_TRUE(WaitLoad([&] { window_->NextMenu()->actions().at(1)->trigger(); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("ГАММА"_cp));
  EXPECT_EQ(Nav().Back(), (List{Cp("БЕТА"_cp), Cp("АЛЬФА"_cp), Cp("СОДЕРЖАНИЕ"_cp)}));
  EXPECT_TRUE(Nav().Next().empty());
  EXPECT_FALSE(window_->Commands().forward->isEnabled());
}

TEST_F(MainWindowTest, HistoryEntryOpensWithEnter) {
  Open("АЛЬФА"_cp);
  Open("БЕТА"_cp);
  window_->ListPages()->setCurrentIndex(1);
  QListWidget* history = window_->HistoryList();
  // Three entries, the newest first: "БЕТА", "АЛЬФА" and the start page. Row 1 is "АЛЬФА", and
  // opening it brings that title to the top.
  ASSERT_EQ(history->count(), 3);
  EXPECT_EQ(history->item(0)->text(), ToQ("БЕТА"_cp));
  history->setFocus();
  history->setCurrentRow(1);
  ASSERT_TRUE(WaitLoad([&] { QTest::keyClick(history, Qt::Key_Return); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("АЛЬФА"_cp));
  EXPECT_EQ(history->item(0)->text(), ToQ("АЛЬФА"_cp));
}

TEST_F(MainWindowTest, StartPageIsMadeAnewOtherPagesComeFromTheCache) {
  Open("АЛЬФА"_cp);
  const std::string page = folder_ + "Cache/АЛЬФА.html";
  // Both cached files are overwritten with marker text, so the file's content tells afterwards
  // whether the page was made again or taken from the cache.
  std::ofstream(page, std::ios::binary) << "<html><body>cached copy</body></html>";
  std::ofstream(folder_ + "Cache/СОДЕРЖАНИЕ.html", std::ios::binary) << "stale";
  // Another article is opened in between, so that "АЛЬФА" is really reopened and has to choose
  // between its cached file and a new one.
  Open("БЕТА"_cp);
  Open("АЛЬФА"_cp);
  EXPECT_EQ(ReadFile(page), "<html><body>cached copy</body></html>");
  ASSERT_TRUE(WaitLoad([&] { window_->GoHome(); }));
  EXPECT_NE(ReadFile(folder_ + "Cache/СОДЕРЖАНИЕ.html"), "stale");
  // Refresh makes the shown page anew.
  Open("АЛЬФА"_cp);
  // RefreshArticle rebuilds the page through FollowStore whatever the fetch gives, so this check
  // does not depend on a server's answer.
  ASSERT_TRUE(WaitLoad([&] { window_->Commands().refresh->trigger(); }));
  EXPECT_NE(ReadFile(page), "<html><body>cached copy</body></html>");
}

TEST_F(MainWindowTest, BookmarksAddListDeleteAndAskForMissingArticle) {
  Open("БЕТА"_cp);
  QTest::keyClick(window_.get(), Qt::Key_D, Qt::ControlModifier);  // hidden or not, Ctrl+D adds
  Open("АЛЬФА"_cp);
  window_->Commands().add_bookmark->trigger();
  // The same article is added a second time on purpose: the menu must still hold one entry for it,
  // two in all.
  window_->Commands().add_bookmark->trigger();
  // The menu is filled by a direct call instead of being opened. With the current page bookmarked,
  // the call hides the add action and shows the delete action.
  window_->FillBookmarksMenu();
  EXPECT_FALSE(window_->AddBookmarkAction()->isVisible());
  EXPECT_TRUE(window_->DeleteBookmarkAction()->isVisible());
  const auto actions = window_->BookmarksMenu()->actions();
  // The bookmarks are the actions after the BookmarksStart marker. The fixed commands stand before
  // it, so positions are counted from there.
  const auto entries = actions.mid(actions.indexOf(window_->BookmarksStart()) + 1);
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), ToQ("АЛЬФА"_cp));
  EXPECT_EQ(entries[1]->text(), ToQ("БЕТА"_cp));
  ASSERT_TRUE(WaitLoad([&] { entries[1]->trigger(); }));
  EXPECT_EQ(window_->CurrentTitle(), Cp("БЕТА"_cp));

  // The answer is prepared before the command that brings up the question, so that it is there
  // when the box appears.
  MessageBoxAnswer yes(QMessageBox::Yes);
  window_->Commands().delete_bookmark->trigger();
  ASSERT_TRUE(yes.Wait());
  EXPECT_EQ(yes.Text(), ToQ("Удалить закладку на открытую страницу?"_cp));
  EXPECT_EQ(window_->Bookmarks().Titles(), std::vector<std::string>{Cp("АЛЬФА"_cp)});
  window_->FillBookmarksMenu();
  EXPECT_TRUE(window_->AddBookmarkAction()->isVisible());
  EXPECT_FALSE(window_->DeleteBookmarkAction()->isVisible());

  // A bookmark whose article is gone asks; No keeps it, Yes removes it.
  MessageBoxAnswer no(QMessageBox::No);
  window_->OpenBookmark(Cp("ОМЕГА"_cp));
  ASSERT_TRUE(no.Wait());
  EXPECT_EQ(no.Text(), ToQ("К сожалению, страница по закладке \"ОМЕГА\" не найдена. Удалить закладку?"_cp));
}

TEST_F(MainWindowTest, MissingBookmarkAnsweredYesIsRemoved) {
  Open("БЕТА"_cp);
  window_->AddCurrentBookmark();
  {
    // Deletes the article straight from the store and commits before the bookmark is opened. The
    // page file made by the first opening stays in the cache, so the bookmark has to be checked
    // against the store, not against the file.
    Store& store = data_->GetStore();
    WriteTransaction transaction(store);
    store.DeleteArticle(*store.IdOfTitle("БЕТА"_cp));
    transaction.Commit();
  }
  MessageBoxAnswer yes(QMessageBox::Yes);
  window_->OpenBookmark(Cp("БЕТА"_cp));
  ASSERT_TRUE(yes.Wait());
  EXPECT_TRUE(window_->Bookmarks().Titles().empty());
}

TEST_F(MainWindowTest, FontStepRewritesStyleSheetAndKeepsThePage) {
  Open("АЛЬФА"_cp);
  // Each step loads the page again, so each is waited for. One step up gives 14, and the two steps
  // down further on give 12, so the size starts at 13.
  ASSERT_TRUE(WaitLoad([&] { window_->Commands().font_plus->trigger(); }));
  EXPECT_EQ(store_->ReadValue("FontSize"), "14");
  const std::string css = ReadFile(folder_ + "style.css");
  EXPECT_NE(css.find("font-size: 14px;\r\n"), std::string::npos);
  // A leftover placeholder would mean that the template was copied without the size filled in.
  EXPECT_EQ(css.find("%BASESIZE%"), std::string::npos);
  EXPECT_EQ(ShownPage(), ToQ("АЛЬФА.html"_cp));
  ASSERT_TRUE(WaitLoad([&] { window_->Commands().font_minus->trigger(); }));
  ASSERT_TRUE(WaitLoad([&] { window_->Commands().font_minus->trigger(); }));
  EXPECT_EQ(store_->ReadValue("FontSize"), "12");
}

TEST_F(MainWindowTest, FindWithoutMatchSaysSo) {
  window_->Commands().find->trigger();
  EXPECT_TRUE(window_->FindDialogWindow()->isVisible());
  // A text that the start page does not contain, so the search must end with the message and leave
  // the dialog open for another try.
  window_->FindDialogWindow()->TextEdit()->setText(ToQ("несуществующее"_cp));
  MessageBoxAnswer ok(QMessageBox::Ok);
  window_->FindInPage();
  ASSERT_TRUE(ok.Wait());
  EXPECT_EQ(ok.Text(), ToQ("Не найдено вхождений \"несуществующее\""_cp));
  EXPECT_TRUE(window_->FindDialogWindow()->isVisible());
}

TEST_F(MainWindowTest, CopyIsOfferedOnlyWithASelection) {
  EXPECT_FALSE(window_->Commands().copy->isEnabled());
  SelectAll();
  // The web engine reports a changed selection some time after the call, so the state is polled
  // rather than checked at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Commands().copy->isEnabled(); }, 5000));
  // Emptied first, so that text left from an earlier copy cannot pass the check below.
  QApplication::clipboard()->clear();
  window_->Commands().copy->trigger();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::clipboard()->text().contains(ToQ("Начало."_cp)); }, 5000));
  Open("БЕТА"_cp);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->Commands().copy->isEnabled(); }, 5000));
}

TEST_F(MainWindowTest, MarkupTabShowsTheWikiTextOfTheShownArticle) {
  window_->ViewModeTabs()->setCurrentIndex(1);
  EXPECT_FALSE(window_->Viewer()->isVisible());
  EXPECT_TRUE(window_->MarkupView()->isVisible());
  // Opened while the page view is hidden: the page must load all the same and be the one shown
  // when the first tab comes back.
  Open("БЕТА"_cp);
  // One of the two line breaks is the stored text's own. The other, with the space after it, is
  // added by FillMemoWiki, which also turns "\r\n" into "\n".
  EXPECT_EQ(window_->MarkupView()->toPlainText(), ToQ("Статья бета про ((Альфа=альфу)).\n\n "_cp));
  window_->ViewModeTabs()->setCurrentIndex(0);
  EXPECT_TRUE(window_->Viewer()->isVisible());
  EXPECT_FALSE(window_->MarkupView()->isVisible());
  EXPECT_EQ(ShownPage(), ToQ("БЕТА.html"_cp));
  Open("ОМЕГА"_cp);  // not in the store: the renderer's page, a blank markup
  EXPECT_EQ(window_->MarkupView()->toPlainText(), " ");
}

TEST_F(MainWindowTest, PageScriptsDoNotRun) {
  Open("АЛЬФА"_cp);
  // The title is something a running script could rewrite, so its staying as it was is taken as
  // the sign that none ran.
  EXPECT_EQ(window_->Viewer()->title(), "Kalvoro");
}

TEST_F(MainWindowTest, PagesReachNoRemoteAddress) {
  QTcpServer server;
  // No port is given, so the system picks a free one, and the page's addresses are built from it.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const std::string address = "http://127.0.0.1:" + std::to_string(server.serverPort());
  const std::string path = folder_ + "Cache/remote.html";
  // Tries three ways a page can fetch something by itself: a style sheet, an image and a frame.
  std::ofstream(path, std::ios::binary) << "<html><head><link rel=stylesheet href=\"" << address
                                        << "/s.css\"></head><body><img src=\"" << address
                                        << "/p.png\"><iframe src=\"" << address << "/f.html\"></iframe></body></html>";
  ASSERT_TRUE(WaitLoad([&] { window_->Viewer()->ShowPageFile(QString::fromStdString(path), {}); }));
  // False means that a full second passed without a connection. The page has already finished
  // loading by then, so the test takes at least that second when it passes.
  EXPECT_FALSE(server.waitForNewConnection(1000));
}

TEST_F(MainWindowTest, UnwritablePageFileLeavesEverythingAsItWas) {
  Open("АЛЬФА"_cp);
  const List back = Nav().Back();
  // A file in place of the cache folder: no page file can be written.
  std::filesystem::remove_all(folder_ + "Cache");
  std::ofstream(folder_ + "Cache") << "in the way";
  MessageBoxAnswer ok(QMessageBox::Ok);
  // Goes through OpenLink because it opens articles inside Run, which turns the failure into a
  // message box. The write fails before nav_.Opened is reached, so the title and the back list
  // stay the same.
  window_->OpenLink(ToQ("БЕТА.html"_cp));
  ASSERT_TRUE(ok.Wait());
  EXPECT_EQ(window_->CurrentTitle(), Cp("АЛЬФА"_cp));
  EXPECT_EQ(Nav().Back(), back);
}

}  // namespace
}  // namespace kalvoro

namespace kalvoro {
namespace {

// A full cache disk: the start page, made anew each time it opens, cannot be
// written. The box says which file and why, the page written before stays
// whole, and with room again the page is made.
TEST_F(MainWindowTest, FullCacheDiskIsExplainedAndThePageIsMadeWithRoomAgain) {
  const std::filesystem::path startPage = PageFilePath(data_->CacheFolder(), StartPageTitle);
  const std::string before = testing::FileBytes(startPage);
  // An empty page here would make the later comparison of the bytes meaningless.
  ASSERT_FALSE(before.empty());
  testing::SmallDisk disk(std::filesystem::path(data_->CacheFolder()).parent_path(), 1 << 20, true);
  // Mounting needs rights that many machines do not give to tests, so the test is skipped there
  // instead of failing.
  if (!disk.Mounted()) GTEST_SKIP() << "no permission to mount a small file system";
  disk.Fill();
  MessageBoxAnswer ok(QMessageBox::Ok);
  window_->GoHome();
  ASSERT_TRUE(ok.Wait());
  // Takes out the zero-width space and the word joiner, invisible characters that would otherwise
  // break the comparison with plain text.
  const QString text = QString(ok.Text()).remove(QChar(0x200B)).remove(QChar(0x2060));
  EXPECT_TRUE(text.startsWith(ToQ("Не могу записать страницу в кэш "_cp))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(ToQ(": недостаточно места на диске. Освободите место на диске и откройте статью снова."_cp)))
      << text.toStdString();
  // Compares inside EXPECT_TRUE, so that a failure does not print two whole pages of bytes.
  EXPECT_TRUE(testing::FileBytes(startPage) == before);
  disk.Free();
  EXPECT_TRUE(WaitLoad([&] { window_->GoHome(); }));
}

}  // namespace
}  // namespace kalvoro
