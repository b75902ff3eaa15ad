/*
 * Checks that stored values come back through the file and that a line without '=' is refused.
 * Both tests work on a path in a folder from NewTestFolder.
 */
#include "sync/file_sync_settings.h"

#include <gtest/gtest.h>

#include "text/error.h"
#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

TEST(FileSyncSettings, ValuesSurviveInTheFile) {
  const std::string path = NewTestFolder("settings") + "sync-state.txt";
  {
    FileSyncSettings settings(path);
    // Nothing is stored yet, so the number reads as 0 and the picture mode as its default.
    EXPECT_EQ(settings.UpdateLastID(), 0);
    EXPECT_EQ(settings.StoredModes().pictures, PictureMode::kNone);
    settings.SetUpdateLastID(1234);
    settings.SetPicLastID(56);
    settings.StoreModes({UpdateType::kCustom, TextMode::kNewOnly, PictureMode::kReducedOnly});
  }
  // A second object on the same path starts with a map of its own, so these values can only come
  // from the file.
  FileSyncSettings settings(path);
  EXPECT_EQ(settings.UpdateLastID(), 1234);
  EXPECT_EQ(settings.PicLastID(), 56);
  const ModeChoices modes = settings.StoredModes();
  EXPECT_EQ(modes.type, UpdateType::kCustom);
  EXPECT_EQ(modes.texts, TextMode::kNewOnly);
  EXPECT_EQ(modes.pictures, PictureMode::kReducedOnly);
}

TEST(FileSyncSettings, RefusesAFileOfOtherContent) {
  const std::string path = NewTestFolder("settings") + "sync-state.txt";
  WriteFile(path, "not a setting\n");
  EXPECT_THROW(FileSyncSettings settings(path), Error);
}

}  // namespace
}  // namespace kalvoro
