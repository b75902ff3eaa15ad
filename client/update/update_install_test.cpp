// The update check and installation against a real kalvoro-server offering an
// update folder on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "text/cp1251_literal.h"
#include "update/signature.h"
#include "sync/sync_test_support.h"
#include "update/update_run.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace sync_testing;

// The fixture sets up both ends: update_folder_ holds the four files the server offers,
// app_folder_ the program to be updated. The program folder starts with only two of them, so an
// installation has to replace some files and create others.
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
      // Size and digest come from the bytes read back, so a file changed after this call no longer
      // matches what was signed.
      info.files.push_back({std::string(name), content.size(), Sha256Hex(content)});
    }
    WriteFile(update_folder_ + "kalvoro.inf", SignUpdateInfo(info, private_hex));
  }

  // Both addresses lead to the same server. The key is the release key, so information signed with
  // another pair does not verify. The running version is 1.2, which makes 1.3 newer and 1.1.9
  // older.
  UpdateSource Source(const ServerProcess& server) const {
    return {server.Address(), server.Address(), release_.public_hex, "1.2"};
  }

  // Compares with what SetUp wrote, so it holds only while no run in the same test has installed
  // anything. A remaining kalvoro.new would mean that a temporary file was not cleaned up.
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
  std::string asked;
  // The callback plays the user: it keeps the question for the comparison below and answers yes.
  const UpdateResult result = UpdateProgram(http_, Source(server), app_folder_, [&](const std::string& question) {
    asked = question;
    return true;
  });
  ASSERT_EQ(result.outcome, UpdateOutcome::kInstalled) << result.message;
  EXPECT_EQ(asked, "Доступна новая версия программы 1.3 (у вас версия 1.2). Загрузить и установить её сейчас?"_cp);
  EXPECT_EQ(result.message,
            "Новая версия программы установлена. Она начнёт работу при следующем запуске программы."_cp);
  EXPECT_EQ(result.version, "1.3");
  EXPECT_EQ(result.files_installed, 4);
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro"), "new program");
  EXPECT_EQ(ReadFile(app_folder_ + "style.css.tpl"), "body { font-size: %d px }");
  EXPECT_EQ(ReadFile(app_folder_ + "style-night.css.tpl"), "body { background: #000 }");
  EXPECT_EQ(ReadFile(app_folder_ + "WhatsNew.txt"), "what is new");
  // The old bytes must survive under the second name although kalvoro itself now has the new ones.
  EXPECT_EQ(ReadFile(app_folder_ + "kalvoro.old"), "old program");
  EXPECT_FALSE(Exists(app_folder_ + "kalvoro.new"));
  struct stat status {};
  // The owner's right to run the program comes from the mode InstallUpdate writes it with; nothing
  // in the download carries it.
  ASSERT_EQ(stat((app_folder_ + "kalvoro").c_str(), &status), 0);
  EXPECT_TRUE(status.st_mode & S_IXUSR);

  // The clean-up has to look for the same name that the installation gave the old program.
  RemoveOldProgram(app_folder_);
  EXPECT_FALSE(Exists(app_folder_ + "kalvoro.old"));
}

