/*
 * Checks the key against a table of Windows and Unix folders, bare roots included, and that two
 * different folders get different keys.
 */
#include "shell/instance_key.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

struct KeyCase {
  const char* folder;
  const char* key;
};

class InstanceKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(InstanceKeyTest, ReplacesEverySeparatorByOneStar) {
  // InstanceKey returns a std::string, so this compares characters with the const char* and not
  // addresses.
  EXPECT_EQ(InstanceKey(GetParam().folder), GetParam().key);
}

// Spaces, dots and the drive's colon must come through unchanged.
INSTANTIATE_TEST_SUITE_P(Folders, InstanceKeyTest,
                         ::testing::Values(KeyCase{"C:\\Program Files\\Kalvoro\\", "C:*Program Files*Kalvoro*"},
                                         KeyCase{"D:\\", "D:*"},
                                         KeyCase{"/opt/kalvoro/", "*opt*kalvoro*"},
                                         KeyCase{"/home/a b/x.y/", "*home*a b*x.y*"},
                                         KeyCase{"/", "*"}));

TEST(InstanceKey, DifferentFoldersGiveDifferentKeys) {
  EXPECT_NE(InstanceKey("/opt/a/"), InstanceKey("/opt/b/"));
}

}  // namespace
}  // namespace kalvoro
