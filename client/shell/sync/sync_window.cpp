/*
 * Lets the user choose what to synchronize, runs the engine and shows its progress, log and
 * results. The engine gets this window as its display and calls back into it during a run, while a
 * wait hook keeps events flowing on the same thread. Clicks can therefore arrive while Start or
 * Open is still on the stack; a count of running activities turns away a second start and
 * postpones closing. Some labels also serve as storage: the start time and the server's counts are
 * read back from their text. Size and place are worked out anew whenever the frame or the content
 * changes.
 */
#include "shell/sync/sync_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/sync/busy_strip.h"
#include "shell/sync/newest_first_log.h"
#include "store/change_journal.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/integer_text.h"
#include "shell/messages.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/sync/sync_window_logic.h"
#include "sync/sync_modes.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr const char* kPlacement = "TfrmUpgrade.Placement";
constexpr int kWaitSliceMs = 10;
// Room for a title bar and borders as desktops draw them, until the desktop tells the real ones.
constexpr QMargins kFrameAllowance(4, 32, 4, 4);

// The hint texts are written with CR LF line ends, of which Qt needs only the LF.
QString Hint(std::string_view cp1251) { return ToQ(cp1251).replace("\r\n", "\n"); }

// Whether the journal's newest run added, changed, renamed or deleted an article.
bool LastRunChangedArticles(Store& store) {
  try {
    const std::optional<JournalRun> run = ChangeJournal(store).NthNewestRun(1);
    return run && run->Changes() > 0;
  } catch (const std::exception&) {
    return false;  // nothing to show then
  }
}

// A centred, sunken, fixed-size value field.
QLabel* ValueField(QWidget* parent, const char* initial) {
  auto* field = new QLabel(QString::fromLatin1(initial), parent);
  field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  field->setAlignment(Qt::AlignCenter);
  field->setFixedSize(130, 21);
  return field;
}

// The captions take the spare width, so the fields of both groups end on one line.
void AddRow(QGridLayout* layout, int row, std::string_view caption, QLabel* field) {
  // The caption label has no parent yet; the layout gives it to the group box, which then deletes
  // it.
  layout->addWidget(new QLabel(ToQ(caption)), row, 0);
  layout->addWidget(field, row, 1, Qt::AlignRight);
  layout->setColumnStretch(0, 1);
}

// Button ids count from 0 in the order of `items`. They are converted to and from the mode enums
// and stored as numbers, so the items must keep the order of the enum values.
QGroupBox* RadioGroup(QWidget* parent, std::string_view caption, std::string_view hint, QButtonGroup& group,
                      std::initializer_list<std::string_view> items) {
  auto* box = new QGroupBox(ToQ(caption), parent);
  box->setToolTip(Hint(hint));
  auto* layout = new QVBoxLayout(box);
  int id = 0;
  for (std::string_view item : items) {
    auto* button = new QRadioButton(ToQ(item), box);
    group.addButton(button, id++);
    layout->addWidget(button);
  }
  return box;
}

void SetColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

