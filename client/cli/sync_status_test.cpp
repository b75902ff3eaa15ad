// kalvoro-tool sync's exit status comes from how the run ended: 0 only for a
// completed run, 1 for an error it names on the error output, 3 for a run a
// failed request stopped (the log says why; the next run resumes), 130 for a
// run the user stopped with Ctrl+C, as every command of the tool.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "cli/tool_runs.h"
#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

struct StatusCase {
  const char* name;
  std::vector<std::string> server_options;
  bool server_down;       // the site is a port where nothing listens
  const char* raw_texts;  // the reply to every request of new texts, when given
  const char* interrupt_after;  // Ctrl+C once the run writes this line, when given
  int status;
  const char* output;     // what the run writes (UTF-8)
};

class SyncStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SyncStatusTest, ExitStatusFollowsTheResult) {
  const StatusCase& c = GetParam();
  std::vector<std::string> options = c.server_options;
  if (c.raw_texts) {
    const std::string reply = NewTestFolder("reply") + "read.txt";
    WriteFile(reply, c.raw_texts);
    options.insert(options.end(), {"--raw", "/client/read=" + reply});
  }
  ServerProcess server(MakeProgramFolder({ArticleRecord(1, 1, "ONE"), ArticleRecord(2, 2, "TWO")}), options);
  const std::string site =
      c.server_down ? "http://127.0.0.1:" + std::to_string(ClosedPort()) : server.Address();
  const std::vector<std::string> sync = {"sync", NewTestFolder("status"), "--site", site, "--pictures", "none"};
  if (c.interrupt_after) {
    int out = -1;
    const pid_t tool = StartProgram("kalvoro-tool", sync, out);
    ASSERT_GT(tool, 0);
    ASSERT_TRUE(WaitForLines(out, c.interrupt_after, 1));
    kill(tool, SIGINT);
    EXPECT_TRUE(WaitForLines(out, "Запрос на прерывание операции", 1));
    EXPECT_TRUE(WaitForLines(out, c.output, 1));
    EXPECT_EQ(FinishProgram(tool, out), c.status);
    return;
  }
  const ProcessResult run = cli_testing::RunTool(sync);
  EXPECT_EQ(run.exitCode, c.status) << run.output;
  EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SyncStatusTest,
    ::testing::Values(
        StatusCase{"completed", {}, false, nullptr, nullptr, 0, "Обновление завершено."},
        StatusCase{"server_down", {}, true, nullptr, nullptr, 3, "Нет доступа к серверу 127.0.0.1"},
        StatusCase{"outdated_protocol", {"--protocol", "4"}, false, nullptr, nullptr, 1,
                   "kalvoro-tool sync: У вас устаревшая версия программы."},
        StatusCase{"index_dropped", {"--drop", "/client/index"}, false, nullptr, nullptr, 3, "Синхронизация прервана"},
        StatusCase{"bad_record", {}, false, "x$$$1$$$0$$$BAD$$$2020-01-01 00:08$$$1$$$0$$$a$$$text$$$", nullptr, 1,
                   "kalvoro-tool sync: Сервер прислал неверную запись: 'x'"},
        StatusCase{"cancelled", {"--slow", "/client/read=20000"}, false, nullptr, "Смотрим новые редакции текстов...",
                   130, "Процесс обновления прерван пользователем!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvoro
