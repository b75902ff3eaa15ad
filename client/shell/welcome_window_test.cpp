// The first start of an installed program: the welcome page and its three ways
// to an encyclopedia, driven as the reader clicks them.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineScript>
#include <filesystem>

#include "shell/article_view.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/shell_test_fixture.h"
#include "shell/stored_values.h"
#include "shell/welcome_window.h"
#include "shell/window_colours.h"
#include "store/database_check.h"
#include "store/store.h"
#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

const QString kDownload = "Загрузить энциклопедию с сервера";
const QString kOpenFolder = "Открыть папку с энциклопедией...";
const QString kSample = "Открыть пробную энциклопедию";

// An installed program (root/usr/bin, the packaged files in root/usr/share/kalvoro)
// and a reader's home without an encyclopedia.
class WelcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString() + "/";
    const std::string shared = root_ + "usr/share/kalvoro/";
    MakeProgramFolder(shared + "sample/", {{std::string("СОДЕРЖАНИЕ"_cp), std::string("Пробное начало.\n"_cp)}});
    for (const char* name : {"style.css.tpl", "style-night.css.tpl", "style.css", "kalvoro.png"})
      fs::copy_file(shared + "sample/" + name, shared + name);
    fs::create_directories(root_ + "usr/bin");
    FolderFacts facts;
    facts.program_folder = root_ + "usr/bin/";
    facts.home = root_ + "home";
    folders_ = DataFolders::Choose(facts);
    PrepareDataFolders(folders_);
    store_ = std::make_unique<SettingsStore>(QString::fromStdString(root_ + "kalvoro.ini"));
  }

  void TearDown() override { ApplyWindowColours(ColourMode::kDay); }

  // Runs the first start; `read` acts in the welcome window once it is
  // shown. A window still without a choice afterwards is closed.
  std::optional<FirstEncyclopedia> FirstStart(const std::function<void(WelcomeWindow&)>& read) {
    QTimer::singleShot(0, [&] {
      WelcomeWindow* window = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* welcome = qobject_cast<WelcomeWindow*>(widget); welcome && welcome->isVisible()) window = welcome;
      if (!window) {
        ADD_FAILURE() << "no welcome window";
        return;
      }
      QSignalSpy answered(window, &WelcomeWindow::Answered);
      read(*window);
      if (answered.isEmpty() && !answered.wait(10000)) window->close();
    });
    return WelcomeReader(folders_, *store_, [this](QWidget*) { return chosen_folder_; });
  }

  // The link texts of the shown page, once it is complete.
  static QStringList Links(WelcomeWindow& window) {
    QStringList links;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      // Once the page is complete: its style sheet and logo are there too.
      links = PageValue(window, "document.readyState == 'complete' ? "
                                "Array.from(document.links).map(function(l){return l.textContent;}) : []")
                  .toStringList();
      return !links.isEmpty();
    }, 15000));
    return links;
  }

  static void Click(WelcomeWindow& window, const QString& caption) {
    EXPECT_TRUE(ClickLinkIn(window.Viewer(), caption)) << caption.toStdString();
  }

  // A value the program's script world reads from the shown page.
  static QVariant PageValue(WelcomeWindow& window, const QString& script) {
    QVariant value;
    bool done = false;
    window.Viewer()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
      value = result;
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    return value;
  }

  QTemporaryDir dir_;
  std::string root_;
  DataFolders folders_;
  std::unique_ptr<SettingsStore> store_;
  QString chosen_folder_;
};

TEST_F(WelcomeTest, OffersTheThreeWaysAndOpensTheSample) {
  ASSERT_TRUE(folders_.AwaitsEncyclopedia());
  QStringList links;
  QString title;
  const std::optional<FirstEncyclopedia> first = FirstStart([&](WelcomeWindow& window) {
    title = window.windowTitle();
    links = Links(window);
    Click(window, kSample);
  });
  EXPECT_TRUE(title.startsWith(ToQ("Энциклопедия \"Kalvoro\" "_cp)));
  EXPECT_EQ(links, QStringList({kDownload, kOpenFolder, kSample}));
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->download);
  EXPECT_EQ(first->folders.encyclopedia, folders_.encyclopedia);
  EXPECT_FALSE(first->folders.AwaitsEncyclopedia());
  testing::RecordingReporter reporter;
  Store sample(first->folders.encyclopedia + "DB/kalvoro.db", reporter);
  EXPECT_TRUE(sample.FindByTitle("СОДЕРЖАНИЕ"_cp));
}