SyncWindow::SyncWindow(ProgramFolder& data, SyncSettings& settings, SettingsStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      data_(data),
      settings_(settings),
      store_(store),
      engine_(data, *this, settings) {
  setWindowTitle(ToQ("Обновление"_cp));
  setModal(true);
  // Everything but the busy strip scrolls where the screen is too small for it.
  content_ = new QWidget;
  auto* layout = new QVBoxLayout(content_);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right);
  layout->addLayout(columns);

  auto* information = new QGroupBox(ToQ(" Информация "_cp), this);
  BuildInformation(new QGridLayout(information));
  left->addWidget(information);
  download_estimate_ = new QLabel(this);
  download_estimate_->setToolTip(ToQ(DownloadEstimateBasis()));
  download_estimate_->hide();
  left->addWidget(download_estimate_);
  auto* statistics = new QGroupBox(ToQ(" Статистика обновления "_cp), this);
  BuildStatistics(new QGridLayout(statistics));
  left->addWidget(statistics);
  left->addStretch(1);
  // The log takes the whole width under both columns, so its lines rarely wrap.
  auto* journal = new QGroupBox(ToQ(" Журнал "_cp), this);
  auto* journalLayout = new QVBoxLayout(journal);
  log_ = new NewestFirstLog(journal);
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  log_->setMinimumHeight(160);
  log_->setAccessibleName(ToQ("Журнал"_cp));
  log_->setAccessibleDescription(ToQ("Ход обновления, последняя строка сверху; только для чтения"_cp));
  journalLayout->addWidget(log_);
  layout->addWidget(journal, 1);

  BuildChoices(right);
  right->addStretch(1);
  start_button_ = new QPushButton(ToQ("Начать обновление"_cp), this);
  start_button_->setDefault(true);
  abort_button_ = new QPushButton(ToQ("Прервать обновление"_cp), this);
  abort_button_->setEnabled(false);
  close_button_ = new QPushButton(ToQ("Закрыть окно"_cp), this);
  right->addWidget(start_button_);
  right->addWidget(abort_button_);
  right->addWidget(close_button_);
  show_changes_button_ = new QPushButton(ToQ("Показать изменения"_cp), this);
  show_changes_button_->hide();
  right->addWidget(show_changes_button_);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(content_);
  strip_ = new BusyStrip(this);
  // The strip's place stays taken while it is hidden, so nothing moves when it shows.
  QSizePolicy keepPlace = strip_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  strip_->setSizePolicy(keepPlace);
  strip_->hide();
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(0, 0, 0, 0);
  window->setSpacing(0);
  window->addWidget(scroll_, 1);
  window->addWidget(strip_);

  connect(start_button_, &QPushButton::clicked, this, &SyncWindow::Start);
  connect(abort_button_, &QPushButton::clicked, this, &SyncWindow::Abort);
  connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
  // With no activity running, close() has already hidden the window when the signal goes out, so
  // the receiver is not working beneath a modal dialog.
  connect(show_changes_button_, &QPushButton::clicked, this, [this] {
    close();
    emit ChangesRequested();
  });
  // idClicked comes from clicks only, not from setChecked. ShowModeRule can therefore set buttons
  // itself without being called again.
  connect(&type_group_, &QButtonGroup::idClicked, this, [this] { ShowModeRule(); });
  for (QButtonGroup* group : {&texts_group_, &pictures_group_})
    connect(group, &QButtonGroup::idClicked, this, [this] {
      // Stored at once, so the choice survives even if no run is started; the estimate depends on
      // both of these groups.
      settings_.StoreModes(CurrentChoices());
      ShowDownloadEstimate();
    });

  // The stored choices go onto the buttons first, because ShowModeRule reads the buttons and
  // stores what it finds. In the other order it would overwrite the user's choices.
  ShowChoices(settings_.StoredModes());
  ShowModeRule();
  // Handles events for up to 10 ms at a time while the engine waits. This is how repaints, the
  // log's timer and a click on the abort button get through during a run.
  engine_.SetWaitHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitSliceMs); });
  std::optional<QPoint> place;
  // The value has the form "120,80". Without exactly two parts it is ignored and the window is
  // centred; a part that is not a number reads as 0, and FitOnScreen then brings the place within
  // the screen.
  if (const auto stored = store_.ReadProperty(kPlacement)) {
    const QStringList xy = stored->split(',');
    if (xy.size() == 2) place = QPoint(xy[0].toInt(), xy[1].toInt());
  }
  // Comes last because it measures the finished content. The real frame is not known before the
  // window is shown, so showEvent fits it again.
  FitOnScreen(kFrameAllowance, place);
}

SyncWindow::~SyncWindow() = default;

