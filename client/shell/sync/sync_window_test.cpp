// The synchronization window driven for real: offscreen widgets, a real
// database and a real kalvoro-server on loopback.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <string_view>

#include "search/attached_search_index.h"
#include "store/article_fields.h"
#include "shell/sync/busy_strip.h"
#include "text/cp1251_literal.h"
#include "shell/net/proxy_settings.h"
#include "shell/qt_text.h"
#include "store/damaged_folder.h"
#include "store/store.h"
#include "shell/sync/store_sync_settings.h"
#include "shell/sync/sync_ui_fixture.h"
#include "shell/sync/sync_window_logic.h"
#include "shell/sync/sync_window.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace sync_testing;
using namespace sync_ui_testing;

// Copies a cp1251 literal into a std::string, so that it compares byte for byte with the lines
// LogLines returns.
std::string Cp(std::string_view text) { return std::string(text); }

// The window with what it stands on, built on a client's store.
struct Window {
  explicit Window(ClientSetup& client)
      : proxy(*client.store, secrets), settings(*client.store, proxy), sync_window(*client.data, settings, *client.store) {}

  // Shows the window and waits for the opening checks to end.
  void Open() {
    // The end field stays empty until the opening checks are over, whether they succeed or fail,
    // so its text serves as the signal. A failed ASSERT here leaves only this helper; the calling
    // test goes on.
    sync_window.show();
    ASSERT_TRUE(WaitUntil([this] { return !sync_window.EndField()->text().isEmpty(); }));
  }

  // A custom update of the texts without pictures, then the opening.
  void OpenForTextsOnly() {
    // The type must be switched to custom first: in automatic mode the pictures box is disabled,
    // and Qt ignores a click on a disabled button. Without pictures the run also does not ask its
    // first-run question, which would wait for an answer nobody gives.
    sync_window.TypeChoice().button(1)->click();
    sync_window.PicturesChoice().button(2)->click();
    Open();
  }

  // The order of these members matters: the proxy settings take the secrets, the sync settings
  // take the proxy, and the window takes the settings. Members are destroyed in reverse, so the
  // window goes before what it refers to. The ClientSetup must outlive them all.
  MemorySecretStore secrets;
  ProxySettings proxy;
  StoreSyncSettings settings;
  SyncWindow sync_window;
};

class SyncWindowTest : public ::testing::Test {
 protected:
  // Not part of the set-up, because some tests need special server options and one runs with no
  // server at all.
  void Serve(const std::vector<std::string>& options = {}) {
    server_ = std::make_unique<ServerProcess>(server_folder_, options);
    client_.PointAt(server_->Address());
  }

