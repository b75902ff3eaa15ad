/*
 * Replaces the program's files with a newer version in three passes: download and check everything
 * in memory, write it beside the installed files under temporary names, then rename each file into
 * place. A bad download is therefore found before anything is written. The program being replaced
 * gets a second name before its own is taken over, and RemoveOldProgram deletes that name later.
 * Failures come back as an UpdateResult with a cp1251 message.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "update/signature.h"
#include "update/update_check.h"

namespace kalvoro {

using namespace literals;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporarySuffix = ".new";
constexpr std::string_view kOldSuffix = ".old";

std::string WriteFailed(const std::string& path) {
  return std::string("Не удалось записать файл обновления "_cp) + Utf8ToCp1251Lossy(path);
}

// Writes the bytes to path and makes sure they are on disk; false when any step failed.
bool WriteDurably(const std::string& path, const std::string& content, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  size_t written = 0;
  // write may take fewer bytes than offered, so the loop goes on from where it stopped.
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // The mode given to open is narrowed by the umask and ignored for a file that already exists, so
  // fchmod sets it exactly.
  const bool synced = ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
  // close comes first so that the descriptor is released even when syncing failed.
  return ::close(fd) == 0 && synced;
}

// A rename changes the folder, not the file, so syncing the files alone need not carry the new
// names through a power loss. Failure is ignored, as the files are already in place.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void RemoveAll(const std::vector<std::string>& paths) {
  std::error_code ignored;
  for (const std::string& path : paths) fs::remove(path, ignored);
}

UpdateResult Failed(const UpdateInfo& info, std::string message) {
  return {UpdateOutcome::kFailed, info.version, 0, std::move(message)};
}

// The file's verified bytes into content, or what the user is told.
std::optional<std::string> Download(HttpClient& http, const UpdateSource& source, const UpdateFile& file,
                                    std::string& content) {
  const std::string url = Cp1251ToUtf8(source.update_server_address) + "/client/" + file.name;
  HttpReply reply = http.Get(url);
  if (reply.outcome != HttpOutcome::kCompleted) return DescribeFailure(reply, url);
  // The cheap size comparison comes first, so only a body of the right length is hashed.
  if (reply.body.size() != file.size || Sha256Hex(reply.body) != file.sha256)
    return std::string("Файл обновления "_cp) + file.name +
           std::string(" не совпадает с подписанными сведениями об обновлении. Обновление отклонено."_cp);
  content = std::move(reply.body);
  return std::nullopt;
}

// Keeps the running program reachable under its old name until the new one starts.
bool KeepOldProgram(const std::string& target) {
  const std::string old = target + std::string(kOldSuffix);
  std::error_code error;
  // create_hard_link refuses an existing name, so one left by an earlier update has to go first.
  fs::remove(old, error);
  fs::create_hard_link(target, old, error);
  // Some file systems have no hard links, and a full copy serves there. Its success clears the
  // error left by the link attempt.
  if (error) fs::copy_file(target, old, fs::copy_options::overwrite_existing, error);
  return !error;
}

}  // namespace

UpdateResult InstallUpdate(HttpClient& http, const UpdateSource& source, const UpdateInfo& info,
                           const std::string& app_folder) {
  std::vector<std::string> contents(info.files.size());
  for (size_t i = 0; i < info.files.size(); ++i)
    if (auto failure = Download(http, source, info.files[i], contents[i])) return Failed(info, std::move(*failure));

  // Every temporary file first, so that a full disk leaves the installation as it was.
  std::vector<std::string> temporaries;
  for (size_t i = 0; i < info.files.size(); ++i) {
    const bool program = info.files[i].name == kProgramFileName;
    // Names are appended directly, so app_folder must end with a slash. The path is listed before
    // writing so that a half-written file is removed too.
    temporaries.push_back(app_folder + info.files[i].name + std::string(kTemporarySuffix));
    if (!WriteDurably(temporaries.back(), contents[i], program ? 0755 : 0644)) {
      RemoveAll(temporaries);
      return Failed(info, WriteFailed(temporaries.back()));
    }
  }

  for (size_t i = 0; i < info.files.size(); ++i) {
    const std::string target = app_folder + info.files[i].name;
    std::error_code error;
    const bool keep_old = info.files[i].name == kProgramFileName && fs::exists(target, error);
    if (keep_old && !KeepOldProgram(target)) error = std::make_error_code(std::errc::io_error);
    // A rename within one folder swaps the name in one step, and a running process keeps using the
    // old file, whose bytes are not overwritten.
    if (!error) fs::rename(temporaries[i], target, error);
    if (error) {
      RemoveAll(temporaries);  // what is not yet in place
      return Failed(info, WriteFailed(keep_old ? target + std::string(kOldSuffix) : target));
    }
  }
  SyncFolder(app_folder);
  return {UpdateOutcome::kInstalled, info.version, static_cast<int>(info.files.size()),
          std::string("Новая версия программы установлена. Она начнёт работу при следующем запуске программы."_cp)};
}

void RemoveOldProgram(const std::string& app_folder) {
  std::error_code ignored;
  fs::remove(app_folder + std::string(kProgramFileName) + std::string(kOldSuffix), ignored);
}

}  // namespace kalvoro
