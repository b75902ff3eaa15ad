// A file made under a temporary name beside its destination and given its
// real name only when complete: a failed or cancelled export leaves nothing
// behind, and an earlier file of that name stays until the new one replaces it.
#pragma once

#include <filesystem>

namespace kalvoro {

class TemporaryOutput {
 public:
  // Makes a fresh folder beside `destination` (a UTF-8 path); every file the
  // writer makes goes there. Throws Error when the folder cannot be made,
  // which tells that the destination cannot be written either.
  explicit TemporaryOutput(std::filesystem::path destination);
  // Removes the temporary folder with everything in it.
  ~TemporaryOutput();
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  // Where the writer makes the file, inside the temporary folder.
  const std::filesystem::path& WorkingPath() const { return working_; }
  const std::filesystem::path& Destination() const { return destination_; }

  // Renames the finished file to the destination. Throws Error on failure.
  void Commit();

  // Removes every temporary folder made for `destination`, for a process
  // that ends before its objects can clean up; the process makes no new one
  // for `destination` after it. Threads still writing into a folder may be adding files while
  // it goes: the folders are removed again until none is left.
  static void RemoveLeftovers(const std::filesystem::path& destination);

 private:
  std::filesystem::path destination_;
  std::filesystem::path folder_;
  std::filesystem::path working_;
};

}  // namespace kalvoro
