// The checks at start: the program update check against a real kalvoro-server
// offering a signed update, the article check timer, and the question about new articles.
#include "shell/sync/update_chain.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "shell/net/address_settings.h"
#include "text/cp1251_literal.h"
#include "shell/net/proxy_settings.h"
#include "shell/qt_text.h"
#include "update/signature.h"
#include "shell/sync/store_sync_settings.h"
#include "shell/stored_values.h"
#include "shell/sync/sync_ui_fixture.h"
#include "shell/sync/sync_window.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace sync_testing;
using namespace sync_ui_testing;

// The fixture joins a client, a server and a chain whose synchronization command only counts its
// calls. The members stand in order of need: the proxy settings, the window and the chain hold
// references to members above them, so moving one up would hand out an object not yet built. The
// tests take version 1.2 as no update and 1.3 as a newer one.
class UpdateChainTest : public ::testing::Test {
 protected:
  // Publishes a signed update of the given version; the server offers it
  // beside the newer edition of the encyclopedia.
  void Serve(const std::string& version, const std::string& private_hex) {
    WriteFile(update_folder_ + "kalvoro", "new program " + version);
    WriteFile(update_folder_ + "WhatsNew.txt", "news");
    UpdateInfo info{version, {}};
    for (const char* name : {"kalvoro", "WhatsNew.txt"}) {
      // The content is read back from the folder, so size and hash describe the bytes the server
      // will send: "new program 1.3" is listed with size 15.
      const std::string content = ReadFile(update_folder_ + name);
      info.files.push_back({name, content.size(), Sha256Hex(content)});
    }
    // Signed last, when the list holds both files. A key other than the one in release_ yields a
    // signature that does not match the public key StartServer stores.
    WriteFile(update_folder_ + "kalvoro.inf", SignUpdateInfo(info, private_hex));
    StartServer({"--update-folder", update_folder_});
  }

  // The server beside the newer edition of the encyclopedia.
  void StartServer(const std::vector<std::string>& options) {
    server_ = std::make_unique<ServerProcess>(MakeProgramFolder(ServerArticles()), options);
    client_.PointAt(server_->Address());
    // The chain reads the address and the key from this store when a check starts, so they must be
    // written before CheckProgram is called.
    client_.store->WriteValue(kUpdateServerAddress, server_->Address());
    client_.store->WriteValue(kUpdatePublicKey, release_.public_hex);
  }

  // Runs the program check and waits for its outcome.
  UpdateOutcome CheckProgram(bool manual) {
    // The spy records only what is emitted after it is made, so it comes before the call. Its wait
    // runs the event loop, which delivers the worker's queued answer. It needs an emission during
    // the wait, so this helper does not suit a packaged chain, which emits before CheckProgram
    // returns.
    QSignalSpy done(&chain_, &UpdateChain::ProgramCheckDone);
    chain_.CheckProgram(manual);
    EXPECT_TRUE(done.wait(15000));
    // After a timeout the spy is empty and front() would be invalid. The expectation above has
    // then already failed the test, and kFailed only fills the return value.
    return done.isEmpty() ? UpdateOutcome::kFailed : done.front().front().value<UpdateOutcome>();
  }

  SigningKeys release_ = GenerateSigningKeys();
  std::string update_folder_ = NewTestFolder("update");
  std::string app_folder_ = NewTestFolder("app");
  ClientSetup client_;
  MemorySecretStore secrets_;
  ProxySettings proxy_{*client_.store, secrets_};
  StoreSyncSettings settings_{*client_.store, proxy_};
  SyncWindow sync_window_{*client_.data, settings_, *client_.store};
  int update_executed_ = 0;
  // The folder makes this an unpackaged chain. The counter tells whether the user's Yes reached
  // the synchronization command.
  UpdateChain chain_{*client_.store, proxy_, sync_window_, app_folder_, [this] { ++update_executed_; }, nullptr};
  std::unique_ptr<ServerProcess> server_;
};

