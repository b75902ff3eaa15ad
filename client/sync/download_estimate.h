// What downloading a whole encyclopedia takes, told before it starts. The
// protocol gives counts, not sizes: the information reply to a client without
// articles counts every article and picture of the server, and the estimate
// multiplies them by averages measured on the synthetic encyclopedia
// (kalvoro-tool generate) and the sample's pictures, both served by
// kalvoro-server. The window says that it is an estimate and on what it
// rests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sync/sync_display.h"

namespace kalvoro {

struct DownloadEstimate {
  int64_t articles = 0;        // the server's count
  int64_t pictures = 0;        // the server's count
  uint64_t download_bytes = 0;
  uint64_t disk_bytes = 0;     // the database with its indexes, and the picture files
};

// The estimate for the chosen modes; texts kNone fetch no article and
// pictures kNone no picture.
DownloadEstimate EstimateDownload(int64_t articles, int64_t pictures, TextMode texts, PictureMode picture_mode);

// What the window shows before the download (cp1251), two lines: the
// server's counts; the download and the disk space, called an estimate.
std::string DownloadEstimateText(const DownloadEstimate& estimate);
// The averages the estimate rests on (cp1251).
std::string DownloadEstimateBasis();

// A size as a reader reads it: "640 КБ", "2,9 МБ", "1,2 ГБ" (cp1251).
std::string SizeText(uint64_t bytes);

// The room left on the disk of `folder` for an unprivileged writer; nothing
// when the system cannot tell.
std::optional<uint64_t> FreeBytes(const std::filesystem::path& folder);

// The refusal (cp1251) when the disk of `folder` (UTF-8) has less room than
// the download needs; nothing when it has enough or cannot tell.
std::optional<std::string> NoRoomForDownload(const DownloadEstimate& estimate, const std::filesystem::path& folder,
                                             std::optional<uint64_t> free_bytes);

}  // namespace kalvoro
