#include "export/temporary_output.h"

#include <stdlib.h>

#include "export/export_files.h"

namespace kalvoro {

namespace {

constexpr std::string_view kPartSuffix = ".part-";

}  // namespace

TemporaryOutput::TemporaryOutput(std::filesystem::path destination)
    : destination_(std::filesystem::absolute(destination).lexically_normal()) {
  std::string pattern = destination_.string() + std::string(kPartSuffix) + "XXXXXX";
  if (!::mkdtemp(pattern.data())) throw FileError(destination_);
  folder_ = pattern;
  working_ = folder_ / destination_.filename();
}

TemporaryOutput::~TemporaryOutput() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void TemporaryOutput::Commit() {
  std::error_code error;
  std::filesystem::rename(working_, destination_, error);
  if (error) throw FileError(destination_, error);
}

void TemporaryOutput::RemoveLeftovers(const std::filesystem::path& destination) {
  const std::filesystem::path absolute = std::filesystem::absolute(destination).lexically_normal();
  const std::string prefix = absolute.filename().string() + std::string(kPartSuffix);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(absolute.parent_path(), error))
    if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove_all(entry.path(), error);
}

}  // namespace kalvoro
