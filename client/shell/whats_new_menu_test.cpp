// The main window's side of the change journal: "Обновление" -> "Что нового..."
// opens the journal's window, and the bookmarks menu marks the bookmarks the
// last synchronization run changed.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "shell/journal/whats_new_window.h"
#include "shell/main_window.h"
#include "shell/menu_accelerators.h"
#include "shell/qt_text.h"
#include "shell/shell_test_fixture.h"
#include "store/change_journal.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

// Checks how the main window shows what a synchronization run changed. ChangeInARun plays such a
// run on the open store: it begins a run in the journal, saves a changed article and records it,
// then ends the run as completed. The test then looks at the bookmarks menu and the journal's
// window.
class WhatsNewMenuTest : public ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    StartWindow();
  }

  // A synchronization run that gives the article a new text.
  void ChangeInARun(std::string_view title) {
    Store& store = data_->GetStore();
    ChangeJournal journal(store);
    const int64_t run = journal.BeginRun(RunKind::kSync, false);
    {
      // The new text and its journal record are committed together, and the transaction is over
      // before the run is ended.
      WriteTransaction transaction(store);
      const std::optional<Article> before = store.FindByTitle(title);
      // The title must be one of the test articles, as the found article is used without a check.
      // The copy keeps the old state apart, since the journal is given both.
      Article after = *before;
      after.version += 1;
      after.text += " Дополнено."_cp;
      store.Upsert(after);
      journal.Record(run, before, after);
      transaction.Commit();
    }
    journal.EndRun(run, RunEnd::kCompleted, "", std::nullopt);
  }
};

TEST_F(WhatsNewMenuTest, BookmarksTheLastRunChangedAreMarkedAndWhatIsNewOpens) {
  ChangeInARun("БЕТА"_cp);
  for (const std::string_view title : {"АЛЬФА"_cp, "БЕТА"_cp}) {
    window_->OpenArticle(std::string(title));
    window_->Commands().add_bookmark->trigger();
  }
  // The menu is filled by hand here, after the run and both bookmarks, so that it reflects them.
  window_->FillBookmarksMenu();
  const auto actions = window_->BookmarksMenu()->actions();
  // The bookmarks are the actions after the start marker; those before it are the menu's own
  // commands.
  const auto entries = actions.mid(actions.indexOf(window_->BookmarksStart()) + 1);
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), ToQ("АЛЬФА"_cp));
  EXPECT_EQ(entries[1]->text(), ToQ("БЕТА (изменена)"_cp));

  QAction* whats_new = nullptr;
  // The entry is looked for by the captions the reader sees, first the menu and then its item.
  for (QAction* menu : window_->menuBar()->actions())
    if (ShownCaption(menu->text()) == ToQ("Обновление"_cp))
      for (QAction* entry : menu->menu()->actions())
        if (ShownCaption(entry->text()) == ToQ("Что нового..."_cp)) whats_new = entry;
  ASSERT_NE(whats_new, nullptr);
  whats_new->trigger();
  auto* window = window_->findChild<WhatsNewWindow*>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->BookmarksNote()->isVisible());
  // Two bookmarks exist, but the run changed only "БЕТА", so the count is 1.
  EXPECT_EQ(window->BookmarksNote()->text(), ToQ("Изменились ваши закладки: 1"_cp));
}

}  // namespace
}  // namespace kalvoro
