// The program settings dialog and the stored values across a restart.
#include "shell/options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "shell/colour_box.h"
#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/shell_test_fixture.h"
#include "shell/word_list_view.h"

namespace kalvoro {
namespace {

using namespace literals;

// Works the settings dialog once it is shown modal, then closes it.
void WhenDialogShows(const std::function<void(OptionsDialog&)>& work) {
  // Set up before the dialog is opened: ShowOptions blocks in the dialog's own event loop, and the
  // timer goes on ticking inside that loop.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, work] {
    auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
    // Nothing is modal yet, or it is another dialog; the next tick looks again.
    if (!dialog) return;
    // The first find ends the poll. Deletion is deferred because the timer owns the lambda that is
    // still running and its captured `work`.
    poll->deleteLater();
    work(*dialog);
  });
  poll->start(20);
}

class OptionsTest : public ShellWindowTest {
 protected:
  // Closes the window and starts a new one, so what is seen afterwards has come through the
  // settings file. Yes stands ready because closing asks a question once the quit confirmation is
  // on.
  void Restart() {
    MessageBoxAnswer anyQuestion(QMessageBox::Yes);
    CloseWindow();
    StartWindow();
  }
};

TEST_F(OptionsTest, FirstRunShowsDefaults) {
  StartWindow();
  // Proves that the lambda ran: without it, a ShowOptions that opened no dialog would pass with
  // none of the checks made.
  bool checked = false;
  WhenDialogShows([&](OptionsDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), ToQ("Настройки программы"_cp));
    EXPECT_FALSE(dialog.RestorePageBox()->isChecked());
    EXPECT_FALSE(dialog.ConfirmQuitBox()->isChecked());
    EXPECT_TRUE(dialog.CheckArticlesBox()->isChecked());
    EXPECT_EQ(dialog.LinkColourBox()->ColourNumber(), 0);
    EXPECT_EQ(dialog.RedirectColourBox()->ColourNumber(), 0);
    checked = true;
    // Ends the modal loop; ShowOptions returns only after this.
    dialog.CancelButton()->click();
  });
  window_->ShowOptions();
  EXPECT_TRUE(checked);
}

TEST_F(OptionsTest, OkPersistsAcrossRestartAndRestoresThePage) {
  StartWindow();
  // A page other than the start page, so that the title after the restart tells whether it was
  // restored.
  ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(std::string("БЕТА"_cp)); }));
  WhenDialogShows([](OptionsDialog& dialog) {
    // Each value set here differs from its default in FirstRunShowsDefaults, so a value that was
    // not stored would show up after the restart.
    dialog.RestorePageBox()->setChecked(true);
    dialog.ConfirmQuitBox()->setChecked(true);
    dialog.CheckArticlesBox()->setChecked(false);
    dialog.RedirectColourBox()->SetColourNumber(0xFF0000);
    dialog.OkButton()->click();
  });
  window_->ShowOptions();

  // MesQuit is on now: No keeps the program running.
  {
    // The inner scope ends this No before Restart sets up its own Yes.
    MessageBoxAnswer no(QMessageBox::No);
    window_->close();
    ASSERT_TRUE(no.Wait());
    EXPECT_EQ(no.Text(), ToQ("Вы действительно хотите выйти?"_cp));
    EXPECT_TRUE(window_->isVisible());
  }
  Restart();
  EXPECT_EQ(window_->CurrentTitle(), std::string("БЕТА"_cp));
  bool checked = false;
  WhenDialogShows([&](OptionsDialog& dialog) {
    EXPECT_TRUE(dialog.RestorePageBox()->isChecked());
    EXPECT_TRUE(dialog.ConfirmQuitBox()->isChecked());
    EXPECT_FALSE(dialog.CheckArticlesBox()->isChecked());
    EXPECT_EQ(dialog.RedirectColourBox()->ColourNumber(), 0xFF0000);
    checked = true;
    dialog.CancelButton()->click();
  });
  window_->ShowOptions();
  EXPECT_TRUE(checked);
}

TEST_F(OptionsTest, CancelWritesNothingButKeepsAChosenFont) {
  StartWindow();
  WhenDialogShows([](OptionsDialog& dialog) {
    // The font dialog blocks inside the click below, so its poll has to be running first. Until it
    // opens, the active modal widget is the settings dialog and the cast gives null.
    auto* fontPoll = new QTimer(qApp);
    QObject::connect(fontPoll, &QTimer::timeout, fontPoll, [fontPoll] {
      auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!fonts) return;
      fontPoll->deleteLater();
      QFont font("Courier New");
      font.setPointSize(21);
      fonts->setCurrentFont(font);
      fonts->accept();
    });
    fontPoll->start(20);
    dialog.FontButton()->click();
    // The click has returned, so the font dialog is closed and the sample already has the new
    // size.
    EXPECT_EQ(dialog.FontSample()->font().pointSize(), 21);
    // A change that Cancel must drop: the key stays missing from the store, which is checked
    // below.
    dialog.RestorePageBox()->setChecked(true);
    dialog.CancelButton()->click();
  });
  window_->ShowOptions();
  EXPECT_EQ(window_->TitleList()->font().pointSize(), 21);
  EXPECT_EQ(window_->HistoryList()->font().pointSize(), 21);
  EXPECT_EQ(store_->ReadValue("RestorePage"), std::nullopt);
  Restart();
  EXPECT_EQ(window_->TitleList()->font().pointSize(), 21);
  // RestorePage was never stored, so the new window opens at the start page.
  EXPECT_EQ(window_->CurrentTitle(), std::string("СОДЕРЖАНИЕ"_cp));
}

TEST_F(OptionsTest, HistoryAndBookmarksSurviveARestartInTheirSections) {
  StartWindow();
  ASSERT_TRUE(WaitLoad([&] { window_->OpenArticle(std::string("АЛЬФА"_cp)); }));
  window_->AddCurrentBookmark();
  Restart();
  // Newest first, with repeats kept: the start page, then the article, then the start page again
  // when the program was restarted.
  EXPECT_EQ(window_->Navigation().History(),
            (std::deque<std::string>{std::string("СОДЕРЖАНИЕ"_cp), std::string("АЛЬФА"_cp),
                                     std::string("СОДЕРЖАНИЕ"_cp)}));
  EXPECT_EQ(window_->Bookmarks().Titles(), std::vector<std::string>{std::string("АЛЬФА"_cp)});
  QSettings file(SettingsPath(), QSettings::IniFormat);
  EXPECT_EQ(file.value("TfrmMain.listBookmarks_Strings/Count").toInt(), 1);
  // The file still has the history as it was at closing, with the article as the newest entry; the
  // start page opened since then is only in memory.
  EXPECT_EQ(file.value("TfrmMain.listHistory_Items/Item0").toString(), ToQ("АЛЬФА"_cp));
}

}  // namespace
}  // namespace kalvoro
