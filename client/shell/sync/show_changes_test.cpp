// "Показать изменения" at the end of a synchronization run: shown only after
// a run that changed articles; it closes the window and asks for "Что нового".
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "shell/net/proxy_settings.h"
#include "shell/sync/store_sync_settings.h"
#include "shell/sync/sync_ui_fixture.h"
#include "shell/sync/sync_window.h"

namespace kalvoro {
namespace {

using namespace sync_testing;
using namespace sync_ui_testing;

TEST(ShowChangesTest, ShownAfterARunThatChangedArticlesAndAsksForWhatIsNew) {
  ClientSetup client;
  auto server = std::make_unique<ServerProcess>(MakeProgramFolder(ServerArticles()), std::vector<std::string>());
  client.PointAt(server->Address());
  MemorySecretStore secrets;
  ProxySettings proxy(*client.store, secrets);
  StoreSyncSettings settings(*client.store, proxy);
  SyncWindow window(*client.data, settings, *client.store);
  window.TypeChoice().button(1)->click();
  window.PicturesChoice().button(2)->click();
  window.show();
  ASSERT_TRUE(WaitUntil([&] { return !window.EndField()->text().isEmpty(); }));
  EXPECT_FALSE(window.ShowChangesButton()->isVisible());

  window.StartButton()->click();  // returns when the run has ended
  EXPECT_TRUE(window.ShowChangesButton()->isVisible());
  window.StartButton()->click();  // nothing new the second time
  EXPECT_FALSE(window.ShowChangesButton()->isVisible());

  const QSignalSpy asked(&window, &SyncWindow::ChangesRequested);
  // The server changes again: the button comes back and leads on.
  server = std::make_unique<ServerProcess>(MakeProgramFolder(LocalArticles()), std::vector<std::string>());
  client.PointAt(server->Address());
  window.StartButton()->click();
  ASSERT_TRUE(window.ShowChangesButton()->isVisible());
  window.ShowChangesButton()->click();
  EXPECT_EQ(asked.count(), 1);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace kalvoro