  ClientSetup client_;
  std::string server_folder_ = MakeProgramFolder(ServerArticles());
  // Held by pointer so that a test can end the server in mid-course with reset().
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(SyncWindowTest, OpeningShowsBothEditionsAndTheCounts) {
  Serve();
  Window window(client_);
  EXPECT_EQ(window.sync_window.windowTitle(), ToQ("Обновление"_cp));
  window.Open();
  SyncWindow& w = window.sync_window;
  EXPECT_EQ(w.LocalEdition()->text(), "01.01.2020 00:05");
  EXPECT_EQ(w.ServerEdition()->text(), "01.01.2020 00:08");
  // The server is three minutes ahead, with GAMMA changed and ZETA added, which makes 2. The
  // deletion of EPSILON is not in this count.
  EXPECT_EQ(w.ServerArticles()->text(), "2");
  EXPECT_EQ(w.ServerPictures()->text(), "0");
  // The log puts the newest line first, so this list, like the other expected logs here, reads in
  // time order from the bottom up.
  EXPECT_EQ(LogLines(w.Log()), (std::vector<std::string>{Cp("Готово."_cp),
                                                          Cp("Получаем информацию о текущей редакции Kalvoro..."_cp),
                                                          Cp("Устанавливается соединение с сервером..."_cp)}));
  EXPECT_TRUE(w.StartButton()->isEnabled());
  EXPECT_FALSE(w.AbortButton()->isEnabled());
  EXPECT_FALSE(w.Strip()->isVisible());
  // Compared with the engine's own counter, because the number of bytes exchanged is not a
  // constant the test could state.
  EXPECT_EQ(w.TrafficField()->text(), ToQ(TrafficText(w.Engine().Statistics().traffic)));
}

// The busy strip appears in a place kept for it: no control moves or changes size.
TEST_F(SyncWindowTest, BusyStripMovesNothing) {
  Serve();
  Window window(client_);
  window.Open();
  SyncWindow& w = window.sync_window;
  const std::vector<QWidget*> controls = {w.StartButton(), w.AbortButton(), w.CloseButton(), w.Log(), w.PicturesBox(),
                                          w.TrafficField(), w.Progress()};
  // Pending events are processed first, so that a layout change caused by SetBusy has been applied
  // before the places are read. Positions are mapped to the window, so a shift of a surrounding
  // container shows up too.
  const auto geometries = [&] {
    QCoreApplication::processEvents();
    std::vector<QRect> places;
    for (QWidget* control : controls) places.push_back(QRect(control->mapTo(&w, QPoint()), control->size()));
    return places;
  };
  const std::vector<QRect> idle = geometries();
  const QSize size = w.size();
  w.SetBusy(true);
  EXPECT_TRUE(w.Strip()->isVisible());
  // A strip without height would move nothing either, and the comparison below would prove little.
  EXPECT_GT(w.Strip()->height(), 0);
  EXPECT_EQ(geometries(), idle);
  EXPECT_EQ(w.size(), size);
  w.SetBusy(false);
  EXPECT_EQ(geometries(), idle);
}

// The offscreen screen is 800x600: the window stays inside its free area,
// frame included, with its buttons shown whole; the rest scrolls into view.
TEST_F(SyncWindowTest, FitsASmallScreenWithItsButtonsInReach) {
  Serve();
  Window window(client_);
  window.Open();
  SyncWindow& w = window.sync_window;
  const QRect available = w.screen()->availableGeometry();
  // On a higher screen the window might fit without any adjustment, so the test insists on a small
  // one before it checks anything.
  ASSERT_LE(available.height(), 600);
  EXPECT_TRUE(available.contains(w.frameGeometry()))
      << w.frameGeometry().height() << " of " << available.height();
  // The visible region shrinks when a parent or the window edge clips a button; it equals the
  // button's full rectangle only when no part is cut off.
  for (QPushButton* button : {w.StartButton(), w.AbortButton(), w.CloseButton()})
    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << button->text().toStdString();
  auto* scroll = w.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  // The log may lie outside the visible part of the scroll area at first, so it is scrolled to
  // before its visibility is checked.
  scroll->ensureWidgetVisible(w.Log());
  EXPECT_FALSE(w.Log()->visibleRegion().isEmpty());
}

TEST_F(SyncWindowTest, RunFromTheOlderEditionToTheNewerFillsCountersAndLog) {
  Serve();
  Window window(client_);
  SyncWindow& w = window.sync_window;
  window.OpenForTextsOnly();
  w.StartButton()->click();  // returns when the run has ended

  EXPECT_EQ(w.AddedField()->text(), "1");
  EXPECT_EQ(w.EditedField()->text(), "1");
  EXPECT_EQ(w.DeletedField()->text(), "1");
  // From the bottom: the texts step changes GAMMA and adds ZETA, the synchronization step removes
  // EPSILON, and a last information request follows the end of the run. The lines of the opening
  // are gone, because a run that gets under way starts with an empty log.
  const std::vector<std::string> expected = {
      Cp("Готово."_cp),
      Cp("Получаем информацию о текущей редакции Kalvoro..."_cp),
      Cp("Обновление завершено."_cp),
      Cp("Синхронизация завершена"_cp),
      Cp("удал.: EPSILON"_cp),
      Cp("Начинаем синхронизацию..."_cp),
      Cp("Готово."_cp),
      Cp("Получаем информацию о текущей редакции Kalvoro..."_cp),
      Cp("Готово."_cp),
      Cp("Получаем информацию о текущей редакции Kalvoro..."_cp),
      Cp("добав.: ZETA"_cp),
      Cp("изм.: GAMMA"_cp),
      Cp("Смотрим новые редакции текстов..."_cp),
      Cp("Очистка кэша страниц."_cp),
  };
  EXPECT_EQ(LogLines(w.Log()), expected);
  EXPECT_EQ(w.LocalEdition()->text(), "01.01.2020 00:08");
  // The two new texts counted at the opening have been fetched, so nothing is left to take.
  EXPECT_EQ(w.ServerArticles()->text(), "0");
  // The shared values follow the new edition.
  EXPECT_EQ(client_.data->EditionText(), "01.01.2020 00:08");
  // One article added and one deleted cancel out, and the edited one changes no count.
  EXPECT_EQ(client_.data->ArticleCount(), 5);
  // Idle look: real start and end times, the end in black, the bar back at 0.
  const QDateTime start = QDateTime::fromString(w.StartField()->text(), SyncWindow::TimeFormat());
  const QDateTime end = QDateTime::fromString(w.EndField()->text(), SyncWindow::TimeFormat());
  ASSERT_TRUE(start.isValid());
  ASSERT_TRUE(end.isValid());
  // A short run can start and end at the same displayed time, so equality is allowed.
  EXPECT_LE(start, end);
  // Black marks a real end time; while a run is going on, the same field shows its estimate in
  // dark blue.
  EXPECT_EQ(w.EndField()->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(w.Progress()->value(), 0);
  EXPECT_GT(w.Engine().Statistics().traffic, 0u);
  EXPECT_TRUE(w.StartButton()->isEnabled());
  EXPECT_FALSE(w.AbortButton()->isEnabled());
}

TEST_F(SyncWindowTest, ProgressAndEstimateWhileTheTextsArrive) {
  // One new text per reply: the progress of the first shows while the next arrive.
  Serve({"--batch-texts", "1", "--slow", "/client/info=400"});
  Window window(client_);
  SyncWindow& w = window.sync_window;
  window.OpenForTextsOnly();
  int seenMaximum = 0, seenPosition = 0;
  QString estimate;
  QColor estimateColour;
  // The click on the start button returns only after the run, but the window processes events
  // meanwhile, so a timer can look at the controls while the texts arrive.
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Only the first sample with progress is kept: once the estimate is filled, later ticks change
    // nothing. This pins the position to 1 below.
    if (w.Progress()->value() > 0 && estimate.isEmpty()) {
      seenMaximum = w.Progress()->maximum();
      seenPosition = w.Progress()->value();
      estimate = w.EndField()->text();
      estimateColour = w.EndField()->palette().color(QPalette::WindowText);
    }
  });
  watch.start();
  w.StartButton()->click();
  EXPECT_EQ(seenMaximum, 2);     // the server's count of new texts
  EXPECT_EQ(seenPosition, 1);    // added + changed after the first reply
  ASSERT_FALSE(estimate.isEmpty());
  EXPECT_EQ(estimateColour, QColor(0, 0, 128));
  const QDateTime start = QDateTime::fromString(w.StartField()->text(), SyncWindow::TimeFormat());
  const QDateTime estimated = QDateTime::fromString(estimate, SyncWindow::TimeFormat());
  ASSERT_TRUE(estimated.isValid());
  // With maximum 2 and position 1 the estimate is twice the elapsed time. If less than a second
  // has passed, 0 x 2 / 1 gives 0 and the estimated end equals the start, hence GE and not GT.
  EXPECT_GE(start.secsTo(estimated), 0);
}

