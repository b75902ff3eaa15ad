/*
 * Drives the main window's web view the way a user would, over a temporary folder filled with test
 * articles. SetUp writes and opens the folder, StartWindow builds the settings, the about window
 * and the main window on top of it, and TearDown takes them down from the window backwards. The
 * link helpers run a script in the page to find where a link lies and send mouse events to that
 * point, so a click goes through a hover first. Loads, script answers and message boxes arrive
 * through the event loop, so the helpers wait by turning it under a time limit.
 */
#include "shell/shell_test_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineScript>
#include <cstdlib>
#include <filesystem>

#include "shell/about_window.h"
#include "shell/addresses.h"
#include "shell/article_view.h"
#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/settings_store.h"
#include "shell/word_list_model.h"
#include "store/record_text.h"
#include "testing/test_folders.h"

namespace kalvoro {

using namespace literals;

namespace {

// The target is a plain concatenation, so folder must end with "/". An existing copy is replaced.
void CopyResource(const std::string& name, const std::string& folder) {
  const std::filesystem::path source = std::filesystem::path(KALVORO_SHELL_RESOURCES) / name;
  std::filesystem::copy_file(source, folder + name, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// The ID fills the first two fields; the order of the values is the field order that
// ArticleFromFieldTexts reads.
testing::Record ArticleFields(const TestArticle& article, int id) {
  const std::string number = std::to_string(id);
  return {number, number, article.redirect, article.title, article.time, "2", article.prefix_type, "", article.text};
}

void MakeProgramFolder(const std::string& folder, const std::vector<TestArticle>& articles) {
  std::vector<Article> values;
  for (const TestArticle& a : articles)
    values.push_back(ArticleFromFieldTexts(ArticleFields(a, static_cast<int>(values.size()) + 1)));
  testing::WriteDatabase(folder, values);
  CopyResource("style.css.tpl", folder);
  CopyResource("kalvoro.png", folder);
  // Needs style.css.tpl already copied into the folder. Without an overwrite option copy_file
  // throws when the target exists, so the folder must not hold these two files yet.
  std::filesystem::copy_file(folder + "style.css.tpl", folder + "style.css");
  std::filesystem::copy_file(KALVORO_NIGHT_TEMPLATE, folder + "style-night.css.tpl");
}

// Create this before the action that opens the box: a modal box blocks its caller in an event loop
// of its own, and only a timer already running can reach it there. The timer polls every 20 ms and
// deletes itself after the first answer, so later boxes are left alone.
MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button) : button_(button) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The text is taken before the click, because the click closes the box and its owner may then
    // destroy it.
    text_ = box->text();
    answered_ = true;
    box->button(button_)->click();
    poll->deleteLater();
  });
  poll->start(20);
}

// Waiting turns the event loop, which also keeps the poll timer running; a box answered earlier
// returns true at once.
bool MessageBoxAnswer::Wait(int timeoutMs) { return QTest::qWaitFor([this] { return answered_; }, timeoutMs); }

// The order gives the IDs 1 to 6. Among them are links with their own shown text, a link with a
// number after the comma, a footnote, a redirect, an article with prefix type "1", and a script
// that would change the page's title if the page ran it.
std::vector<TestArticle> ShellWindowTest::Articles() {
  return {
      {std::string("СОДЕРЖАНИЕ"_cp), std::string("Начало. ((Альфа=к альфе)) и ((Бета=к бете)).\n"_cp)},
      {std::string("АЛЬФА"_cp),
       std::string("Статья альфа ((Бета=ссылка на бету)), стих ((Гамма, 3=третий стих)), "
                   "сноска[[Текст сноски]].\n<script>document.title='script ran'</script>\n"_cp)},
      {std::string("БЕТА"_cp), std::string("Статья бета про ((Альфа=альфу)).\n"_cp)},
      {std::string("ГАММА"_cp), std::string("Глава гамма.\n"_cp), "0", "0", "2024-05-05 10:00"},
      {std::string("ДЕЛЬТА"_cp), std::string("#REDIRECT ((Бета))\n"_cp), "1"},
      {std::string("01 ЯНВАРЯ"_cp), std::string("День.\n"_cp), "0", "1"},
  };
}

ShellWindowTest::ShellWindowTest() = default;
ShellWindowTest::~ShellWindowTest() = default;

void ShellWindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  // The trailing "/" is needed because file names are appended to folder_ directly.
  folder_ = dir_.path().toStdString() + "/";
  MakeProgramFolder(folder_, FolderArticles());
  reporter_ = std::make_unique<testing::RecordingReporter>();
  data_ = std::make_unique<ProgramFolder>(folder_, *reporter_);
}

// The window goes first since it was built on references to the other three. Resetting an empty
// pointer does nothing, so this also suits tests that never started a window or have closed it.
void ShellWindowTest::TearDown() {
  window_.reset();
  about_.reset();
  store_.reset();
  data_.reset();
}

