#include "export/temporary_output.h"

#include <stdlib.h>

#include <mutex>
#include <set>

#include "export/export_files.h"

namespace kalvoro {

namespace {

constexpr std::string_view kPartSuffix = ".part-";
// Enough for writers that add a file or two while a folder is removed.
constexpr int kRemovalRounds = 100;

// Guards the making of temporary folders against their removal for good.
std::mutex made_mutex;
std::set<std::filesystem::path> removed_for_good;

// Removes the temporary folders of `destination`; false when there were none.
bool RemoveFolders(const std::filesystem::path& destination) {
  const std::string prefix = destination.filename().string() + std::string(kPartSuffix);
  bool found = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(destination.parent_path(), error)) {
    if (!entry.path().filename().string().starts_with(prefix)) continue;
    found = true;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
  return found;
}

}  // namespace

TemporaryOutput::TemporaryOutput(std::filesystem::path destination)
    : destination_(std::filesystem::absolute(destination).lexically_normal()) {
  std::string pattern = destination_.string() + std::string(kPartSuffix) + "XXXXXX";
  std::lock_guard lock(made_mutex);
  if (removed_for_good.contains(destination_) || !::mkdtemp(pattern.data())) throw FileError(destination_);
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
  std::lock_guard lock(made_mutex);
  removed_for_good.insert(absolute);
  for (int round = 0; round < kRemovalRounds && RemoveFolders(absolute); ++round) {
  }
}

}  // namespace kalvoro
