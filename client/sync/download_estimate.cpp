#include "sync/download_estimate.h"

#include <system_error>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

// Measured with kalvoro-tool sync from kalvoro-server: a synthetic
// encyclopedia of 3000 articles (texts of 814 bytes on average) took
// 2 886 877 bytes of replies for the texts and the index, and 11.7 MB of
// database with its title and full-text indexes.
constexpr uint64_t kDownloadPerArticle = 1000;
constexpr uint64_t kDiskPerArticle = 4000;
// The sample's pictures: 2.8 KB the reduced file, 13.8 KB the full-size one,
// each the same on the wire and on the disk.
constexpr uint64_t kReducedPicture = 2800;
constexpr uint64_t kFullPicture = 13800;

// Tenths of a unit as "2,9" below ten, as a whole number from ten on, rounded up.
std::string Decimal(uint64_t tenths) {
  if (tenths >= 100) return std::to_string((tenths + 9) / 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
  return text;
}

}  // namespace

DownloadEstimate EstimateDownload(int64_t articles, int64_t pictures, TextMode texts, PictureMode picture_mode) {
  DownloadEstimate estimate{articles, pictures, 0, 0};
  if (texts != TextMode::kNone) {
    estimate.download_bytes += static_cast<uint64_t>(articles) * kDownloadPerArticle;
    estimate.disk_bytes += static_cast<uint64_t>(articles) * kDiskPerArticle;
  }
  uint64_t per_picture = 0;
  if (picture_mode != PictureMode::kNone) per_picture += kReducedPicture;
  if (picture_mode == PictureMode::kAll) per_picture += kFullPicture;
  estimate.download_bytes += static_cast<uint64_t>(pictures) * per_picture;
  estimate.disk_bytes += static_cast<uint64_t>(pictures) * per_picture;
  return estimate;
}

std::string SizeText(uint64_t bytes) {
  constexpr uint64_t kKilo = 1024;
  if (bytes < kKilo * kKilo) return std::to_string((bytes + kKilo - 1) / kKilo) + std::string(" КБ"_cp);
  const bool giga = bytes >= kKilo * kKilo * kKilo;
  const uint64_t scale = giga ? kKilo * kKilo * kKilo : kKilo * kKilo;
  // Tenths, rounded up: an estimate of room is better a little too large.
  const uint64_t tenths = (bytes * 10 + scale - 1) / scale;
  return Decimal(tenths) + std::string(giga ? " ГБ"_cp : " МБ"_cp);
}

std::string DownloadEstimateText(const DownloadEstimate& estimate) {
  return std::string("На сервере статей: "_cp) + std::to_string(estimate.articles) +
         std::string(", иллюстраций: "_cp) + std::to_string(estimate.pictures) +
         std::string("\nОценка: загрузка около "_cp) + SizeText(estimate.download_bytes) +
         std::string(", на диске около "_cp) + SizeText(estimate.disk_bytes);
}

std::string DownloadEstimateBasis() {
  return std::string("Оценка по средним размерам: статья "_cp) + SizeText(kDownloadPerArticle) +
         std::string(" при загрузке и "_cp) + SizeText(kDiskPerArticle) + std::string(" на диске, иллюстрация "_cp) +
         SizeText(kReducedPicture) + std::string(" и "_cp) + SizeText(kFullPicture) +
         std::string(" полноразмерная."_cp);
}

std::optional<uint64_t> FreeBytes(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error) return std::nullopt;
  return space.available;
}

std::optional<std::string> NoRoomForDownload(const DownloadEstimate& estimate, const std::filesystem::path& folder,
                                             std::optional<uint64_t> free_bytes) {
  if (!free_bytes || *free_bytes >= estimate.disk_bytes) return std::nullopt;
  return std::string("Недостаточно места на диске. Для энциклопедии в папке "_cp) +
         Utf8ToCp1251Lossy(folder.string()) + std::string(" понадобится около "_cp) + SizeText(estimate.disk_bytes) +
         std::string(", а свободно только "_cp) + SizeText(*free_bytes) +
         std::string(". Загрузка не начата. Освободите место на этом диске (или откажитесь от иллюстраций в "
                     "режиме настраиваемого обновления) и начните обновление снова."_cp);
}

}  // namespace kalvoro