TEST_F(SyncWindowTest, AbortStopsASlowTransferAndACloseWaitsForTheEnd) {
  // The reply to the read request is held back far longer than the test is meant to last, so the
  // run can end in time only through the abort.
  Serve({"--slow", "/client/read=60000"});
  Window window(client_);
  SyncWindow& w = window.sync_window;
  window.OpenForTextsOnly();
  bool closedWhileBusy = false;
  QTimer abortLater;
  abortLater.setInterval(20);
  QObject::connect(&abortLater, &QTimer::timeout, [&] {
    // Each tick returns until the newest log line says that the texts are being requested;
    // aborting earlier would test another step of the run.
    if (LogLines(w.Log()).empty() || LogLines(w.Log()).front() != Cp("Смотрим новые редакции текстов..."_cp)) return;
    abortLater.stop();
    // The extra delay lets the request get under way after its log line. Capturing locals by
    // reference works because the click below does not return before the run has ended.
    QTimer::singleShot(300, &w, [&] {
      w.close();  // asked for during the transfer
      // Despite its name, the flag is true when the window is still visible right after close(),
      // that is, when the close was put off.
      closedWhileBusy = w.isVisible();
      EXPECT_TRUE(w.AbortButton()->isEnabled());
      w.AbortButton()->click();
    });
  });
  abortLater.start();
  w.StartButton()->click();  // returns when the run has ended
  EXPECT_TRUE(closedWhileBusy);
  EXPECT_FALSE(w.isVisible());  // the close took effect when the run ended
  // The run's final information request follows the interruption.
  EXPECT_EQ(LogLines(w.Log()),
            (std::vector<std::string>{Cp("Готово."_cp), Cp("Получаем информацию о текущей редакции Kalvoro..."_cp),
                                      Cp("Процесс обновления прерван пользователем!"_cp),
                                      Cp("Запрос на прерывание операции"_cp),
                                      Cp("Смотрим новые редакции текстов..."_cp), Cp("Очистка кэша страниц."_cp)}));
  EXPECT_TRUE(w.StartButton()->isEnabled());
  EXPECT_FALSE(w.AbortButton()->isEnabled());
  // No text arrived before the abort, so the client keeps its old edition and does not pass for up
  // to date.
  EXPECT_EQ(client_.data->EditionText(), "01.01.2020 00:05");
}

