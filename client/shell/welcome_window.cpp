/*
 * Runs the first start: shows the welcome page, turns a clicked link into a choice and carries
 * that choice out. The window only records the choice and emits Answered; WelcomeReader waits for
 * that signal in an event loop, then prepares the folders or database. If that fails, it shows the
 * error and waits for another answer, so the reader leaves only with an encyclopedia to open or by
 * closing the window.
 */
#include "shell/welcome_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

#include "shell/article_view.h"
#include "shell/messages.h"
#include "shell/page_file.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "shell/style_sheet.h"
#include "shell/welcome_page.h"
#include "shell/window_colours.h"
#include "store/database_check.h"
#include "store/database_file.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "version/program_version.h"

namespace kalvoro {

using namespace literals;

namespace {

bool HoldsDatabase(const std::string& folder) {
  // With an error code the check does not throw: a folder that is missing or cannot be read simply
  // counts as holding no database.
  std::error_code error;
  return std::filesystem::is_regular_file(DatabaseFileOf(folder), error);
}

}  // namespace

QString AskForEncyclopediaFolder(QWidget* parent) {
  return QFileDialog::getExistingDirectory(parent, ToQ("Открыть папку с энциклопедией"_cp));
}

WelcomeWindow::WelcomeWindow(const DataFolders& folders, const SettingsStore& store, FolderChooser chooser)
    : chooser_(std::move(chooser)), view_(new ArticleView(QString::fromStdString(folders.cache), this)) {
  setWindowTitle(ToQ("Энциклопедия \"Kalvoro\""_cp) + " " + kProgramVersion);
  resize(928, 588);
  // Puts the window's middle on the middle of the free screen area. For an area of 1920 by 1080 at
  // the origin the centres are (959, 539) and (463, 293), so the window moves to (496, 246).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  const ColourMode mode = ColourModeOf(store.ReadValue(kNightMode), DesktopIsDark());
  ApplyWindowColours(mode);
  // The packaged style sheet is the day one.
  if (mode == ColourMode::kNight) MakeCss(folders.encyclopedia, FontSizeOf(store.ReadValue(kFontSize)), mode);
  const std::filesystem::path page = std::filesystem::path(folders.cache) / kWelcomePageFile;
  // The page, and by night its style sheet, must be on disk before the view is told to load them.
  WritePageFile(page, WelcomePageText(folders.encyclopedia, folders.Sample().has_value()));
  connect(view_, &ArticleView::LinkClicked, this, &WelcomeWindow::Follow);
  view_->ShowPageFile(QString::fromStdString(page.string()), {});
  view_->setFocus();
}

void WelcomeWindow::Follow(const QString& target) {
  const std::string address = target.toStdString();
  if (address == kWelcomeDownload) return Answer(Choice{Action::kDownload, {}});
  if (address == kWelcomeSample) return Answer(Choice{Action::kSample, {}});
  // Other addresses are ignored, and the window goes on waiting.
  if (address != kWelcomeOpenFolder) return;
  const QString folder = chooser_(this);
  if (folder.isEmpty()) return;
  // Checked before answering, so a wrong folder leaves no choice and the reader can pick again at
  // once. Only the presence of the file is checked, not its contents.
  if (!HoldsDatabase(folder.toStdString())) {
    ShowError(this, std::string("В папке "_cp) + Utf8ToCp1251Lossy(folder.toStdString()) +
                        std::string(" нет энциклопедии: в ней нет файла "_cp) + std::string(kDatabaseFileInFolder) +
                        std::string(". Выберите папку, в которой лежит папка DB с этим файлом."_cp));
    return;
  }
  // The choice keeps the path in UTF-8; the cp1251 form above serves the message alone.
  Answer(Choice{Action::kOpenFolder, folder.toStdString()});
}

void WelcomeWindow::Answer(std::optional<Choice> choice) {
  // The choice is stored before the signal, because whoever waits for Answered reads Chosen()
  // next.
  choice_ = std::move(choice);
  emit Answered();
}

void WelcomeWindow::closeEvent(QCloseEvent* event) {
  // Closing also clears a choice left from a failed attempt, so WelcomeReader sees that the reader
  // gave up and does not try it again.
  Answer(std::nullopt);
  QWidget::closeEvent(event);
}

namespace {

// Acts on a choice; throws Error when it cannot be carried out.
FirstEncyclopedia Carry(const WelcomeWindow::Choice& choice, const DataFolders& folders, SettingsStore& store) {
  if (choice.action == WelcomeWindow::Action::kSample) {
    CopySampleEncyclopedia(folders);
    return {folders, false};
  }
  if (choice.action == WelcomeWindow::Action::kDownload) {
    ReplaceWithEmptyDatabase(DatabaseFileOf(folders.encyclopedia));
    return {folders, true};
  }
  const DataFolders chosen = folders.Kept(choice.folder);
  // The folder is written to the settings only after it has been prepared. If preparing throws,
  // the next start does not inherit a folder that could not be used.
  PrepareDataFolders(chosen);
  store.WriteProperty(kKeptFolderProperty, QString::fromStdString(choice.folder));
  store.Save();
  return {chosen, false};
}

}  // namespace

std::optional<FirstEncyclopedia> WelcomeReader(const DataFolders& folders, SettingsStore& store,
                                               const FolderChooser& chooser) {
  WelcomeWindow window(folders, store, chooser);
  window.show();
  for (;;) {
    // Each round has its own loop, and its connection ends with it. After a failure the old choice
    // stays in the window until the next answer replaces it.
    QEventLoop loop;
    QObject::connect(&window, &WelcomeWindow::Answered, &loop, &QEventLoop::quit);
    loop.exec();
    if (!window.Chosen()) return std::nullopt;
    try {
      return Carry(*window.Chosen(), folders, store);
    } catch (const Error& error) {
      ShowError(&window, error.what());
    }
  }
}

}  // namespace kalvoro