// The window's size and place within the screen's free area, frame included:
// its natural size where it fits, with the content scrolling where it does not.
void SyncWindow::FitOnScreen(const QMargins& frame, std::optional<QPoint> place) {
  QSize size(content_->sizeHint().width(), content_->sizeHint().height() + strip_->sizeHint().height());
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown) return setFixedSize(size);
  // The area left for the window without its frame. With 800x600 free at 0,0 and the allowance of
  // 4, 32, 4, 4 it is 792x564 at 4,32.
  const QRect area = shown->availableGeometry().marginsRemoved(frame);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  // A vertical scroll bar takes width from the content, so the window grows by it. In an area of
  // 792x564, content of 700x650 with a bar of 16 becomes 716 wide and is then cut to 716x564. The
  // next line does the same for a horizontal bar and tests the widened size.
  if (size.height() > area.height()) size.rwidth() += bar;
  if (size.width() > area.width()) size.rheight() += bar;
  setFixedSize(size.boundedTo(area.size()));
  // `place` is where the frame stands; the rest is about the client area.
  const QPoint wanted = place ? *place + QPoint(frame.left(), frame.top()) : area.center() - rect().center();
  // The +1 is there because QRect's right() is the last pixel inside. In the example above the
  // largest x is 795 + 1 - 716 = 80. The size was bounded to the area, so the upper limit of clamp
  // never falls below the lower. move() places the frame, hence the subtraction of its margins.
  move(std::clamp(wanted.x(), area.left(), area.right() + 1 - width()) - frame.left(),
       std::clamp(wanted.y(), area.top(), area.bottom() + 1 - height()) - frame.top());
}

void SyncWindow::BuildInformation(QGridLayout* layout) {
  local_edition_ = ValueField(this, "?");
  server_edition_ = ValueField(this, "?");
  // A count of 0 stands until the server's is known, and DownloadFromScratch takes it as nothing
  // to estimate.
  server_articles_ = ValueField(this, "0");
  server_pictures_ = ValueField(this, "0");
  AddRow(layout, 0, "Локальная редакция от"_cp, local_edition_);
  AddRow(layout, 1, "На сервере редакция от "_cp, server_edition_);
  AddRow(layout, 2, "Новых и обновленных статей"_cp, server_articles_);
  AddRow(layout, 3, "Новых иллюстраций"_cp, server_pictures_);
}

void SyncWindow::BuildStatistics(QGridLayout* layout) {
  added_ = ValueField(this, "0");
  edited_ = ValueField(this, "0");
  deleted_ = ValueField(this, "0");
  start_ = ValueField(this, "");
  end_ = ValueField(this, "");
  traffic_ = ValueField(this, "");
  // These two show a date with seconds, 19 characters, and so are wider than the other fields.
  for (QLabel* time : {start_, end_}) time->setFixedWidth(150);
  AddRow(layout, 0, "Добавлено"_cp, added_);
  AddRow(layout, 1, "Изменено"_cp, edited_);
  AddRow(layout, 2, "Удалено"_cp, deleted_);
  AddRow(layout, 3, "Начало"_cp, start_);
  AddRow(layout, 4, "Окончание"_cp, end_);
  AddRow(layout, 5, "Скачано"_cp, traffic_);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setAccessibleName(ToQ("Ход обновления"_cp));
  progress_->setAccessibleDescription(ToQ("Сколько статей обновлено"_cp));
  // Not 0 to 0, which Qt draws as a moving busy indicator instead of an empty bar.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  layout->addWidget(progress_, 6, 0, 1, 2);
}

// The ids follow from the order of the lists: type 1 is the adjustable update, texts 2 leaves the
// texts alone, and pictures 2 fetches none.
void SyncWindow::BuildChoices(QVBoxLayout* layout) {
  type_box_ = RadioGroup(this, " Тип обновления "_cp,
                       "Автоматический режим обновления\r\nпредусматривает полную сихронизацию текстов\r\n"
                       "и скачивание полноразмерных иллюстраций."_cp,
                       type_group_, {"Автоматическое полное обновление"_cp, "Настраиваемое обновление"_cp});
  texts_box_ = RadioGroup(this, " Тексты статей "_cp,
                        "Полная синхронизация включает в себя сверку \r\nиндекса всех статей, что позволяет "
                        "синхронизировать \r\nпереименованные и удаленные статьи.\r\nТолько этот режим гарантирует "
                        "идентичность \r\nсодержимого клиентской энциклопедии \r\nс сетевой версией Kalvoro."_cp,
                        texts_group_,
                        {"Полная синхронизация (рекомендуется)"_cp, "Только новые тексты"_cp, "Не обновлять тексты"_cp});
  pictures_box_ = RadioGroup(this, " Иллюстрации "_cp,
                           "Можно скачать только иллюстрации, уменьшенные \r\nдля показа на страницах статей, либо "
                           "\r\nеще и полноразмерные варианты иллюстраций."_cp,
                           pictures_group_,
                           {"Все недостающие иллюстрации"_cp, "Только уменьшенные иллюстрации"_cp,
                            "Не скачивать иллюстрации"_cp});
  layout->addWidget(type_box_);
  layout->addWidget(texts_box_);
  layout->addWidget(pictures_box_);
}

