// Every article of the sample encyclopedia in the program folder renders,
// for the viewer and for the lexicon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/error.h"
#include "render/page_formatter.h"
#include "testing/test_reporters.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

// Needs the environment variable to name a folder that holds the sample database; without it the
// test is skipped, which does not count as a failure.
TEST(SampleEncyclopedia, EveryArticleRenders) {
  const char* app = std::getenv("KALVORO_APP_DIR");
  if (!app || !std::filesystem::exists(DatabaseFileOf(app)))
    GTEST_SKIP() << "the sample encyclopedia is not built";
  testing::FailingReporter reporter;
  ProgramFolder data(app, reporter);
  const std::vector<std::string> titles = data.GetStore().AllTitles();
  // An empty list would let the loop below pass without rendering anything.
  ASSERT_FALSE(titles.empty());
  PageFormatter formatter(data, RenderSettings{}, PageContext::Viewer(data.ImagesFolder()));
  for (const std::string& title : titles) {
    // The try block stands inside the loop, and ADD_FAILURE does not leave the test, so an article
    // that throws is reported by its title and the ones after it are still rendered.
    try {
      const std::string page = formatter.BuildPage(title);
      EXPECT_TRUE(page.ends_with("</BODY>\r\n</HTML>\r\n")) << Cp1251ToUtf8(title);
      EXPECT_FALSE(formatter.BuildVqPage(title).empty()) << Cp1251ToUtf8(title);
    } catch (const Error& error) {
      ADD_FAILURE() << Cp1251ToUtf8(title) << ": " << Cp1251ToUtf8(error.what());
    }
  }
}

}  // namespace
}  // namespace kalvoro
