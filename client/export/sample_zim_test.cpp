// The ZIM export of the sample encyclopedia as its readers see it: libzim's
// reader, zimcheck and kiwix-serve over HTTP (the last two when installed).
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zim/archive.h>
#include <zim/entry.h>
#include <zim/item.h>

#include <cstdlib>
#include <thread>

#include "export/archive_page.h"
#include "export/archive_reader_checks.h"
#include "store/store.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "store/program_folder.h"
#include "export/export_fixture.h"
#include "export/run_and_wait.h"
#include "export/zim_export_process.h"
#include "testing/test_folders.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// Looks in /usr/bin only, the folder from which the tests start these programs.
bool Installed(const char* program) { return fs::exists(fs::path("/usr/bin") / program); }

// Binding to port 0 lets the kernel pick an unused port, and getsockname tells which one. The
// probe is closed before returning, so that the server can bind the port itself.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(probe);
  // The address holds the port in network byte order.
  return ntohs(address.sin_port);
}

// The sample exported once by kalvoro-tool for all tests of the suite.
class SampleZimTest : public ::testing::Test {
 protected:
  // A copy of the build's encyclopedia apart from its programs, as in an
  // installed program, so that nothing is written beside the build's programs.
  static void SetUpTestSuite() {
    const char* programs = std::getenv("KALVORO_APP_DIR");
    // Returning early leaves encyclopedia_ empty, which SetUp turns into a skip of each test.
    if (!programs || !fs::exists(fs::path(programs) / "DB" / "kalvoro.db")) return;
    programs_ = std::string(programs) + "/";
    // The encyclopedia and the output get separate folders below the temporary one. The output
    // folder holds nothing but archives, so counting its entries shows whether an export left
    // something behind.
    const fs::path temporary = testing::NewTestFolder("zim");
    encyclopedia_ = (temporary / "encyclopedia").string() + "/";
    folder_ = temporary / "out";
    fs::create_directories(encyclopedia_);
    fs::create_directories(folder_);
    for (const char* entry : {"DB", "Images", "style.css", "kalvoro.png"})
      fs::copy(fs::path(programs) / entry, fs::path(encyclopedia_) / entry, fs::copy_options::recursive);
    archive_ = folder_ / "kalvoro.zim";
    result_ = RunAndWait(programs_, encyclopedia_, {"kalvoro-tool", "export-zim", encyclopedia_, archive_.string()});
  }
  static void TearDownTestSuite() {
    // The parent is the temporary folder, so this removes the encyclopedia copy along with the
    // output.
    if (!folder_.empty()) fs::remove_all(folder_.parent_path());
  }

  void SetUp() override {
    if (encyclopedia_.empty()) GTEST_SKIP() << "the sample encyclopedia is not built in the program folder";
    // No result means that the tool could not be started; otherwise its own output explains the
    // failure.
    ASSERT_TRUE(result_ && result_->succeeded) << (result_ ? result_->output : "kalvoro-tool did not start");
  }

  // Shared by the whole suite and filled once before its first test. Tests that write into folder_
  // have to remove their files again, as others count its entries.
  static inline std::string programs_;
  static inline std::string encyclopedia_;
  static inline fs::path folder_;
  static inline fs::path archive_;
  static inline std::optional<ProcessResult> result_;
};

TEST_F(SampleZimTest, ProgressLineAndClosingMessage) {
  // The tool's own output is compared as UTF-8, hence the literals without _cp here. The messages
  // that ZimExportProcess returns are cp1251, and the tests of it below use _cp.
  EXPECT_NE(result_->output.find("Импортировано 1 статей из "), std::string::npos) << result_->output;
  EXPECT_NE(result_->output.find("Экспорт в формат ZIM закончен. Файл " + archive_.string()), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), {}), 1);  // no temporary files left
}