// Counts whole lines, for checks where the position in the log does not matter but a line must
// appear once or not at all.
int Count(const std::vector<std::string>& log, std::string_view line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// A first fill stopped with the abort button: the full-text build at the
// run's end stops with it, the abort logged once, and the next run builds it.
TEST(SyncWindowFillTest, AbortStopsTheFillAndTheTextIndexBuild) {
  ServerProcess server(MakeProgramFolder(ServerArticles()), {"--batch-texts", "2", "--slow", "/client/read=500"});
  // An empty record list gives a database without articles, so the run is a first fill.
  ClientSetup client(std::vector<Record>{});
  client.PointAt(server.Address());
  // Attached before the window is built, so that the fill finds a full-text index to build at its
  // end.
  search::AttachedSearchIndex index(*client.data);
  Window window(client);
  SyncWindow& w = window.sync_window;
  window.OpenForTextsOnly();
  QTimer abortAtFirstArticle;
  abortAtFirstArticle.setInterval(20);
  QObject::connect(&abortAtFirstArticle, &QTimer::timeout, [&] {
    const std::vector<std::string> log = LogLines(w.Log());
    // Waits for the first line about an added article. The abort then comes after something has
    // been stored, which the record count below relies on.
    if (std::none_of(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("добав.: "_cp); }))
      return;
    abortAtFirstArticle.stop();
    w.AbortButton()->click();
  });
  abortAtFirstArticle.start();
  w.StartButton()->click();  // returns when the run has ended

  const std::string stopped =
      Cp("Построение указателя для поиска прервано; оно продолжится при следующем обновлении или запуске программы."_cp);
  const std::string built = Cp("Указатель для поиска по тексту статей построен."_cp);
  std::vector<std::string> log = LogLines(w.Log());
  EXPECT_EQ(Count(log, Cp("Запрос на прерывание операции"_cp)), 1);
  EXPECT_EQ(Count(log, Cp("Процесс обновления прерван пользователем!"_cp)), 1);
  // The build must not even announce its start: the abort of the transfer still holds when the run
  // reaches it, and only the line about the interruption is logged.
  EXPECT_EQ(Count(log, Cp("Построение указателя для поиска по тексту статей..."_cp)), 0);
  EXPECT_EQ(Count(log, stopped), 1);
  EXPECT_GT(client.data->GetStore().CountRecords(), 0);
  EXPECT_FALSE(index.IsComplete());

  w.StartButton()->click();
  log = LogLines(w.Log());
  // The second run started a new log, so the line about the interruption from the first run is
  // gone and only the finished build is reported.
  EXPECT_EQ(Count(log, stopped), 0);
  EXPECT_EQ(Count(log, built), 1);
  EXPECT_EQ(client.data->GetStore().CountRecords(), static_cast<int>(ServerArticles().size()));
  EXPECT_TRUE(index.IsComplete());
}

