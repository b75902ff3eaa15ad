// kalvoro-tool sync's exit status comes from how the run ended: 0 only for a
// completed run, 1 for an error it names on the error output, 3 for a run a
// failed request stopped (the log says why; the next run resumes), 130 for a
// run the user stopped with Ctrl+C, as every command of the tool. One Ctrl+C,
// logged once, stops the full-text build at the end of a stopped fill too,
// and the next run completes it. The line that tells how a run ended is
// written once.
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
  bool server_empty;      // the server holds no article
  bool server_down;       // the site is a port where nothing listens
  const char* raw_texts;  // the reply to every request of new texts, when given
  const char* interrupt_after;  // Ctrl+C once the run writes this line, when given
  int status;
  const char* output;     // what the run writes (UTF-8)
};

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class SyncStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SyncStatusTest, ExitStatusFollowsTheResult) {
  const StatusCase& c = GetParam();
  std::vector<std::string> options = c.server_options;
  if (c.raw_texts) {
    const std::string reply = NewTestFolder("reply") + "read.txt";
    WriteFile(reply, c.raw_texts);
    options.insert(options.end(), {"--raw", "/client/read=" + reply});
  }
  const std::string served = c.server_empty ? MakeProgramFolder()
                                            : MakeProgramFolder({ArticleRecord(1, 1, "ONE"), ArticleRecord(2, 2, "TWO")});
  ServerProcess server(served, options);
  const std::string site =
      c.server_down ? "http://127.0.0.1:" + std::to_string(ClosedPort()) : server.Address();
  const std::string folder = NewTestFolder("status");
  const std::vector<std::string> sync = {"sync", folder, "--site", site, "--pictures", "none"};
  if (c.interrupt_after) {
    int out = -1;
    const pid_t tool = StartProgram("kalvoro-tool", sync, out);
    ASSERT_GT(tool, 0);
    ASSERT_TRUE(WaitForLines(out, c.interrupt_after, 1));
    kill(tool, SIGINT);
    std::string rest;
    EXPECT_EQ(FinishProgram(tool, out, &rest), c.status);
    for (const char* line : {"Запрос на прерывание операции\n", c.output, "Построение указателя для поиска прервано"})
      EXPECT_EQ(Count(rest, line), 1) << line << "\n" << rest;
    ServerProcess unhurried(served);
    const ProcessResult next = cli_testing::RunTool({"sync", folder, "--site", unhurried.Address(), "--pictures", "none"});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("Указатель для поиска по тексту статей построен."), std::string::npos) << next.output;
    return;
  }
  const ProcessResult run = cli_testing::RunTool(sync);
  EXPECT_EQ(run.exitCode, c.status) << run.output;
  EXPECT_EQ(Count(run.output, c.output), 1) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SyncStatusTest,
    ::testing::Values(
        StatusCase{"completed", {}, false, false, nullptr, nullptr, 0, "Обновление завершено."},
        StatusCase{"nothing_to_fill", {}, true, false, nullptr, nullptr, 0, "indexed 0 of 0 articles"},
        StatusCase{"server_down", {}, false, true, nullptr, nullptr, 3, "Нет доступа к серверу 127.0.0.1"},
        StatusCase{"outdated_protocol", {"--protocol", "4"}, false, false, nullptr, nullptr, 1,
                   "kalvoro-tool sync: У вас устаревшая версия программы."},
        StatusCase{"index_dropped", {"--drop", "/client/index"}, false, false, nullptr, nullptr, 3,
                   "Синхронизация прервана"},
        StatusCase{"bad_record", {}, false, false, "x$$$1$$$0$$$BAD$$$2020-01-01 00:08$$$1$$$0$$$a$$$text$$$", nullptr,
                   1, "kalvoro-tool sync: Сервер прислал неверную запись: 'x'"},
        StatusCase{"cancelled", {"--slow", "/client/read=20000"}, false, false, nullptr,
                   "Смотрим новые редакции текстов...", 130, "Процесс обновления прерван пользователем!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvoro
