// Article markup as the server sends it, rendered as page body and as lexicon
// page against a small real encyclopedia made in a temporary folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "store/database.h"
#include "text/error.h"
#include "render/page_formatter.h"
#include "store/store.h"
#include "fuzz/temporary_folder.h"
#include "store/database_file.h"

namespace {

using namespace kalvoro;
using namespace kalvoro::literals;

class QuietReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string&) override {}
};

void AddArticle(Store& store, int id, std::string_view title, std::string_view text, int64_t prefix_type) {
  WriteTransaction transaction(store);
  store.Upsert(Article{id, id, false, std::string(title), "2008-01-15 12:34", "2", prefix_type, "", std::string(text)});
  transaction.Commit();
}

// The encyclopedia lives as long as the fuzzing run; its folder goes at exit.
struct Encyclopedia {
  Encyclopedia() {
    const std::filesystem::path& folder = temporary.path();
    std::filesystem::create_directories(folder / "DB");
    std::filesystem::create_directories(folder / "Images");
    Database::Create(DatabaseFileOf(folder));
    data = std::make_unique<ProgramFolder>(folder.string() + "/", reporter);
    Store& store = data->GetStore();
    AddArticle(store, 1, "МОСКВА"_cp, "Столица."_cp, 0);
    AddArticle(store, 2, "1812"_cp, "Год."_cp, 3);
    AddArticle(store, 3, "14 ЯНВАРЯ"_cp, "День."_cp, 1);
    RenderSettings settings;
    settings.site_address = "http://site";
    formatter = std::make_unique<PageFormatter>(*data, settings, PageContext::Viewer(data->ImagesFolder()));
  }
  // Declared first, so that it goes last, after the data and the formatter in it.
  TemporaryFolder temporary{"kalvoro-fuzz-render"};
  QuietReporter reporter;
  std::unique_ptr<ProgramFolder> data;
  std::unique_ptr<PageFormatter> formatter;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Encyclopedia encyclopedia;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  for (const bool lexicon : {false, true}) {
    try {
      encyclopedia.formatter->RenderText(text, lexicon);
    } catch (const Error&) {
      // Markup the renderer refuses is reported to the reader, not a fault.
    }
  }
  return 0;
}
