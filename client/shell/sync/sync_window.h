// SyncWindow: the synchronization window. It shows the editions and counts,
// the run's statistics with progress and estimated end, the log (newest line
// on top), the three mode choices, and drives the synchronization engine.
// While a request is pending the window keeps processing its events, so it
// repaints and "Прервать обновление" stops a transfer at once; a close asked
// for while the window is busy takes effect when the activity has ended.
#pragma once

#include <QButtonGroup>
#include <QDateTime>
#include <QDialog>
#include <QMargins>
#include <QPoint>
#include <optional>
#include <string>

#include "shell/sync/newest_first_log.h"
#include "sync/download_estimate.h"
#include "sync/sync_display.h"
#include "sync/sync_settings.h"
#include "sync/sync_engine.h"
#include "sync/sync_result.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

namespace kalvoro {

class BusyStrip;
class ProgramFolder;
class SettingsStore;

class SyncWindow : public QDialog, public SyncDisplay {
  Q_OBJECT
 public:
  // Loads the stored position and mode choices; hidden until shown modally.
  SyncWindow(ProgramFolder& data, SyncSettings& settings, SettingsStore& store, QWidget* parent = nullptr);
  ~SyncWindow() override;

  // The main window's single-article refresh (hidden: nothing is logged).
  SyncResult RefreshArticle(int64_t id) { return engine_.RefreshArticle(id); }
  // The start-up check for a new edition on the server.
  bool ServerHasNewEdition() { return engine_.ServerHasNewEdition(); }

  // Button handlers and the mode rule.
  void Start();
  void Abort();
  void ShowModeRule();

  // SyncDisplay.
  void AddLogLine(const std::string& text) override;
  void ShowStatistics(const SyncStatistics& statistics) override;
  void ShowIndexProgress(int64_t done, int64_t total) override;
  void ResetStatistics() override;
  void SetBusy(bool busy) override;
  void ShowLocalEdition(const std::string& text) override;
  void ShowServerEdition(const std::string& text) override;
  void ShowServerArticleCount(const std::string& text) override;
  void ShowServerPictureCount(const std::string& text) override;
  TextMode TextModeChoice() override;
  PictureMode PictureModeChoice() override;
  bool AskYesNo(const std::string& question) override;

  // Controls, for the program's wiring and for tests.
  const SyncEngine& Engine() const { return engine_; }
  QPushButton* StartButton() const { return start_button_; }
  QPushButton* AbortButton() const { return abort_button_; }
  QPushButton* CloseButton() const { return close_button_; }
  // "Показать изменения": shown after a run that changed articles.
  QPushButton* ShowChangesButton() const { return show_changes_button_; }
  QGroupBox* TypeBox() const { return type_box_; }
  QGroupBox* TextsBox() const { return texts_box_; }
  QGroupBox* PicturesBox() const { return pictures_box_; }
  QButtonGroup& TypeChoice() { return type_group_; }
  QButtonGroup& TextsChoice() { return texts_group_; }
  QButtonGroup& PicturesChoice() { return pictures_group_; }
  // The log with every line so far.
  QPlainTextEdit* Log() const {
    log_->Flush();
    return log_;
  }
  QProgressBar* Progress() const { return progress_; }
  BusyStrip* Strip() const { return strip_; }
  QLabel* LocalEdition() const { return local_edition_; }
  QLabel* ServerEdition() const { return server_edition_; }
  QLabel* ServerArticles() const { return server_articles_; }
  QLabel* ServerPictures() const { return server_pictures_; }
  QLabel* AddedField() const { return added_; }
  QLabel* EditedField() const { return edited_; }
  QLabel* DeletedField() const { return deleted_; }
  QLabel* StartField() const { return start_; }
  QLabel* EndField() const { return end_; }
  QLabel* TrafficField() const { return traffic_; }
  // Shown before a download into a database without articles: the server's
  // counts and what the download will take.
  QLabel* DownloadEstimateField() const { return download_estimate_; }
  // The form of the start and end times (read back for the estimate).
  static QString TimeFormat();

 signals:
  // The reader asked to see what the last run changed; the window has closed.
  void ChangesRequested();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FitOnScreen(const QMargins& frame, std::optional<QPoint> place);
  void BuildInformation(QGridLayout* layout);
  void BuildStatistics(QGridLayout* layout);
  void BuildChoices(QVBoxLayout* layout);
  void SetButtons(bool busy);
  void ShowProgressBar();
  void ShowChoices(const ModeChoices& choices);
  ModeChoices CurrentChoices() const;
  void Open();
  // The estimate of a download into a database without articles; nothing
  // for a database that has some.
  std::optional<DownloadEstimate> DownloadFromScratch();
  void ShowDownloadEstimate();
  // Runs an activity of the engine; a close asked for meanwhile follows it.
  // An activity that fails is shown in an error box.
  void RunActivity(const std::function<SyncResult()>& activity);

  ProgramFolder& data_;
  SyncSettings& settings_;
  SettingsStore& store_;
  SyncEngine engine_;
  int activities_ = 0;
  bool close_requested_ = false;
  int progress_maximum_ = 0;
  int progress_position_ = 0;

  QLabel* local_edition_ = nullptr;
  QLabel* server_edition_ = nullptr;
  QLabel* server_articles_ = nullptr;
  QLabel* server_pictures_ = nullptr;
  QLabel* added_ = nullptr;
  QLabel* edited_ = nullptr;
  QLabel* deleted_ = nullptr;
  QLabel* start_ = nullptr;
  QLabel* end_ = nullptr;
  QLabel* traffic_ = nullptr;
  QLabel* download_estimate_ = nullptr;
  QProgressBar* progress_ = nullptr;
  NewestFirstLog* log_ = nullptr;
  QGroupBox* type_box_ = nullptr;
  QGroupBox* texts_box_ = nullptr;
  QGroupBox* pictures_box_ = nullptr;
  QButtonGroup type_group_;
  QButtonGroup texts_group_;
  QButtonGroup pictures_group_;
  QPushButton* start_button_ = nullptr;
  QPushButton* abort_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* show_changes_button_ = nullptr;
  QWidget* content_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  BusyStrip* strip_ = nullptr;
};

}  // namespace kalvoro
