// The main window's server commands on a plain parent window: the modal
// synchronization window with the page rebuilt after it, the refetch of the
// shown article, and the checks started when the window is first shown.
#include "shell/sync/sync_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "store/article_fields.h"
#include "store/store.h"
#include "shell/net/proxy_settings.h"
#include "shell/stored_values.h"
#include "shell/sync/store_sync_settings.h"
#include "sync/file_sync_settings.h"
#include "shell/sync/sync_ui_fixture.h"
#include "shell/sync/update_chain.h"
#include "shell/sync/sync_window.h"

namespace kalvoro {
namespace {

using namespace sync_testing;
using namespace sync_ui_testing;

class SyncCommandsTest : public ::testing::Test {
 protected:
  SyncCommandsTest() {
    server_ = std::make_unique<ServerProcess>(MakeProgramFolder(ServerArticles()));
    client_.PointAt(server_->Address());
    auto secrets = std::make_unique<MemorySecretStore>();
    secrets->secrets["ProxyPassword:" + client_.ini] = "kept";
    commands_ = std::make_unique<SyncCommands>(*client_.data, *client_.store, &main_window_,
                                               [this] { rebuilt_.push_back(client_.data->EditionText()); },
                                               std::move(secrets));
  }

  ClientSetup client_;
  std::unique_ptr<ServerProcess> server_;
  QWidget main_window_;
  std::vector<std::string> rebuilt_;
  std::unique_ptr<SyncCommands> commands_;
};

TEST_F(SyncCommandsTest, UpdateExecuteShowsTheWindowModalAndRebuildsThePageAfter) {
  SyncWindow& window = commands_->Window();
  bool wasModal = false;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!window.isVisible() || window.EndField()->text().isEmpty()) return;  // opening checks still running
    wasModal = window.isModal() && QApplication::activeModalWidget() == &window;
    EXPECT_TRUE(rebuilt_.empty());
    window.CloseButton()->click();
  });
  closer.start();
  commands_->OpenSyncWindow();
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(rebuilt_.size(), 1u);
  EXPECT_EQ(window.ServerEdition()->text(), "01.01.2020 00:08");
}

TEST_F(SyncCommandsTest, RefreshFetchesTheShownArticleKeepingItsTime) {
  Store& store = client_.data->GetStore();
  const auto before = store.FindByTitle("GAMMA");
  ASSERT_TRUE(before);
  commands_->RefreshArticle("GAMMA");
  const auto after = store.FindByTitle("GAMMA");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->text, "new text of gamma");
  EXPECT_EQ(after->time, before->time);
  EXPECT_TRUE(LogLines(commands_->Window().Log()).empty());  // hidden: nothing logged
  commands_->RefreshArticle("NO SUCH ARTICLE");                 // nothing to fetch
}

TEST_F(SyncCommandsTest, FirstShowAppliesTheProxyAndStartsTheProgramCheck) {
  client_.store->WriteValue("ProxyUse", "True");
  client_.store->WriteValue("ProxyServer", "127.0.0.1");
  QSignalSpy checked(&commands_->Chain(), &UpdateChain::ProgramCheckDone);
  main_window_.show();
  EXPECT_TRUE(commands_->Proxy().Record().use);
  EXPECT_EQ(commands_->Proxy().Record().password, "kept");  // from the secret store
  EXPECT_TRUE(checked.wait(15000));
}

// The program opened on an encyclopedia folder that is not the portable
// program's own: its synchronization resumes at the folder's point (the file
// kalvoro-tool keeps it in too), and the portable folder's point in the
// user's settings stays as it was.
TEST_F(SyncCommandsTest, AFolderOfItsOwnResumesAtItsOwnPoint) {
  client_.store->WriteValue(kUpdateLastID, "2");
  const std::string points = client_.folder + "sync-state.txt";
  WriteFile(points, "UpdateLastID=3\n");
  commands_ = std::make_unique<SyncCommands>(*client_.data, *client_.store, &main_window_, [] {},
                                             std::make_unique<MemorySecretStore>(),
                                             ProgramPlace{{}, true, true});
  SyncWindow& window = commands_->Window();
  window.TypeChoice().button(1)->click();      // custom:
  window.PicturesChoice().button(2)->click();  // full texts, no pictures
  QTimer runner;
  runner.setInterval(20);
  QObject::connect(&runner, &QTimer::timeout, [&] {
    if (!window.isVisible() || window.EndField()->text().isEmpty()) return;  // opening checks still running
    runner.stop();
    window.StartButton()->click();  // returns when the run has ended
    window.CloseButton()->click();
  });
  runner.start();
  commands_->OpenSyncWindow();
  const std::vector<std::string> requests = server_->Requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "/client/index?lastid=3"), requests.end());
  EXPECT_EQ(std::find(requests.begin(), requests.end(), "/client/index?lastid=2"), requests.end());
  EXPECT_EQ(FileSyncSettings(points).UpdateLastID(), 0);  // the completed run starts over next time
  EXPECT_EQ(client_.store->ReadValue(kUpdateLastID), "2");
}

// Two encyclopedia folders never share a resume point; the portable folder's
// stored points are read as they always were.
TEST(StoreSyncSettingsTest, EveryFolderKeepsItsOwnResumePoints) {
  ClientSetup client;
  client.store->WriteValue(kUpdateLastID, "17");
  client.store->WriteValue(kPicLastID, "4");
  client.store->Save();
  client.Restart();
  MemorySecretStore secrets;
  ProxySettings proxy(*client.store, secrets);
  StoreSyncSettings portable(*client.store, proxy);
  const std::string first = NewTestFolder("first") + "sync-state.txt";
  const std::string second = NewTestFolder("second") + "sync-state.txt";
  StoreSyncSettings in_first(*client.store, proxy, first);
  StoreSyncSettings in_second(*client.store, proxy, second);
  EXPECT_EQ(portable.UpdateLastID(), 17);
  EXPECT_EQ(portable.PicLastID(), 4);
  EXPECT_EQ(in_first.UpdateLastID(), 0);
  in_first.SetUpdateLastID(40);
  in_first.SetPicLastID(5);
  EXPECT_EQ(in_first.UpdateLastID(), 40);
  EXPECT_EQ(in_first.PicLastID(), 5);
  EXPECT_EQ(in_second.UpdateLastID(), 0);
  EXPECT_EQ(in_second.PicLastID(), 0);
  EXPECT_EQ(portable.UpdateLastID(), 17);
  EXPECT_EQ(FileSyncSettings(first).UpdateLastID(), 40);
}

}  // namespace
}  // namespace kalvoro
