// A real encyclopedia for renderer tests: a test program folder with a fresh
// database, filled through the store, and a formatter over it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "render/page_formatter.h"
#include "render/render_state.h"
#include "store/program_folder.h"
#include "testing/test_encyclopedia.h"

namespace kalvoro {

class RenderFixture : public ::testing::Test {
 protected:
  // Site address of the test pages.
  static constexpr std::string_view kSite = "http://site";

  RenderFixture();
  ~RenderFixture() override;

  struct NewArticle {
    std::string_view title;  // cp1251, stored as given
    std::string_view text;   // cp1251
    std::string_view status = "2";
    std::string_view prefix_type = "0";
    std::string_view redirect = "0";
  };
  // Returns the new article's ID.
  int AddArticle(const NewArticle& article);
  // A picture record in folder "abc"; the files exist as asked.
  void AddPicture(int id, std::string_view caption, bool thumbnailFile, bool fullFile);
  // Re-opens the data module so that EditionText and ArticleCount are fresh.
  void Reopen();

  std::string ImagesFolder() const;
  PageFormatter& Formatter() { return *formatter_; }
  ProgramFolder& Data() { return encyclopedia_.Data(); }
  // A state as RenderText makes it, with `lineCount` lines.
  RenderState State(bool lexicon = false, size_t lineCount = 2);

 private:
  void MakeFormatter();

  kalvoro::testing::TestEncyclopedia encyclopedia_;
  std::unique_ptr<PageFormatter> formatter_;
  int next_id_ = 1;
};

}  // namespace kalvoro