const QString& NewArticlesQuestion() {
  static const QString text = ToQ("Найдены обновления статей энциклопедии. Желаете обновить энциклопедию сейчас?"_cp);
  return text;
}

TEST_F(UpdateChainTest, NoProgramUpdateLeadsToTheQuestionAboutNewArticles) {
  Serve("1.2", release_.private_hex);
  BoxAnswerer answerer(QMessageBox::Yes);
  EXPECT_EQ(CheckProgram(false), UpdateOutcome::kUpToDate);
  EXPECT_TRUE(chain_.ArticleCheckTimer().isActive());
  EXPECT_EQ(chain_.ArticleCheckTimer().interval(), 3000);
  // CheckArticles stops the timer as its first step, so an inactive timer means that the article
  // check was entered. The 10000 ms leave room for the 3000 ms delay and the server's answer.
  ASSERT_TRUE(WaitUntil([this] { return !chain_.ArticleCheckTimer().isActive(); }, 10000));
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_EQ(answerer.Texts()[0], NewArticlesQuestion());
  EXPECT_EQ(update_executed_, 1);
}

// The demo server offers no program update: the chain goes on to the article check.
TEST_F(UpdateChainTest, ServerWithoutAnUpdateLeadsToTheQuestionAboutNewArticles) {
  StartServer({});
  BoxAnswerer answerer(QMessageBox::Yes);
  EXPECT_EQ(CheckProgram(false), UpdateOutcome::kUpToDate);
  ASSERT_TRUE(chain_.ArticleCheckTimer().isActive());
  ASSERT_TRUE(WaitUntil([this] { return !chain_.ArticleCheckTimer().isActive(); }, 10000));
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_EQ(answerer.Texts()[0], NewArticlesQuestion());
  EXPECT_EQ(update_executed_, 1);
}

TEST_F(UpdateChainTest, AnsweringNoStartsNothing) {
  Serve("1.2", release_.private_hex);
  BoxAnswerer answerer(QMessageBox::No);
  CheckProgram(false);
  // Called directly to spare the 3000 ms delay. It also stops the timer the program check has just
  // started, so the question is not asked a second time.
  chain_.CheckArticles();
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_EQ(update_executed_, 0);
  EXPECT_FALSE(chain_.ArticleCheckTimer().isActive());
}

TEST_F(UpdateChainTest, NoQuestionWhenTheArticleCheckIsSwitchedOff) {
  Serve("1.2", release_.private_hex);
  // The flag is read when the timer fires, not when the program check starts, so the timer still
  // runs and only the question is left out.
  WriteFlag(*client_.store, kAutoCheckUpdateDB, false);
  BoxAnswerer answerer(QMessageBox::Yes);
  EXPECT_EQ(CheckProgram(false), UpdateOutcome::kUpToDate);
  ASSERT_TRUE(WaitUntil([this] { return !chain_.ArticleCheckTimer().isActive(); }, 10000));
  // A box that must not appear cannot be waited for, so one wrongly asked gets another 100 ms to
  // show up.
  QTest::qWait(100);
  EXPECT_TRUE(answerer.Texts().empty());
  EXPECT_EQ(update_executed_, 0);
}

TEST_F(UpdateChainTest, UpdateWithAGoodSignatureIsInstalledAfterTheUserAgrees) {
  Serve("1.3", release_.private_hex);
  // An existing program file is needed to see that the update keeps it under the .old name.
  WriteFile(app_folder_ + "kalvoro", "old program");
  BoxAnswerer answerer(QMessageBox::Yes);
  EXPECT_EQ(CheckProgram(true), UpdateOutcome::kInstalled);
  ASSERT_EQ(answerer.Texts().size(), 2u);  // the offer, then the result
  EXPECT_TRUE(answerer.Texts()[0].contains("1.3"));
  EXPECT_EQ(answerer.Texts()[1],
            ToQ("Новая версия программы установлена. Она начнёт работу при следующем запуске программы."_cp));
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro"), "new program 1.3");
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro.old"), "old program");
  EXPECT_EQ(ReadFile(app_folder_ + "WhatsNew.txt"), "news");
  EXPECT_FALSE(chain_.ArticleCheckTimer().isActive());  // no article check after a found update
}

