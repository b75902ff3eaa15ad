// The window of the first start: the welcome page in an article view, in the
// program's colours, until the reader picks a way to an encyclopedia.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "shell/data_folders.h"

namespace kalvoro {

class ArticleView;
class SettingsStore;

// Asks the reader for a folder; an empty text when the reader changed their mind.
using FolderChooser = std::function<QString(QWidget* parent)>;
// Qt's folder dialog.
QString AskForEncyclopediaFolder(QWidget* parent);

class WelcomeWindow : public QWidget {
  Q_OBJECT
 public:
  enum class Action { kDownload, kOpenFolder, kSample };
  struct Choice {
    Action action;
    std::string folder;  // kOpenFolder: the chosen folder (UTF-8), which holds DB/kalvoro.db
  };

  // Writes the page into the cache of `folders` and shows it in the colours
  // the settings keep (or the desktop's). Throws Error (cp1251) when the page
  // or the night style sheet cannot be written.
  WelcomeWindow(const DataFolders& folders, const SettingsStore& store, FolderChooser chooser);

  // The reader's choice so far; nothing while there is none or the window was closed.
  const std::optional<Choice>& Chosen() const { return choice_; }
  ArticleView* Viewer() const { return view_; }

 signals:
  // A choice was made, or the window was closed (Chosen() is empty then).
  void Answered();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Follow(const QString& target);
  void Answer(std::optional<Choice> choice);

  FolderChooser chooser_;
  ArticleView* view_;
  std::optional<Choice> choice_;
};

// What the first start ends with: the encyclopedia to open, and whether the
// synchronization window is to fill it.
struct FirstEncyclopedia {
  DataFolders folders;
  bool download = false;
};

// Shows the welcome window until the reader has an encyclopedia: the sample
// copied into the reader's folder, a chosen folder (kept in the settings), or
// a new empty database there for the download. A failure is shown and the
// page stays. Nothing when the reader closed the window.
std::optional<FirstEncyclopedia> WelcomeReader(const DataFolders& folders, SettingsStore& store,
                                               const FolderChooser& chooser);

// The settings' property that keeps the folder chosen on the welcome page
// (a property: a path keeps every letter, not only cp1251's).
inline constexpr const char* kKeptFolderProperty = "Welcome.EncyclopediaFolder";

}  // namespace kalvoro
