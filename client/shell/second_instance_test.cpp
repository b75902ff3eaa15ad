// The real program started twice from one program folder.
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

TEST(SecondInstance, SecondStartHandsOverToTheFirstAndEnds) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  MakeProgramFolder(folder, {{std::string("СОДЕРЖАНИЕ"_cp), "Start.\n"}});
  const std::string program = std::string(std::getenv("KALVORO_APP_DIR")) + "/kalvoro";
  ASSERT_TRUE(std::filesystem::exists(program));
  std::filesystem::copy_file(program, folder + "kalvoro");

  QProcess first;
  first.start(QString::fromStdString(folder + "kalvoro"), {});
  ASSERT_TRUE(first.waitForStarted());
  const SingleInstance probe(InstanceKey(folder));
  // Running and answering: the first instance holds the folder.
  ASSERT_TRUE(QTest::qWaitFor([&] { return probe.AskRunningToActivate(500); }, 30000));

  QProcess second;
  second.start(QString::fromStdString(folder + "kalvoro"), {});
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

}  // namespace
}  // namespace kalvoro
