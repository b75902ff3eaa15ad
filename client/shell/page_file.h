// Page files of the page cache: one HTML file per title.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kalvoro {

// cacheFolder (UTF-8, ending with a separator) + the title's file name
// (title_file_name.h): every title has a page file of its own in the folder.
std::filesystem::path PageFilePath(const std::string& cacheFolder, std::string_view title);

// Writes the page text byte for byte, replacing any earlier file; the file
// is whole or not there. Throws kalvoro::Error naming the file, the reason and
// what to do.
void WritePageFile(const std::filesystem::path& path, const std::string& text);

}  // namespace kalvoro
