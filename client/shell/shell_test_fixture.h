// A real program folder (database, style sheet, logo) and a real main window
// over it, for the window tests.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QVariant>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/program_folder.h"
#include "testing/test_folders.h"
#include "testing/test_reporters.h"

class QWebEngineView;

namespace kalvoro {

class AboutWindow;
class MainWindow;
class SettingsStore;

struct TestArticle {
  std::string title;  // cp1251
  std::string text;   // cp1251 wiki markup
  std::string redirect = "0";
  std::string prefix_type = "0";
  std::string time = "2020-01-01 00:00";
};

// The field texts of the article stored under this ID, which is also its
// edition number.
testing::Record ArticleFields(const TestArticle& article, int id);

// Writes DB/kalvoro.db with the articles (IDs from 1 in the given order), the
// day and night style sheet templates, the style sheet and the logo into
// folder (ending with "/").
void MakeProgramFolder(const std::string& folder, const std::vector<TestArticle>& articles);

// What a script in the program's own world answers on the view's page;
// nothing when no answer comes.
QVariant RunScriptIn(QWebEngineView* view, const QString& script);
// Points the mouse at the link with the given shown text (UTF-8) in the
// view's page; returns the point, null when there is no such link.
QPoint HoverLinkIn(QWebEngineView* view, const QString& shownText);
// Clicks the link with the given shown text in the view's page; false when there is none.
bool ClickLinkIn(QWebEngineView* view, const QString& shownText);

// Answers the next message box that appears within the timeout with the
// button, and keeps its text.
class MessageBoxAnswer {
 public:
  explicit MessageBoxAnswer(QMessageBox::StandardButton button);
  // Waits until a box was answered; false on timeout.
  bool Wait(int timeoutMs = 10000);
  const QString& Text() const { return text_; }

 private:
  QMessageBox::StandardButton button_;
  QString text_;
  bool answered_ = false;
};

class ShellWindowTest : public ::testing::Test {
 protected:
  // The articles of every window test, cp1251.
  static std::vector<TestArticle> Articles();
  // The articles of this test's program folder: Articles() unless a test
  // needs more.
  virtual std::vector<TestArticle> FolderArticles() const { return Articles(); }

  ShellWindowTest();
  ~ShellWindowTest() override;

  void SetUp() override;
  void TearDown() override;

  // Creates the main window over the folder (as the program does) and waits
  // until its first page is shown.
  void StartWindow();
  // Closes the window as the user does; the settings are written back.
  void CloseWindow();
  // Runs an action and waits until the article view finished loading.
  bool WaitLoad(const std::function<void()>& action);
  // Moves the mouse onto the link with the given shown text (UTF-8) in the
  // shown page; returns the point, null when there is no such link.
  QPoint HoverLink(const QString& shownText);
  // Points at the link until `hovered` holds. A move the engine gets before
  // the page takes input is lost, so the mouse moves again while the answer
  // does not come. False when there is no such link or no answer comes.
  bool HoverLinkUntil(const QString& shownText, const std::function<bool()>& hovered);
  // Clicks the link with the given shown text (UTF-8) in the shown page.
  void ClickLink(const QString& shownText);
  // The shown file name and fragment, "TITLE.html#s3" (UTF-8).
  QString ShownPage() const;
  // Selects all of the page's text, as the user does with Ctrl+A.
  void SelectAll();
  // What a script in the program's own world answers on the shown page;
  // nothing when no answer comes.
  QVariant RunScript(const QString& script);
  QString SettingsPath() const { return QString::fromStdString(folder_) + "settings.ini"; }

  QTemporaryDir dir_;
  std::string folder_;
  std::unique_ptr<testing::RecordingReporter> reporter_;
  std::unique_ptr<ProgramFolder> data_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<AboutWindow> about_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace kalvoro