// Close an earlier window before calling this again, since store_ and about_ are replaced first
// while that window would still refer to the old ones. KALVORO_APP_DIR must be set in the
// environment.
void ShellWindowTest::StartWindow() {
  store_ = std::make_unique<SettingsStore>(SettingsPath());
  about_ = std::make_unique<AboutWindow>(QString::fromStdString(folder_ + "kalvoro.png"), kDefaultSiteAddress);
  ASSERT_TRUE(WaitLoad([&] {
    window_ = std::make_unique<MainWindow>(*data_, *store_, *about_, ProgramAddresses{},
                                           std::string(std::getenv("KALVORO_APP_DIR")) + "/");
    window_->show();
  }));
  window_->WordList()->TakeBackgroundRead();
}

void ShellWindowTest::CloseWindow() {
  // close() delivers the close event, which destroying the window alone would not do.
  window_->close();
  window_.reset();
}

bool ShellWindowTest::WaitLoad(const std::function<void()>& action) {
  // The view may not exist before the action; so wait on whatever view is
  // there afterwards for a finished load of the shown page.
  std::unique_ptr<QSignalSpy> spy;
  // With a window already there, the spy must listen before the action, or a load that finishes
  // during it would be missed.
  if (window_) spy = std::make_unique<QSignalSpy>(window_->Viewer(), &QWebEngineView::loadFinished);
  action();
  if (!spy) spy = std::make_unique<QSignalSpy>(window_->Viewer(), &QWebEngineView::loadFinished);
  // The count is checked first because wait() looks for a further signal and would run into its 15
  // seconds if the load had already finished.
  return spy->count() > 0 || spy->wait(15000);
}

QPoint ShellWindowTest::HoverLink(const QString& shownText) { return HoverLinkIn(window_->Viewer(), shownText); }

// The script scrolls the link into view and gives its centre in the viewport: left 10, width 40,
// top 100, height 18 become (30, 109). Without a match it gives null, which turns into an empty
// list and then a null point.
QPoint HoverLinkIn(QWebEngineView* view, const QString& shownText) {
  // The page runs no script of its own; the test reads the link's place from
  // the program's script world and points there like a user.
  const QString script =
      QString("(function(){var a=Array.from(document.links).find(function(l){return l.textContent=='%1';});"
              "if(!a)return null;a.scrollIntoView();var r=a.getBoundingClientRect();"
              "return [Math.round(r.left+r.width/2),Math.round(r.top+r.height/2)];})()")
          .arg(shownText);
  const QVariantList xy = RunScriptIn(view, script).toList();
  const QPoint point = xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
  // The web view takes input through its focus proxy, so mouse events sent to the view itself
  // would not reach the page.
  QWidget* target = view->focusProxy();
  if (!target || point.isNull()) return {};
  QTest::mouseMove(target, point);
  return point;
}

// Up to 20 moves with 500 ms of waiting each, about 10 seconds; a null point ends the loop at
// once.
bool ShellWindowTest::HoverLinkUntil(const QString& shownText, const std::function<bool()>& hovered) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (HoverLink(shownText).isNull()) return false;
    if (QTest::qWaitFor(hovered, 500)) return true;
  }
  return false;
}

void ShellWindowTest::ClickLink(const QString& shownText) {
  ASSERT_TRUE(ClickLinkIn(window_->Viewer(), shownText)) << "no link " << shownText.toStdString();
}

// Does not wait for the page the link leads to; wrap the call in WaitLoad for that. A non-null
// point implies that the focus proxy exists.
bool ClickLinkIn(QWebEngineView* view, const QString& shownText) {
  const QPoint point = HoverLinkIn(view, shownText);
  if (point.isNull()) return false;
  QWidget* target = view->focusProxy();
  QTest::mousePress(target, Qt::LeftButton, {}, point);
  QTest::mouseRelease(target, Qt::LeftButton, {}, point, 20);
  return true;
}

QString ShellWindowTest::ShownPage() const {
  const QUrl url = window_->Viewer()->url();
  return url.fileName() + (url.hasFragment() ? "#" + url.fragment() : QString());
}

QVariant ShellWindowTest::RunScript(const QString& script) { return RunScriptIn(window_->Viewer(), script); }

QVariant RunScriptIn(QWebEngineView* view, const QString& script) {
  QVariant answer;
  // A separate flag is needed because a script may rightly answer with nothing, which looks the
  // same as an unset answer.
  bool done = false;
  view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
    answer = result;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000)) return {};
  return answer;
}

void ShellWindowTest::SelectAll() {
  // The selection changes asynchronously, so the spy is set up before the action is triggered.
  QSignalSpy selection(window_->Viewer(), &QWebEngineView::selectionChanged);
  window_->Viewer()->page()->triggerAction(QWebEnginePage::SelectAll);
  selection.wait(5000);
}

}  // namespace kalvoro