TEST_F(UpdateChainTest, DecliningTheUpdateInstallsNothing) {
  Serve("1.3", release_.private_hex);
  WriteFile(app_folder_ + "kalvoro", "old program");
  BoxAnswerer answerer(QMessageBox::No);
  // The check is not manual, yet the offer is shown, since it is a question asked while the update
  // is finished. The declined result adds no box, which leaves one text.
  EXPECT_EQ(CheckProgram(false), UpdateOutcome::kDeclined);
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro"), "old program");
  EXPECT_FALSE(Exists(app_folder_ + "WhatsNew.txt"));
}

TEST_F(UpdateChainTest, UpdateWithABadSignatureIsRefused) {
  // The update is signed with a fresh key pair while the client holds the public key of release_,
  // so the signature is well formed but belongs to another key.
  Serve("1.3", GenerateSigningKeys().private_hex);
  WriteFile(app_folder_ + "kalvoro", "old program");
  BoxAnswerer answerer(QMessageBox::Ok);
  EXPECT_EQ(CheckProgram(true), UpdateOutcome::kFailed);
  // One box means that the refusal came without an offer to install before it.
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_EQ(answerer.Texts()[0],
            ToQ("Сведения об обновлении программы не подписаны ключом выпуска программы. Обновление отклонено."_cp));
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro"), "old program");
  EXPECT_FALSE(chain_.ArticleCheckTimer().isActive());
}

// A program the system's package manager installed leaves its files to the
// package manager: asked to update, it names the command and fetches nothing,
// even with a newer version on offer; at start it goes on to the article check.
TEST_F(UpdateChainTest, APackagedProgramIsUpdatedByThePackageManager) {
  Serve("1.3", release_.private_hex);
  WriteFile(app_folder_ + "kalvoro", "old program");
  UpdateChain packaged{*client_.store, proxy_, sync_window_, std::nullopt, [] {}, nullptr};
  QSignalSpy done(&packaged, &UpdateChain::ProgramCheckDone);
  BoxAnswerer answerer(QMessageBox::Ok);
  packaged.CheckProgram(true);
  // No waiting is needed: without a program folder the signal is emitted inside CheckProgram.
  ASSERT_EQ(done.size(), 1);
  EXPECT_EQ(done.front().front().value<UpdateOutcome>(), UpdateOutcome::kPackaged);
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_TRUE(answerer.Texts()[0].startsWith(ToQ("Программа установлена из пакета"_cp)));
  EXPECT_TRUE(answerer.Texts()[0].contains("sudo apt install --only-upgrade kalvoro"));
  // A manual request shows the message instead of starting the timer; the call with false below
  // does the reverse.
  EXPECT_FALSE(packaged.ArticleCheckTimer().isActive());
  packaged.CheckProgram(false);
  EXPECT_EQ(answerer.Texts().size(), 1u);  // the start says nothing
  EXPECT_TRUE(packaged.ArticleCheckTimer().isActive());
  // Stopped so that the article check, which asks the server, cannot add to the requests counted
  // next.
  packaged.ArticleCheckTimer().stop();
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro"), "old program");
  EXPECT_FALSE(Exists(app_folder_ + "WhatsNew.txt"));
}

TEST_F(UpdateChainTest, FailedCheckAtStartIsQuietAndAsksNothing) {
  // Nothing listens on this port and no server is started, so the check fails. Only an up-to-date
  // outcome starts the timer, so the article question stays away too.
  client_.PointAt("http://127.0.0.1:" + std::to_string(ClosedPort()));
  BoxAnswerer answerer(QMessageBox::Ok);
  EXPECT_EQ(CheckProgram(false), UpdateOutcome::kFailed);
  EXPECT_TRUE(answerer.Texts().empty());
  EXPECT_FALSE(chain_.ArticleCheckTimer().isActive());
}

}  // namespace
}  // namespace kalvoro
