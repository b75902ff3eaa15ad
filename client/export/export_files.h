// File operations of the exports: page files named by titles, whole files
// written at once, copies with progress. Paths are UTF-8; failures throw
// kalvoro::Error with the path and the system's reason.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "text/error.h"
#include "export/export_progress.h"

namespace kalvoro {

// folder + the title's file name (title_file_name.h): a file of its own in
// the folder for every title.
std::filesystem::path TitleFilePath(const std::filesystem::path& folder, std::string_view title);

// Writes `bytes` unchanged, replacing any earlier file.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// The whole content of a file.
std::string ReadWholeFile(const std::filesystem::path& path);

// Copies `from` over `to`, showing the bytes copied on the progress bar.
void CopyFileWithProgress(const std::filesystem::path& from, const std::filesystem::path& to,
                          ExportProgress& progress);

// Creates `folder` when it is missing (one level); false when that fails.
bool EnsureFolder(const std::filesystem::path& folder);

// The Error for a failed operation on `path`, with errno's reason or the
// given one.
Error FileError(const std::filesystem::path& path);
Error FileError(const std::filesystem::path& path, const std::error_code& reason);

}  // namespace kalvoro
