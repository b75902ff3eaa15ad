// The real program started twice on one encyclopedia folder.
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "text/cp1251_literal.h"
#include "shell/instance_key.h"
#include "shell/shell_test_fixture.h"
#include "shell/single_instance.h"

namespace kalvoro {
namespace {

using namespace literals;

// The program in its own folder, or started elsewhere with --folder.
class SecondInstance : public ::testing::TestWithParam<bool> {};

TEST_P(SecondInstance, SecondStartHandsOverToTheFirstAndEnds) {
  const bool given = GetParam();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  MakeProgramFolder(folder, {{std::string("СОДЕРЖАНИЕ"_cp), "Start.\n"}});
  std::string program = std::string(std::getenv("KALVORO_APP_DIR")) + "/kalvoro";
  ASSERT_TRUE(std::filesystem::exists(program));
  QStringList arguments;
  if (given) {
    arguments = {"--folder", QString::fromStdString(folder)};
  } else {
    std::filesystem::copy_file(program, folder + "kalvoro");
    program = folder + "kalvoro";
  }

  QProcess first;
  first.start(QString::fromStdString(program), arguments);
  ASSERT_TRUE(first.waitForStarted());
  const SingleInstance probe(InstanceKey(folder));
  // Running and answering: the first instance holds the folder.
  ASSERT_TRUE(QTest::qWaitFor([&] { return probe.AskRunningToActivate(500); }, 30000));

  QProcess second;
  second.start(QString::fromStdString(program), arguments);
  ASSERT_TRUE(second.waitForFinished(15000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished();
  // A start after the killed one takes over the lock and the socket it left,
  // and removes them when it ends.
  SingleInstance next(InstanceKey(folder));
  EXPECT_TRUE(next.Acquire());
}

INSTANTIATE_TEST_SUITE_P(Starts, SecondInstance, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "GivenFolder" : "ProgramFolder");
                         });

}  // namespace
}  // namespace kalvoro