// Used both to write the start time and to parse it back in ShowStatistics, so it must keep the
// full date and the seconds.
QString SyncWindow::TimeFormat() { return QStringLiteral("dd.MM.yyyy HH:mm:ss"); }

// --- Mode choices ---

void SyncWindow::ShowChoices(const ModeChoices& choices) {
  // Each value must be the id of a button in its group, as button() returns null for an unknown
  // id.
  type_group_.button(static_cast<int>(choices.type))->setChecked(true);
  texts_group_.button(static_cast<int>(choices.texts))->setChecked(true);
  pictures_group_.button(static_cast<int>(choices.pictures))->setChecked(true);
}

ModeChoices SyncWindow::CurrentChoices() const {
  return ModesFromIndexes(type_group_.checkedId(), texts_group_.checkedId(), pictures_group_.checkedId());
}

// Runs the checked buttons through the mode rule and puts the outcome back on them. What is stored
// is the outcome, not the raw clicks, so the stored modes agree with what the window shows.
void SyncWindow::ShowModeRule() {
  const ModeState state = ApplyModeRule(CurrentChoices());
  ShowChoices(state.choices);
  texts_box_->setEnabled(state.groups_enabled);
  pictures_box_->setEnabled(state.groups_enabled);
  settings_.StoreModes(state.choices);
  ShowDownloadEstimate();
}

// Answered from the buttons as they stand at the moment of the call, not from the stored choices.
TextMode SyncWindow::TextModeChoice() { return CurrentChoices().texts; }

PictureMode SyncWindow::PictureModeChoice() { return CurrentChoices().pictures; }

// --- Activities ---

void SyncWindow::RunActivity(const std::function<SyncResult()>& activity) {
  // Counts instead of setting a flag, so that an activity begun inside another does not end the
  // busy state early. The count stays up while an error box is open, which keeps the window from
  // closing beneath it.
  ++activities_;
  try {
    const SyncResult result = activity();
    if (result.outcome == SyncOutcome::kFailed) kalvoro::ShowError(this, result.message);
  } catch (const std::exception& error) {
    // Standard exceptions end here as a message, so the count below still goes down and the window
    // can be closed again.
    kalvoro::ShowError(this, error.what());
  }
  // A close asked for during the activity is carried out now, by the outermost one. The request is
  // cleared first so that it does not close the window the next time it is opened.
  if (--activities_ == 0 && close_requested_) {
    close_requested_ = false;
    QDialog::reject();
  }
}

void SyncWindow::Open() {
  ShowModeRule();
  RunActivity([this] { return engine_.Open(); });
}

void SyncWindow::Start() {
  // The wait hook can deliver a click while an earlier activity is still on the stack; a second
  // run must not start inside it.
  if (activities_ > 0) return;
  show_changes_button_->hide();
  // The room on the disk is checked only where an estimate exists, that is for a client without
  // articles. A refusal returns before the engine is touched.
  if (const std::optional<DownloadEstimate> estimate = DownloadFromScratch()) {
    if (const auto refusal = NoRoomForDownload(*estimate, data_.AppFolder(), FreeBytes(data_.AppFolder())))
      return kalvoro::ShowError(this, *refusal);
  }
  RunActivity([this] { return engine_.Start(); });
  // RunActivity returns when the run has ended, so the journal's newest run can be looked up here.
  show_changes_button_->setVisible(LastRunChangedArticles(data_.GetStore()));
}

