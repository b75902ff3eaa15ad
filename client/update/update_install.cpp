#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "update/signature.h"
#include "update/update_check.h"

namespace kalvoro {

using namespace literals;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporarySuffix = ".new";
constexpr std::string_view kOldSuffix = ".old";

[[noreturn]] void WriteFailed(const std::string& path) {
  throw Error(std::string("Не удалось записать файл обновления "_cp) + Utf8ToCp1251Lossy(path));
}

// Writes the bytes to path and makes sure they are on disk.
void WriteDurably(const std::string& path, const std::string& content, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) WriteFailed(path);
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n <= 0) {
      ::close(fd);
      WriteFailed(path);
    }
    written += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
  if (::close(fd) != 0 || !synced) WriteFailed(path);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string Download(HttpClient& http, const UpdateSource& source, const UpdateFile& file) {
  const std::string url = Cp1251ToUtf8(source.update_server_address) + "/client/" + file.name;
  HttpReply reply = http.Get(url);
  if (reply.outcome != HttpOutcome::kCompleted) throw Error(DescribeFailure(reply, url));
  if (reply.body.size() != file.size || Sha256Hex(reply.body) != file.sha256)
    throw Error(std::string("Файл обновления "_cp) + file.name +
                std::string(" не совпадает с подписанными сведениями об обновлении. Обновление отклонено."_cp));
  return std::move(reply.body);
}

}  // namespace

void InstallUpdate(HttpClient& http, const UpdateSource& source, const UpdateInfo& info,
                   const std::string& app_folder) {
  std::vector<std::string> contents;
  for (const UpdateFile& file : info.files) contents.push_back(Download(http, source, file));

  // Every temporary file first, so that a full disk leaves the installation as it was.
  std::vector<std::string> temporaries;
  try {
    for (size_t i = 0; i < info.files.size(); ++i) {
      const bool program = info.files[i].name == kProgramFileName;
      temporaries.push_back(app_folder + info.files[i].name + std::string(kTemporarySuffix));
      WriteDurably(temporaries.back(), contents[i], program ? 0755 : 0644);
    }
  } catch (...) {
    std::error_code ignored;
    for (const std::string& path : temporaries) fs::remove(path, ignored);
    throw;
  }

  for (size_t i = 0; i < info.files.size(); ++i) {
    const std::string target = app_folder + info.files[i].name;
    std::error_code error;
    if (info.files[i].name == kProgramFileName && fs::exists(target)) {
      // The running program stays reachable under its old name until the new one starts.
      const std::string old = target + std::string(kOldSuffix);
      fs::remove(old, error);
      fs::create_hard_link(target, old, error);
      if (error) fs::copy_file(target, old, fs::copy_options::overwrite_existing, error);
      if (error) WriteFailed(old);
    }
    fs::rename(temporaries[i], target, error);
    if (error) WriteFailed(target);
  }
  SyncFolder(app_folder);
}

void RemoveOldProgram(const std::string& app_folder) {
  std::error_code ignored;
  fs::remove(app_folder + std::string(kProgramFileName) + std::string(kOldSuffix), ignored);
}

}  // namespace kalvoro
