/*
 * Sets up a test encyclopedia with a picture folder and a formatter with fixed settings, and
 * offers helpers that add articles and pictures or make a render state. Articles take ascending
 * IDs from next_id_, pictures the ID the test gives.
 */
#include "render/render_fixture.h"

#include <filesystem>
#include <fstream>

#include "store/store.h"
#include "text/edition_text.h"
#include "text/integer_text.h"

namespace kalvoro {

RenderFixture::RenderFixture() {
  std::filesystem::create_directories(ImagesFolder() + "abc");
  MakeFormatter();
}

RenderFixture::~RenderFixture() = default;

void RenderFixture::Reopen() {
  // The formatter was built over Data(), so it is dropped before the reopening and made anew after
  // it. A RenderState made earlier keeps a raw pointer to the old one and must not be used again.
  formatter_.reset();
  encyclopedia_.Reopen();
  MakeFormatter();
}

void RenderFixture::MakeFormatter() {
  RenderSettings settings;
  settings.site_address = kSite;
  settings.yandex_maps_address = "http://ya";
  settings.google_maps_address = "http://go";
  // A fixed day keeps output that depends on the date the same on every run.
  settings.today = [] { return std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::January,
                                                           std::chrono::day{14}}; };
  formatter_ = std::make_unique<PageFormatter>(Data(), settings, PageContext::Viewer(Data().ImagesFolder()));
}

int RenderFixture::AddArticle(const NewArticle& article) {
  const int id = next_id_++;
  Article stored;
  stored.id = id;
  stored.version = id;
  stored.redirect = article.redirect == "1";
  stored.title = article.title;
  stored.time = "2008-01-15 12:34";
  stored.status = article.status;
  if (!article.prefix_type.empty()) stored.prefix_type = ReadInteger(article.prefix_type);
  stored.text = article.text;
  encyclopedia_.Put(stored);
  return id;
}

void RenderFixture::AddPicture(int id, std::string_view caption, bool thumbnailFile, bool fullFile) {
  encyclopedia_.Put(Picture{id, "abc", std::string(caption), "", "2008-01-15 12:34", true});
  const std::string number = std::to_string(id);
  if (thumbnailFile) std::ofstream(ImagesFolder() + "abc/" + PictureFileName(number, false)) << "jpg";
  if (fullFile) std::ofstream(ImagesFolder() + "abc/" + PictureFileName(number, true)) << "jpg";
}

std::string RenderFixture::ImagesFolder() const { return encyclopedia_.Folder() + "Images/"; }

RenderState RenderFixture::State(bool lexicon, size_t lineCount) {
  RenderState state;
  // The line count matters because RenderLine treats the last line differently.
  state.lines.resize(lineCount);
  state.lexicon = lexicon;
  state.formatter = formatter_.get();
  return state;
}

}  // namespace kalvoro