// Reached through the wait hook while Start is still running; it only tells the engine, and
// RunActivity returns when the engine does.
void SyncWindow::Abort() { engine_.Abort(); }

void SyncWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, as when a minimized window is restored, and
  // must not repeat the opening checks.
  if (event->spontaneous()) return;
  // The frame the desktop really draws, where it is known by now.
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  // The frame's present corner is passed as the place, so a window that already fits stays where
  // it is.
  if (!frame.isNull()) FitOnScreen(frame, frameGeometry().topLeft());
  // The opening checks run once the window has painted.
  QTimer::singleShot(0, this, [this] {
    // By the time the timer fires the window may be closed again, or a quick click may have
    // started a run.
    if (isVisible() && activities_ == 0) Open();
  });
}

void SyncWindow::hideEvent(QHideEvent* event) {
  // x() and y() include the frame, matching the place FitOnScreen expects. Saved from the client
  // area instead, the window would creep by the frame's width at each opening.
  store_.WriteProperty(kPlacement, QString("%1,%2").arg(x()).arg(y()));
  QDialog::hideEvent(event);
}

// Escape comes here directly, the close button by way of closeEvent. During an activity either one
// only notes the wish: the run is not aborted, and RunActivity closes the window when it is over.
void SyncWindow::reject() {
  if (activities_ > 0) {
    close_requested_ = true;
    return;
  }
  QDialog::reject();
}