// A download into a database without articles (the welcome page's) states
// the server's counts and what it will take before it starts, and a disk
// without that room refuses it with nothing fetched; with room it runs.
TEST(SyncWindowDownloadTest, IsEstimatedAndRefusedOnADiskWithoutRoom) {
  const std::string folder = MakeProgramFolder();
  testing::SmallDisk disk(std::filesystem::path(folder).parent_path(), 4 << 20, true);
  // Mounting needs rights that a test machine may not grant; the test is then skipped and does not
  // count as failed.
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk";
  ServerProcess server(MakeProgramFolder(ServerArticles()));
  NoFlushFailures reporter;
  // The parts are put together by hand because Window takes its folder from a ClientSetup, while
  // here the database must lie on the small disk.
  ProgramFolder data(folder, reporter);
  SettingsStore store(QString::fromStdString(NewTestFolder("settings") + "kalvoro.ini"));
  store.WriteValue("SiteAddress", server.Address());
  MemorySecretStore secrets;
  ProxySettings proxy(store, secrets);
  StoreSyncSettings settings(store, proxy);
  SyncWindow w(data, settings, store);
  w.TypeChoice().button(1)->click();
  w.PicturesChoice().button(2)->click();
  w.show();
  // The same signal as in Window::Open: a filled end field means the opening checks are over and
  // the estimate can be read.
  ASSERT_TRUE(WaitUntil([&] { return !w.EndField()->text().isEmpty(); }));
  ASSERT_TRUE(w.DownloadEstimateField()->isVisible());
  const QString estimate = w.DownloadEstimateField()->text();
  EXPECT_TRUE(estimate.startsWith(ToQ("На сервере статей: "_cp) + w.ServerArticles()->text() + ",")) << estimate.toStdString();
  EXPECT_TRUE(estimate.contains(ToQ("\nОценка: загрузка около "_cp))) << estimate.toStdString();
  EXPECT_EQ(w.DownloadEstimateField()->toolTip(), ToQ(DownloadEstimateBasis()));

  // Filled only after the opening, so the estimate was shown normally and the refusal comes from
  // the check made when the run starts.
  disk.Fill();
  {
    // The answerer lives only for the refused run; the later run with room is expected to ask
    // nothing.
    BoxAnswerer answerer(QMessageBox::Ok);
    w.StartButton()->click();
    ASSERT_EQ(answerer.Texts().size(), 1u);
    EXPECT_TRUE(answerer.Texts()[0].startsWith(ToQ("Недостаточно места на диске. Для энциклопедии в папке "_cp)))
        << answerer.Texts()[0].toStdString();
  }
  // The server's own request list proves that the refusal came before any text was requested,
  // which an empty database alone would not show.
  const std::vector<std::string> requests = server.Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const std::string& r) { return r.starts_with("/client/read"); }),
            0);
  // A limit of one article without its text is enough to tell an empty database from a filled one.
  EXPECT_TRUE(data.GetStore().ArticlesFromId(0, 1, WithText::kNo).empty());

  disk.Free();
  w.StartButton()->click();
  EXPECT_FALSE(data.GetStore().ArticlesFromId(0, 1, WithText::kNo).empty());
  EXPECT_FALSE(w.DownloadEstimateField()->isVisible());  // the counts are no longer the whole encyclopedia
}

TEST_F(SyncWindowTest, ServerDownAtOpening) {
  // Nothing listens on this port, so the connection fails at once. The log names the host without
  // the port.
  client_.PointAt("http://127.0.0.1:" + std::to_string(ClosedPort()));
  Window window(client_);
  window.Open();
  SyncWindow& w = window.sync_window;
  EXPECT_EQ(LogLines(w.Log()),
            (std::vector<std::string>{Cp("Ошибка!"_cp), Cp("Нет доступа к серверу 127.0.0.1"_cp),
                                      Cp("Устанавливается соединение с сервером..."_cp)}));
  EXPECT_EQ(w.ServerEdition()->text(), "?");
  EXPECT_TRUE(w.StartButton()->isEnabled());
}

TEST_F(SyncWindowTest, ServerDownAtRun) {
  Serve();
  Window window(client_);
  SyncWindow& w = window.sync_window;
  window.Open();
  // The server goes away after a successful opening, so the failure belongs to the run alone. The
  // mode is still automatic, which includes pictures, and so the first-run question appears.
  server_.reset();
  BoxAnswerer answerer(QMessageBox::No);  // the first run with pictures warns; go on
  w.StartButton()->click();
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_TRUE(answerer.Texts()[0].startsWith(ToQ("Вы впервые запустили обновление с закачкой иллюстраций."_cp)));
  // The failed connection fails the protocol check: the run starts nothing and
  // the log of the opening stays.
  const std::string connecting = Cp("Устанавливается соединение с сервером..."_cp);
  // The connecting line appears twice: the lower three lines come from the opening, the upper
  // three from the failed start.
  EXPECT_EQ(LogLines(w.Log()),
            (std::vector<std::string>{Cp("Ошибка!"_cp), Cp("Нет доступа к серверу 127.0.0.1"_cp), connecting,
                                      Cp("Готово."_cp), Cp("Получаем информацию о текущей редакции Kalvoro..."_cp),
                                      connecting}));
  EXPECT_TRUE(w.StartButton()->isEnabled());
  EXPECT_EQ(client_.data->EditionText(), "01.01.2020 00:05");
}

