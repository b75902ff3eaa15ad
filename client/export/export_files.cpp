/*
 * Writes, reads and copies files through POSIX descriptors and turns failures into an Error that
 * names the path. The two writers share one path: CreateForWriting() opens the target, WriteAll()
 * sends the bytes, EndFileAt() cuts off what an earlier, longer file had beyond them, and Close()
 * reports late errors. The reason in the message comes from errno, so FileError() has to be called
 * before another system call can change it.
 */
#include "export/export_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/system_error_text.h"
#include "text/title_file_name.h"

namespace kalvoro {

using namespace literals;

namespace {

// Closes the descriptor when the scope ends; Close() reports the error of an
// explicit close, which is where a full disk may show.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    // Cleared before the close, so that the destructor does not close the same number again, which
    // may belong to another file by then.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// write() may take fewer bytes than asked, so the loop goes on from the first byte not yet taken.
// An interrupted call took nothing and is repeated; any other error leaves the file partly
// written.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// An earlier file is overwritten in place and then cut to the new length,
// not truncated first: a file rewritten after being emptied is written out to
// disk at once when it is closed, which costs more than the page itself.
int CreateForWriting(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(path);
  return fd;
}

// Writing 5 bytes over a file of 26 leaves 21 old bytes behind them until this cut.
bool EndFileAt(int fd, int64_t size) { return ::ftruncate(fd, size) == 0; }

}  // namespace

Error FileError(const std::filesystem::path& path) {
  return FileError(path, std::error_code(errno, std::generic_category()));
}

Error FileError(const std::filesystem::path& path, const std::error_code& reason) {
  std::string message = Utf8ToCp1251Lossy(path.string()) + ": " + SystemErrorText(reason);
  // Only these two reasons get the advice to free disk space; others end after the system's text.
  if (reason == std::errc::no_space_on_device || reason == std::errc::file_too_large)
    message += std::string(". Освободите место на диске и повторите экспорт."_cp);
  return Error(message);
}

std::filesystem::path TitleFilePath(const std::filesystem::path& folder, std::string_view title) {
  return folder / TitleFileName(title, ".html");
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  FileDescriptor file(CreateForWriting(path));
  // The chain stops at the first step that fails, so errno still holds that step's reason when the
  // Error is made.
  if (!WriteAll(file.Get(), bytes.data(), bytes.size()) || !EndFileAt(file.Get(), static_cast<int64_t>(bytes.size())) ||
      !file.Close())
    throw FileError(path);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) throw FileError(path);
  std::string bytes;
  // The size only saves reallocations. The end is where read() returns 0, so a file that grew or
  // shrank since fstat() is still read to its end.
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(path);
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

void CopyFileWithProgress(const std::filesystem::path& from, const std::filesystem::path& to,
                          ExportProgress& progress) {
  // The source is opened before the target is created: a missing source throws here and leaves no
  // empty target behind.
  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (source.Get() < 0 || ::fstat(source.Get(), &info) != 0) throw FileError(from);
  FileDescriptor target(CreateForWriting(to));
  progress.SetMaximum(info.st_size);
  progress.SetPosition(0);
  std::vector<char> buffer(1 << 16);
  int64_t copied = 0;
  for (;;) {
    const ssize_t got = ::read(source.Get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(from);
    if (got == 0) break;
    if (!WriteAll(target.Get(), buffer.data(), static_cast<size_t>(got))) throw FileError(to);
    copied += got;
    progress.SetPosition(copied);
  }
  // Cut at the bytes really copied, not at info.st_size, which may be out of date by now.
  if (!EndFileAt(target.Get(), copied) || !target.Close()) throw FileError(to);
}

bool EnsureFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0755) == 0) return true;
  std::error_code error;
  // An existing path counts as success only if it is a folder; a plain file of that name gives
  // false.
  return errno == EEXIST && std::filesystem::is_directory(folder, error);
}

}  // namespace kalvoro
