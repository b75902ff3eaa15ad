// The import's source reader: an article file (first input byte even) or a
// picture list (odd) from arbitrary bytes. Bad input may only be refused with
// Error; what is accepted must have the shape the database builder stores.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "store/article_fields.h"
#include "cli/encyclopedia_source.h"
#include "text/error.h"
#include "text/integer_text.h"

namespace {

constexpr size_t kTimeLength = 16;  // "YYYY-MM-DD HH:MM"

void CheckArticle(std::string_view source) {
  const kalvoro::cli::Record record = kalvoro::cli::ParseArticleSource(source, "fuzz.txt");
  if (record.size() != kalvoro::kArticleFieldCount) std::abort();
  for (const int position : {kalvoro::kArticleId, kalvoro::kArticleVer, kalvoro::kArticleRedirect,
                             kalvoro::kArticlePrefixType})
    if (!kalvoro::TryReadInteger(record[position])) std::abort();
  if (record[kalvoro::kArticleTitle].empty() || record[kalvoro::kArticleTime].size() != kTimeLength) std::abort();
}

void CheckPictures(std::string_view source) {
  for (const kalvoro::cli::SourcePicture& picture : kalvoro::cli::ParsePictureList(source, "pictures.txt")) {
    const kalvoro::cli::Record& record = picture.record;
    if (record.size() != kalvoro::kPictureFieldCount || !record[kalvoro::kPictureLoaded].empty()) std::abort();
    const auto id = kalvoro::TryReadInteger(record[kalvoro::kPictureId]);
    if (!id || *id <= 0) std::abort();
    const std::string& folder = record[kalvoro::kPictureFolder];
    if (folder.empty() || folder.find_first_of("/\\.") != std::string::npos) std::abort();
    if (record[kalvoro::kPictureTime].size() != kTimeLength || (picture.full_file && !picture.reduced_file))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    if (data[0] % 2 == 0)
      CheckArticle(source);
    else
      CheckPictures(source);
  } catch (const kalvoro::Error&) {
  }
  return 0;
}