TEST_F(SampleZimTest, EveryArticleRedirectAndPictureIsThereAndReachedFromTheMainPage) {
  testing::FailingReporter reporter;
  ProgramFolder data(encyclopedia_, reporter);
  const zim::Archive archive(archive_.string());
  // Follows the links from the main page; `pages` and `resources` are what it reached, `broken`
  // has to stay empty.
  const ArchiveCrawl crawl = CrawlFromMainPage(archive);
  EXPECT_EQ(crawl.broken, std::vector<std::string>{});
  int redirects = 0;
  // `titles` and `redirects` run in parallel: the same index belongs to the same article.
  const WordList articles = data.GetStore().ReadAllTitles();
  for (size_t i = 0; i < articles.titles.size(); ++i) {
    const std::string title = Cp1251ToUtf8(articles.titles[i]);
    // The path is made from the cp1251 title as stored, while the entry's title is compared in
    // UTF-8.
    const std::string path = ArticlePath(articles.titles[i]);
    const zim::Entry entry = archive.getEntryByPath(path);
    EXPECT_EQ(entry.getTitle(), title);
    const bool redirect = articles.redirects[i];
    EXPECT_EQ(entry.isRedirect(), redirect) << title;
    redirects += redirect;
    if (!redirect) {
      // Links write Ё as Е, so an article with Ё in its title is found
      // through the title search only, in the viewer as in a reader.
      if (title.find("Ё") == std::string::npos) {
        EXPECT_TRUE(crawl.pages.contains(path)) << title;
      }
      EXPECT_EQ(PageTitle(EntryText(archive, path)), title);
    }
  }
  // Makes sure that the sample really has redirects, so that the checks above covered both kinds
  // of entry.
  EXPECT_GT(redirects, 0);
  int pictures = 0;
  for (const auto& file : fs::recursive_directory_iterator(fs::path(encyclopedia_) / "Images")) {
    if (!file.is_regular_file()) continue;
    // Takes just the last folder name and the file name, as in "Images/hra/000001.jpg", so the
    // pictures must lie exactly one folder below Images.
    const std::string path = "Images/" + file.path().parent_path().filename().string() + "/" +
                             file.path().filename().string();
    const zim::Item item = archive.getEntryByPath(path).getItem();
    EXPECT_EQ(item.getMimetype(), "image/jpeg") << path;
    // The archive must hold the picture byte for byte as it is on disk.
    EXPECT_EQ(std::string(item.getData()), ReadFile(file.path())) << path;
    EXPECT_TRUE(crawl.resources.contains(path)) << path;
    ++pictures;
  }
  EXPECT_GT(pictures, 8);
}

TEST_F(SampleZimTest, ZimcheckPasses) {
  if (!Installed("zimcheck")) GTEST_SKIP() << "zimcheck (Debian zim-tools) is not installed";
  // This form of RunAndWait also makes /usr/bin/ the working folder, so a relative archive path
  // would not be found.
  const std::optional<ProcessResult> check = RunAndWait("/usr/bin/", {"zimcheck", archive_.string()});
  // Tells "could not be started" apart from a check that ran and failed, which the next lines
  // report with its output.
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->succeeded) << check->output;
  EXPECT_NE(check->output.find("Overall Test Status: Pass"), std::string::npos) << check->output;
}

