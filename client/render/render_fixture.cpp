#include "render/render_fixture.h"

#include <fstream>

#include "store/database.h"
#include "text/edition_text.h"
#include "text/integer_text.h"
#include "store/store.h"

namespace kalvoro {

class RenderFixture::SilentReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { ADD_FAILURE() << message; }
};

RenderFixture::RenderFixture() : reporter_(std::make_unique<SilentReporter>()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kalvoro-render-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  app_ = pattern;
  std::filesystem::create_directories(app_ / "DB");
  std::filesystem::create_directories(app_ / "Images" / "abc");
  Database::Create((app_ / "DB" / "kalvoro.db").string());
  Reopen();
}

RenderFixture::~RenderFixture() {
  formatter_.reset();
  data_.reset();
  std::filesystem::remove_all(app_);
}

void RenderFixture::Reopen() {
  formatter_.reset();
  data_.reset();
  data_ = std::make_unique<ProgramFolder>(app_.string() + "/", *reporter_);
  RenderSettings settings;
  settings.siteAddress = kSite;
  settings.yandexMapsAddress = "http://ya";
  settings.googleMapsAddress = "http://go";
  settings.today = [] { return std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::January,
                                                           std::chrono::day{14}}; };
  formatter_ = std::make_unique<PageFormatter>(*data_, settings);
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
  if (!article.prefixType.empty()) stored.prefix_type = ReadInteger(article.prefixType);
  stored.text = article.text;
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.Upsert(stored);
  transaction.Commit();
  return id;
}

void RenderFixture::AddPicture(int id, std::string_view caption, bool thumbnailFile, bool fullFile) {
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.Upsert(Picture{id, "abc", std::string(caption), "", "2008-01-15 12:34", true});
  transaction.Commit();
  const std::string number = std::to_string(id);
  if (thumbnailFile) std::ofstream(ImagesFolder() + "abc/" + PictureFileName(number, false)) << "jpg";
  if (fullFile) std::ofstream(ImagesFolder() + "abc/" + PictureFileName(number, true)) << "jpg";
}

std::string RenderFixture::ImagesFolder() const { return app_.string() + "/Images/"; }

RenderState RenderFixture::State(bool lexicon, size_t lineCount) {
  RenderState state;
  state.lines.resize(lineCount);
  state.lexicon = lexicon;
  state.formatter = formatter_.get();
  return state;
}

}  // namespace kalvoro
