#include "shell/single_instance.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/instance_key.h"

namespace kalvoro {
namespace {

TEST(SingleInstance, SecondStartAsksTheFirstToComeForward) {
  const std::string key = InstanceKey("/tmp/single-instance-test-" + std::to_string(::getpid()) + "/");
  SingleInstance first(key);
  ASSERT_TRUE(first.Acquire());
  QSignalSpy activated(&first, &SingleInstance::Activate);

  SingleInstance second(key);
  EXPECT_FALSE(second.Acquire());
  // Both sides share one thread here, so the asking side cannot see the
  // answer; the request itself must arrive.
  second.AskRunningToActivate(200);
  EXPECT_TRUE(QTest::qWaitFor([&] { return activated.count() == 1; }, 5000));
}

TEST(SingleInstance, DifferentFoldersRunSideBySide) {
  SingleInstance a(InstanceKey("/tmp/side-a-" + std::to_string(::getpid()) + "/"));
  SingleInstance b(InstanceKey("/tmp/side-b-" + std::to_string(::getpid()) + "/"));
  EXPECT_TRUE(a.Acquire());
  EXPECT_TRUE(b.Acquire());
  EXPECT_NE(a.ServerName(), b.ServerName());
}

}  // namespace
}  // namespace kalvoro