TEST_F(SampleZimTest, KiwixServeServesTheStartPageAndAPicture) {
  if (!Installed("kiwix-serve")) GTEST_SKIP() << "kiwix-serve (Debian kiwix-tools) is not installed";
  const int port = FreePort();
  const std::string portText = "--port=" + std::to_string(port);
  // The pointers lead into portText and archive_, so both have to live until the spawn returns.
  const char* argv[] = {"kiwix-serve", "--address=127.0.0.1", portText.c_str(), archive_.c_str(), nullptr};
  pid_t server = 0;
  ASSERT_EQ(::posix_spawn(&server, "/usr/bin/kiwix-serve", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  httplib::Client client("127.0.0.1", port);
  httplib::Result start = client.Get("/kalvoro");
  // The server needs a moment before it listens, and until then a request gives an empty result. A
  // hundred tries 50 ms apart allow it about five seconds.
  for (int attempt = 0; attempt < 100 && !start; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    start = client.Get("/kalvoro");
  }
  ASSERT_TRUE(start) << "kiwix-serve did not answer";
  // httplib does not follow redirects unless told to, so the redirect to the main page itself can
  // be checked.
  EXPECT_EQ(start->status, 302);
  EXPECT_TRUE(start->get_header_value("Location").ends_with("/kalvoro/" + ArticlePath("СОДЕРЖАНИЕ"_cp)))
      << start->get_header_value("Location");
  // The title is Cyrillic, so the path has to be percent-encoded for the request, while the
  // Location above is compared with the unencoded path.
  const std::string mainPage = "/kalvoro/" + PercentEncodePath(ArticlePath("СОДЕРЖАНИЕ"_cp));
  const httplib::Result page = client.Get(mainPage);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // Only the start is compared, as a charset may follow the type.
  EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
  EXPECT_NE(page->body.find("<TITLE>СОДЕРЖАНИЕ</TITLE>"), std::string::npos);
  const httplib::Result picture = client.Get("/kalvoro/Images/hra/000001.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
  // Fetching a picture over HTTP must give the same bytes as the file that went into the export.
  EXPECT_EQ(picture->body, ReadFile(fs::path(encyclopedia_) / "Images" / "hra" / "000001.jpg"));
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
}

TEST_F(SampleZimTest, ProcessRunShowsTheToolsProgressAndMessage) {
  RecordingProgress progress;
  // A second archive beside the suite's own; it is removed at the end so that folder_ again holds
  // one entry.
  const fs::path archive = folder_ / "process.zim";
  const ExportResult result = ZimExportProcess(programs_, encyclopedia_, "http://site", archive).Run(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFinished) << result.message;
  ASSERT_FALSE(progress.texts.empty());
  // The first text must already be a progress line, and its count must start at 1.
  EXPECT_EQ(progress.texts.front().rfind("Импортировано 1 статей из "_cp, 0), 0u);
  EXPECT_GT(progress.maximum, 400);
  // Shows that the run let the caller handle events while the tool was working.
  EXPECT_GT(progress.eventRounds, 0);
  EXPECT_EQ(result.articles_written, progress.maximum);
  EXPECT_EQ(result.message, std::string("Экспорт в формат ZIM закончен. Файл "_cp) + archive.string());
  // The site address passed to the constructor has to arrive in the archive's metadata.
  EXPECT_EQ(zim::Archive(archive.string()).getMetadata("Source"), "http://site");
  fs::remove(archive);
}

TEST_F(SampleZimTest, ProcessRunStopsOnCancelAndLeavesNothing) {
  RecordingProgress progress;
  // Evaluated on each round of events: it asks to cancel only once a progress text has come, so
  // the tool is stopped in the middle of its work and not before it began.
  progress.onEvents = [&] { progress.cancel = !progress.texts.empty(); };
  const ExportResult result = ZimExportProcess(programs_, encyclopedia_, "http://site", folder_ / "cancelled.zim").Run(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kCancelled);
  // A cancelled run gives no message, unlike a finished or a failed one.
  EXPECT_TRUE(result.message.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), {}), 1);  // the archive of the suite only
}

TEST_F(SampleZimTest, ProcessRunReportsTheToolsError) {
  RecordingProgress progress;
  // The folder is deliberately not created, so the tool cannot write the archive and has to fail.
  const fs::path archive = folder_ / "no such folder" / "kalvoro.zim";
  const ExportResult result = ZimExportProcess(programs_, encyclopedia_, "http://site", archive).Run(progress);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  // The tool's error starts with the path of the archive, and it must come through with nothing
  // put before it.
  EXPECT_EQ(result.message.rfind(archive.string(), 0), 0u) << result.message;
  EXPECT_EQ(result.articles_written, 0);
}

// A real full disk: a small file system mounted for the test, smaller than
// the archive, so that the export cannot end well however fast it runs.
TEST_F(SampleZimTest, FullDiskIsReportedAndLeavesNothing) {
  const fs::path small = folder_ / "small";
  fs::create_directory(small);
  // Mounting needs privileges that an ordinary user lacks, so without them the test is skipped
  // rather than failed.
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no permission to mount a small file system";
  RecordingProgress progress;
  const ExportResult result = ZimExportProcess(programs_, encyclopedia_, "http://site", small / "kalvoro.zim").Run(progress);
  // Looked at before unmounting: afterwards the path shows the bare folder below, which is empty
  // whatever the export left.
  const bool empty = fs::is_empty(small);
  ::umount2(small.c_str(), MNT_DETACH);
  // fs::remove takes away only an empty folder and cannot remove a mount point, so it has to
  // follow the unmounting.
  fs::remove(small);
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  // The message names the folder that ran full, not the archive file.
  EXPECT_EQ(result.message, std::string("Недостаточно места на диске: "_cp) + small.string());
  EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace kalvoro