TEST_F(SyncWindowTest, ModeRuleAndStoredChoicesAcrossARestart) {
  {
    Window window(client_);
    SyncWindow& w = window.sync_window;
    // First run: automatic, full synchronization, and the rule gives all pictures.
    EXPECT_EQ(w.TypeChoice().checkedId(), 0);
    EXPECT_EQ(w.TextsChoice().checkedId(), 0);
    EXPECT_EQ(w.PicturesChoice().checkedId(), 0);
    EXPECT_FALSE(w.TextsBox()->isEnabled());
    EXPECT_FALSE(w.PicturesBox()->isEnabled());
    // Two line breaks mean a tool tip of three lines.
    EXPECT_EQ(w.TypeBox()->toolTip().count('\n'), 2);

    w.TypeChoice().button(1)->click();
    EXPECT_TRUE(w.TextsBox()->isEnabled());
    EXPECT_TRUE(w.PicturesBox()->isEnabled());
    w.PicturesChoice().button(2)->click();
    // Returning to automatic must override the choice of no pictures just made: id 2 goes back to
    // 0 and the box is locked again.
    w.TypeChoice().button(0)->click();  // back to automatic
    EXPECT_EQ(w.PicturesChoice().checkedId(), 0);
    EXPECT_FALSE(w.PicturesBox()->isEnabled());

    // Id 1 is chosen in all three groups because the defaults are 0; after the restart a 1 can
    // only come from the store.
    w.TypeChoice().button(1)->click();
    w.TextsChoice().button(1)->click();
    w.PicturesChoice().button(1)->click();
  }
  // The first window is already destroyed here, since it holds references to the store that the
  // restart replaces. Saving first puts the choices where the restarted client can read them.
  client_.store->Save();
  client_.Restart();
  Window window(client_);
  SyncWindow& w = window.sync_window;
  EXPECT_EQ(w.TypeChoice().checkedId(), 1);
  EXPECT_EQ(w.TextsChoice().checkedId(), 1);
  EXPECT_EQ(w.PicturesChoice().checkedId(), 1);
  EXPECT_TRUE(w.TextsBox()->isEnabled());
  // The button ids must also reach the engine as modes: id 1 means new texts only and reduced
  // pictures only.
  EXPECT_EQ(w.TextModeChoice(), TextMode::kNewOnly);
  EXPECT_EQ(w.PictureModeChoice(), PictureMode::kReducedOnly);
}

TEST_F(SyncWindowTest, HiddenWindowRefreshesAnArticleWithoutLogging) {
  Serve();
  Window window(client_);
  SyncWindow& w = window.sync_window;
  // The window is never shown, and the call returns when the refresh has ended, so nothing has to
  // be waited for.
  w.RefreshArticle(3);
  EXPECT_TRUE(LogLines(w.Log()).empty());
  const auto gamma = client_.data->GetStore().FindByTitle("GAMMA");
  ASSERT_TRUE(gamma);
  EXPECT_EQ(gamma->text, "new text of gamma");
  // The refresh counts as an edit in the engine's statistics even though the hidden window logs
  // nothing.
  EXPECT_EQ(w.Engine().Statistics().edited, 1);
}

TEST_F(SyncWindowTest, ProxyWithCredentialsReachesTheServerAndIsRefusedWithout) {
  Serve({"--proxy", "reader:s3cret"});
  // Requests go to the proxy, which serves the encyclopedia for any host.
  client_.PointAt("http://kalvoro.test");
  for (const bool withCredentials : {true, false}) {
    // A new window in each round brings a new, empty secret store, so the password of the first
    // round cannot help the second.
    Window window(client_);
    // Saved before the opening, which sends the first requests. The password comes before the user
    // name in this call.
    window.proxy.SaveProxySettings(true, "127.0.0.1", withCredentials ? "s3cret" : "", "reader",
                                   std::to_string(server_->Port()));
    window.Open();
    const auto lines = LogLines(window.sync_window.Log());
    ASSERT_FALSE(lines.empty());
    if (withCredentials) {
      EXPECT_EQ(lines.front(), Cp("Готово."_cp));
      EXPECT_EQ(window.sync_window.ServerEdition()->text(), "01.01.2020 00:08");
    } else {
      EXPECT_EQ(lines.front(), Cp("Ошибка!"_cp));
      // An HTTP error, and not the message about an unreachable server, shows that the proxy was
      // reached and turned the request down.
      EXPECT_EQ(lines[1], Cp("Ошибка HTTP."_cp));
      EXPECT_EQ(window.sync_window.ServerEdition()->text(), "?");
    }
    window.sync_window.close();
  }
}

}  // namespace
}  // namespace kalvoro
