/*
 * Keeps synchronization values in a map from name to text that the constructor loads once and each
 * stored change saves whole. Reads answer from the map alone; changes end in Write, which fills a
 * temporary file and renames it over the old one. When writing fails, the error leaves the changed
 * value in the map while the old file stays.
 */
#include "sync/file_sync_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"

namespace kalvoro {

using namespace literals;

FileSyncSettings::FileSyncSettings(std::string path) : path_(std::move(path)) {
  std::ifstream file(path_);
  for (std::string line; std::getline(file, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0)
      throw Error(std::string("Файл состояния синхронизации "_cp) + Utf8ToCp1251Lossy(path_) +
                  std::string(" испорчен: в нём строка не вида \"имя=значение\": "_cp) + line);
    // The first '=' splits the line, so "a=b=c" stores "b=c" under "a"; a repeated name keeps its
    // last value.
    values_[line.substr(0, eq)] = line.substr(eq + 1);
  }
}

int64_t FileSyncSettings::Number(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return 0;
  return TryReadInteger(found->second).value_or(0);
}

// The stored item of a choice of `count` items, or `fallback` when none is stored.
template <typename Choice>
Choice FileSyncSettings::Item(const std::string& name, Choice fallback, int count) const {
  if (!values_.count(name)) return fallback;
  // A number outside the range moves to the nearest item: with count 3, a stored 7 gives 2.
  return static_cast<Choice>(std::clamp(static_cast<int>(Number(name)), 0, count - 1));
}

ModeChoices FileSyncSettings::StoredModes() {
  const ModeChoices defaults;
  return {Item("UpdateType", defaults.type, 2), Item("TextMode", defaults.texts, 3),
          Item("PictureMode", defaults.pictures, 3)};
}

void FileSyncSettings::StoreModes(const ModeChoices& modes) {
  // Only the map changes here; Store below then writes all three choices in one replacement.
  values_["UpdateType"] = std::to_string(static_cast<int>(modes.type));
  values_["TextMode"] = std::to_string(static_cast<int>(modes.texts));
  Store("PictureMode", std::to_string(static_cast<int>(modes.pictures)));
}

void FileSyncSettings::Store(const std::string& name, const std::string& value) {
  values_[name] = value;
  Write();
}

void FileSyncSettings::Write() const {
  std::string content;
  for (const auto& [name, value] : values_) content += name + "=" + value + "\n";
  const std::string temporary = path_ + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // A short write counts as failure, and syncing before the rename keeps the old file in place
  // until the new content has reached the disk.
  bool ok = fd >= 0 && write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  if (fd >= 0) ok = fsync(fd) == 0 && close(fd) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path_.c_str()) != 0)
    throw Error(std::string("Не могу записать файл состояния синхронизации "_cp) + Utf8ToCp1251Lossy(path_));
}

}  // namespace kalvoro