TEST_F(WelcomeTest, ByNightThePageIsDark) {
  store_->WriteValue(kNightMode, "True");
  QString background;
  const std::optional<FirstEncyclopedia> first = FirstStart([&](WelcomeWindow& window) {
    Links(window);
    background = PageValue(window, "getComputedStyle(document.body).backgroundColor").toString();
    window.close();
  });
  EXPECT_FALSE(first);  // closed without a choice
  EXPECT_EQ(background, "rgb(28, 30, 34)");  // the night template's page colour
}

TEST_F(WelcomeTest, DownloadStartsFromAnEmptyDatabase) {
  const std::optional<FirstEncyclopedia> first = FirstStart([&](WelcomeWindow& window) {
    Links(window);
    Click(window, kDownload);
  });
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->download);
  EXPECT_TRUE(CheckDatabase(first->folders.encyclopedia + "DB/kalvoro.db").Usable());
}

// A first download cancelled before its first article: the next start is a
// first start again; the download fills the same empty database (nothing
// put aside as damaged), and the sample may take its place.
TEST_F(WelcomeTest, ACancelledDownloadLeadsBackToThePage) {
  const std::string database = folders_.encyclopedia + "DB/kalvoro.db";
  ReplaceWithEmptyDatabase(database);
  ASSERT_TRUE(folders_.AwaitsEncyclopedia());
  std::optional<FirstEncyclopedia> first = FirstStart([&](WelcomeWindow& window) {
    Links(window);
    Click(window, kDownload);
  });
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->download);
  EXPECT_FALSE(fs::exists(folders_.encyclopedia + "DB/kalvoro-damaged-1.db"));
  ASSERT_TRUE(folders_.AwaitsEncyclopedia());
  first = FirstStart([&](WelcomeWindow& window) {
    Links(window);
    Click(window, kSample);
  });
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->folders.AwaitsEncyclopedia());
  testing::RecordingReporter reporter;
  EXPECT_TRUE(Store(database, reporter).FindByTitle("СОДЕРЖАНИЕ"_cp));
}

TEST_F(WelcomeTest, AChosenFolderMustHoldAnEncyclopediaAndIsKept) {
  const std::string chosen = root_ + "stick/";
  MakeProgramFolder(chosen, {{std::string("СОДЕРЖАНИЕ"_cp), std::string("С флешки.\n"_cp)}});
  QString refusal;
  const std::optional<FirstEncyclopedia> first = FirstStart([&](WelcomeWindow& window) {
    Links(window);
    chosen_folder_ = QString::fromStdString(root_ + "home");
    MessageBoxAnswer answer(QMessageBox::Ok);
    Click(window, kOpenFolder);
    EXPECT_TRUE(answer.Wait());
    refusal = answer.Text();
    EXPECT_FALSE(window.Chosen());
    chosen_folder_ = QString::fromStdString(chosen);
    Click(window, kOpenFolder);
  });
  EXPECT_TRUE(refusal.contains("DB/kalvoro.db")) << refusal.toStdString();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->folders.kind, FolderKind::kKept);
  EXPECT_EQ(first->folders.encyclopedia, chosen);
  // The next start opens it by itself.
  SettingsStore next(store_->FileName());
  next.Load();
  const std::optional<QString> kept = next.ReadProperty(kKeptFolderProperty);
  ASSERT_TRUE(kept);
  FolderFacts facts = ReadFolderFacts(root_ + "usr/bin/", std::nullopt, kept->toStdString());
  EXPECT_EQ(DataFolders::Choose(facts).encyclopedia, chosen);
}

}  // namespace
}  // namespace kalvoro
