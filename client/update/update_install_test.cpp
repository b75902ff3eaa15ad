// The update check and installation against a real kalvoro-server offering an
// update folder on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "text/error.h"
#include "update/signature.h"
#include "sync/sync_test_support.h"
#include "update/update_check.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

class UpdateInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    update_folder_ = NewTestFolder("update");
    WriteFile(update_folder_ + "kalvoro", "new program");
    WriteFile(update_folder_ + "style.css.tpl", "body { font-size: %d px }");
    WriteFile(update_folder_ + "style-night.css.tpl", "body { background: #000 }");
    WriteFile(update_folder_ + "WhatsNew.txt", "what is new");
    app_folder_ = NewTestFolder("app");
    WriteFile(app_folder_ + "kalvoro", "old program");
    WriteFile(app_folder_ + "style.css.tpl", "old style");
  }

  // Signs the update folder's files as they are now with the given key.
  void Publish(const std::string& version, const std::string& private_hex) {
    UpdateInfo info{version, {}};
    for (const std::string_view name : kUpdateFileNames) {
      const std::string content = ReadFile(update_folder_ + std::string(name));
      info.files.push_back({std::string(name), content.size(), Sha256Hex(content)});
    }
    WriteFile(update_folder_ + "kalvoro.inf", SignUpdateInfo(info, private_hex));
  }

  UpdateSource Source(const ServerProcess& server) const {
    return {server.Address(), server.Address(), release_.public_hex, "1.2"};
  }

  void ExpectUntouched() {
    EXPECT_EQ(ReadFile(app_folder_ + "kalvoro"), "old program");
    EXPECT_EQ(ReadFile(app_folder_ + "style.css.tpl"), "old style");
    EXPECT_FALSE(Exists(app_folder_ + "WhatsNew.txt"));
    EXPECT_FALSE(Exists(app_folder_ + "kalvoro.new"));
  }

  SigningKeys release_ = GenerateSigningKeys();
  std::string update_folder_;
  std::string app_folder_;
  std::string db_folder_ = MakeProgramFolder({});
  HttpClient http_;
};

TEST_F(UpdateInstallTest, GoodSignatureInstallsEveryFileAndKeepsTheOldProgram) {
  Publish("1.3", release_.private_hex);
  ServerProcess server(db_folder_, {"--update-folder", update_folder_});
  const UpdateCheckResult check = CheckForUpdate(http_, Source(server));
  ASSERT_EQ(check.outcome, UpdateCheckOutcome::kUpdateAvailable) << check.message;
  EXPECT_EQ(check.info.version, "1.3");

  InstallUpdate(http_, Source(server), check.info, app_folder_);
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro"), "new program");
  EXPECT_EQ(ReadFile(app_folder_ + "style.css.tpl"), "body { font-size: %d px }");
  EXPECT_EQ(ReadFile(app_folder_ + "style-night.css.tpl"), "body { background: #000 }");
  EXPECT_EQ(ReadFile(app_folder_ + "WhatsNew.txt"), "what is new");
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro.old"), "old program");
  EXPECT_FALSE(Exists(app_folder_ + "kalvoro.new"));
  struct stat status {};
  ASSERT_EQ(stat((app_folder_ + "kalvoro").c_str(), &status), 0);
  EXPECT_TRUE(status.st_mode & S_IXUSR);

  RemoveOldProgram(app_folder_);
  EXPECT_FALSE(Exists(app_folder_ + "kalvoro.old"));
}

TEST_F(UpdateInstallTest, SignatureByAnotherKeyIsRefused) {
  Publish("1.3", GenerateSigningKeys().private_hex);
  ServerProcess server(db_folder_, {"--update-folder", update_folder_});
  const UpdateCheckResult check = CheckForUpdate(http_, Source(server));
  EXPECT_EQ(check.outcome, UpdateCheckOutcome::kFailed);
  EXPECT_FALSE(check.message.empty());
  ExpectUntouched();
}

TEST_F(UpdateInstallTest, FileChangedAfterSigningInstallsNothing) {
  Publish("1.3", release_.private_hex);
  WriteFile(update_folder_ + "WhatsNew.txt", "WHAT IS NEW");  // same size, other bytes
  ServerProcess server(db_folder_, {"--update-folder", update_folder_});
  const UpdateCheckResult check = CheckForUpdate(http_, Source(server));
  ASSERT_EQ(check.outcome, UpdateCheckOutcome::kUpdateAvailable) << check.message;
  EXPECT_THROW(InstallUpdate(http_, Source(server), check.info, app_folder_), Error);
  ExpectUntouched();
}

TEST_F(UpdateInstallTest, SameOrOlderVersionIsNoUpdate) {
  for (const char* version : {"1.2", "1.1.9", "0.5"}) {
    Publish(version, release_.private_hex);
    ServerProcess server(db_folder_, {"--update-folder", update_folder_});
    EXPECT_EQ(CheckForUpdate(http_, Source(server)).outcome, UpdateCheckOutcome::kNoUpdate) << version;
  }
}

TEST_F(UpdateInstallTest, MissingInformationOrServerIsAFailure) {
  ServerProcess server(db_folder_);
  EXPECT_EQ(CheckForUpdate(http_, Source(server)).outcome, UpdateCheckOutcome::kFailed);
  UpdateSource down = Source(server);
  down.site_address = "http://127.0.0.1:" + std::to_string(ClosedPort());
  const UpdateCheckResult check = CheckForUpdate(http_, down);
  EXPECT_EQ(check.outcome, UpdateCheckOutcome::kFailed);
  EXPECT_NE(check.message.find("127.0.0.1"), std::string::npos);
}

}  // namespace
}  // namespace kalvoro