// Every run that does not install leaves the program folder as it was and
// says why, except when the user declined.
TEST_F(UpdateInstallTest, RunsThatInstallNothing) {
  struct Case {
    const char* name;
    const char* version;
    bool release_key;     // signed with the release key, or another one
    bool changed_file;    // a file changed after signing (same size, other bytes)
    bool server_down;
    bool folder_missing;  // the program folder cannot be written
    bool agree;
    UpdateOutcome outcome;
    std::string_view message;  // the message's start (cp1251)
  };
  // A row with version 1.3, the release key, no trouble flag and a yes would install. Each case
  // departs from that in one respect, so its outcome can be put down to that alone.
  const std::vector<Case> cases = {
      {"same version", "1.2", true, false, false, false, true, UpdateOutcome::kUpToDate,
       "Обновлений программы не найдено: у вас последняя версия."_cp},
      {"older version", "1.1.9", true, false, false, false, true, UpdateOutcome::kUpToDate,
       "Обновлений программы не найдено"_cp},
      {"declined", "1.3", true, false, false, false, false, UpdateOutcome::kDeclined, ""},
      {"another key", "1.3", false, false, false, false, true, UpdateOutcome::kFailed,
       "Сведения об обновлении программы не подписаны ключом выпуска программы."_cp},
      {"changed file", "1.3", true, true, false, false, true, UpdateOutcome::kFailed,
       "Файл обновления WhatsNew.txt не совпадает с подписанными сведениями об обновлении."_cp},
      {"server down", "1.3", true, false, true, false, true, UpdateOutcome::kFailed,
       "Нет доступа к серверу обновлений: http://127.0.0.1:"_cp},
      {"folder not writable", "1.3", true, false, false, true, true, UpdateOutcome::kFailed,
       "Не удалось записать файл обновления "_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Publish(c.version, c.release_key ? release_.private_hex : GenerateSigningKeys().private_hex);
    // Both texts are 11 bytes long, so the size check passes and only the digest can tell them
    // apart. This has to follow Publish, which would otherwise sign the changed text.
    if (c.changed_file) WriteFile(update_folder_ + "WhatsNew.txt", "WHAT IS NEW");
    ServerProcess server(db_folder_, {"--update-folder", update_folder_});
    UpdateSource source = Source(server);
    // Downloads use the other address, which still leads to the running server, so the expected
    // failure comes from the check.
    if (c.server_down) source.site_address = "http://127.0.0.1:" + std::to_string(ClosedPort());
    // The subfolder is never created, so the downloads succeed and opening the first temporary
    // file fails.
    const std::string target = c.folder_missing ? app_folder_ + "missing/" : app_folder_;
    const UpdateResult result =
        UpdateProgram(http_, source, target, [&](const std::string&) { return c.agree; });
    EXPECT_EQ(result.outcome, c.outcome);
    // Only the start is compared, as the rest can hold a port or a path that differs from run to
    // run.
    EXPECT_EQ(result.message.substr(0, c.message.size()), c.message);
    EXPECT_EQ(result.files_installed, 0);
    // All rounds share one program folder, so a file installed by one round would also fail the
    // rounds after it.
    ExpectUntouched();
    // Undoes the changed file so that the next round's Publish signs the original text.
    WriteFile(update_folder_ + "WhatsNew.txt", "what is new");
  }
}

// Only a version that is not newer may come unsigned.
TEST_F(UpdateInstallTest, UnsignedNewerVersionIsRefused) {
  Publish("1.3", release_.private_hex);
  const std::string signed_file = ReadFile(update_folder_ + "kalvoro.inf");
  // Cutting at the last signature line keeps the version and file lines intact, so the text
  // differs from a sound one only in being unsigned.
  WriteFile(update_folder_ + "kalvoro.inf", signed_file.substr(0, signed_file.rfind("signature ")));
  ServerProcess server(db_folder_, {"--update-folder", update_folder_});
  const UpdateResult result = UpdateProgram(http_, Source(server), app_folder_, [](const std::string&) { return true; });
  EXPECT_EQ(result.outcome, UpdateOutcome::kFailed);
  EXPECT_EQ(result.message,
            "Сведения об обновлении программы не подписаны ключом выпуска программы. Обновление отклонено."_cp);
  ExpectUntouched();
}

// A server without an update folder offers no update: whatever version the
// client runs, the check finds nothing newer and nothing is installed.
TEST_F(UpdateInstallTest, ServerWithoutAnUpdateOffersNoNewerVersion) {
  ServerProcess server(db_folder_);
  for (const char* running : {"1.2", "0.1"}) {
    SCOPED_TRACE(running);
    UpdateSource source = Source(server);
    source.current_version = running;
    const UpdateResult result = UpdateProgram(http_, source, app_folder_, [](const std::string&) { return true; });
    EXPECT_EQ(result.outcome, UpdateOutcome::kUpToDate) << result.message;
    EXPECT_EQ(result.message, "Обновлений программы не найдено: у вас последняя версия."_cp);
    ExpectUntouched();
  }
}

// A failed request is told in Russian: the status with what it means, or what
// became of the connection; the file asked for is named.
TEST_F(UpdateInstallTest, FailedRequestsAreToldInRussian) {
  struct Case {
    const char* name;
    std::vector<std::string> server_args;
    std::string_view told;  // before the address, cp1251
    bool names_file;
  };
  // The first case gets a 404 because Publish was not called: the folder has the program files but
  // no kalvoro.inf. The other cases make the server answer with a chosen status or drop its reply.
  // For 418 the message gives the bare number without an explanation.
  const std::vector<Case> cases = {
      {"information missing", {"--update-folder", update_folder_},
       "Сервер обновлений ответил ошибкой 404 (такого файла на сервере нет) на запрос файла "_cp, true},
      {"bad request", {"--error", "/client/kalvoro.inf=400"},
       "Сервер обновлений ответил ошибкой 400 (сервер не понял запрос) на запрос файла "_cp, true},
      {"server fault", {"--error", "/client/kalvoro.inf=503"},
       "Сервер обновлений ответил ошибкой 503 (сбой на сервере, повторите попытку позже) на запрос файла "_cp, true},
      {"rare status", {"--error", "/client/kalvoro.inf=418"},
       "Сервер обновлений ответил ошибкой 418 на запрос файла "_cp, true},
      {"connection lost", {"--drop-reply", "/client/kalvoro.inf"}, "Сервер обновлений прервал соединение."_cp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerProcess server(db_folder_, c.server_args);
    const UpdateCheckResult check = CheckForUpdate(http_, Source(server));
    EXPECT_EQ(check.outcome, UpdateCheckOutcome::kFailed);
    // Messages about a status end with the file's address and a full stop, while a lost connection
    // names no file and must equal the told text exactly.
    const std::string file = c.names_file ? server.Address() + "/client/kalvoro.inf." : "";
    EXPECT_EQ(check.message, std::string(c.told) + file);
    // The search is case-sensitive, so a lowercase http in an address does not count as a match.
    EXPECT_EQ(check.message.find("HTTP"), std::string::npos);
  }
}

}  // namespace
}  // namespace kalvoro