void SyncWindow::closeEvent(QCloseEvent* event) {
  if (activities_ > 0) {
    close_requested_ = true;
    // An event left accepted would hide the window in the middle of the run.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// --- Display ---

void SyncWindow::AddLogLine(const std::string& text) {
  // Lines for a hidden window are dropped, not kept for the next opening.
  if (!isVisible()) return;
  log_->AddLine(ToQ(text));
}

void SyncWindow::ResetStatistics() {
  // Back to the idle state: start enabled, abort disabled.
  SetButtons(false);
  if (!isVisible()) return;
  start_->clear();
  end_->clear();
  traffic_->setText(ToQ(TrafficText(0)));
  log_->ClearLines();
  progress_position_ = 0;
  progress_->setValue(0);
  for (QLabel* counter : {added_, edited_, deleted_}) counter->setText("0");
}

void SyncWindow::SetButtons(bool busy) {
  if (!isVisible()) return;
  start_button_->setEnabled(!busy);
  abort_button_->setEnabled(busy);
}

// Marks both ends of a run. The beginning writes the start time, from which ShowStatistics later
// works out the estimate; the end replaces that estimate by the actual time and refreshes the
// edition. For a hidden window none of this happens.
void SyncWindow::SetBusy(bool busy) {
  if (!isVisible()) return;
  strip_->setVisible(busy);
  SetButtons(busy);
  if (busy) {
    SetColour(end_, QColor(0, 0, 128));  // navy: an estimate
    start_->setText(QDateTime::currentDateTime().toString(TimeFormat()));
    return;
  }
  progress_position_ = 0;
  progress_->setValue(0);
  end_->setText(QDateTime::currentDateTime().toString(TimeFormat()));
  // The time is now a fact, so the navy of the estimate goes.
  SetColour(end_, Qt::black);
  data_.UpdateEdition();
}

void SyncWindow::ShowStatistics(const SyncStatistics& statistics) {
  if (!isVisible()) return;
  traffic_->setText(ToQ(TrafficText(statistics.traffic)));
  added_->setText(QString::number(statistics.added));
  edited_->setText(QString::number(statistics.edited));
  deleted_->setText(QString::number(statistics.deleted));
  // Both values are optional; one that is absent leaves the bar's earlier value in force.
  if (statistics.progress_maximum) progress_maximum_ = *statistics.progress_maximum;
  if (statistics.progress_position) progress_position_ = *statistics.progress_position;
  ShowProgressBar();

  const QDateTime started = QDateTime::fromString(start_->text(), TimeFormat());
  // An empty start field does not parse, and without a position there is nothing to project from;
  // the end field then stays as it was.
  if (!started.isValid() || progress_position_ <= 0) return;
  const int64_t elapsed = started.secsTo(QDateTime::currentDateTime());
  // After 30 seconds at position 50 of 200 the estimate is made from 30, 200 and 50. The result is
  // added to the start time, not to the present, so it has to be the length of the whole run.
  end_->setText(started.addSecs(EstimatedSeconds(elapsed, progress_maximum_, progress_position_)).toString(TimeFormat()));
}

// The run's estimated end stays: the build is a step of its own.
void SyncWindow::ShowIndexProgress(int64_t done, int64_t total) {
  if (!isVisible()) return;
  // The bar counts in thousandths: article counts may pass an int's range.
  progress_maximum_ = 1000;
  // 3 of 8 gives 3 * 1000 / 8 = 375. The product is formed in 64 bits and narrowed only after the
  // division; a total of 0 shows a full bar instead of dividing by zero.
  progress_position_ = total > 0 ? static_cast<int>(done * 1000 / total) : 1000;
  ShowProgressBar();
}

void SyncWindow::ShowProgressBar() {
  // QProgressBar ignores a value outside its range, so the maximum is raised to the position where
  // needed: position 12 of 10 gives a range of 0 to 12 and a full bar.
  progress_->setRange(0, std::max({1, progress_maximum_, progress_position_}));
  progress_->setValue(progress_position_);
}

void SyncWindow::ShowLocalEdition(const std::string& text) { local_edition_->setText(ToQ(text)); }
void SyncWindow::ShowServerEdition(const std::string& text) { server_edition_->setText(ToQ(text)); }
// The label must be set before the estimate is renewed, because DownloadFromScratch reads the
// count from its text.
void SyncWindow::ShowServerArticleCount(const std::string& text) {
  server_articles_->setText(ToQ(text));
  ShowDownloadEstimate();
}

void SyncWindow::ShowServerPictureCount(const std::string& text) {
  server_pictures_->setText(ToQ(text));
  ShowDownloadEstimate();
}

// The counts of the information reply are the server's whole encyclopedia
// only for a client without articles.
std::optional<DownloadEstimate> SyncWindow::DownloadFromScratch() {
  const std::optional<int32_t> articles = TryReadInteger(server_articles_->text().toStdString());
  if (!articles || *articles <= 0) return std::nullopt;
  // The texts are left out, as all that matters is whether an article is found.
  if (!data_.GetStore().ArticlesFromId(0, 1, WithText::kNo).empty()) return std::nullopt;
  const ModeChoices choices = CurrentChoices();
  // An unreadable picture count is taken as 0 and the estimate still made, whereas an unreadable
  // article count above means no estimate at all.
  return EstimateDownload(*articles, TryReadInteger(server_pictures_->text().toStdString()).value_or(0), choices.texts,
                          choices.pictures);
}

void SyncWindow::ShowDownloadEstimate() {
  const std::optional<DownloadEstimate> estimate = DownloadFromScratch();
  if (estimate) download_estimate_->setText(ToQ(DownloadEstimateText(*estimate)));
  // isVisibleTo tells whether the label would show along with the window, so it also works while
  // the window is hidden, as in the constructor. When that does not change, only the text is new
  // and the window is not fitted again.
  if (download_estimate_->isVisibleTo(this) == estimate.has_value()) return;
  download_estimate_->setVisible(estimate.has_value());
  // The window takes the estimate's lines in, or gives them back.
  if (!isVisible()) return;
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  // The frame margins can still be null here, and the allowance then stands in for them. The
  // corner is kept, so the window changes size in place unless it would leave the screen.
  FitOnScreen(frame.isNull() ? kFrameAllowance : frame, frameGeometry().topLeft());
}

bool SyncWindow::AskYesNo(const std::string& question) { return Confirm(this, question); }

}  // namespace kalvoro
