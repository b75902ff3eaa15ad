/*
 * The constructor opens the file, records its size and decodes the header; later reads are checked
 * against that recorded size in ReadAt. ReadStream adds a plausibility check and inflation on top,
 * and reuses the member compressed_, so calls on one object must not overlap.
 */
#include "vqpack/vq_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vqpack/pack_error.h"

namespace vqpack {
namespace {

// Deflate cannot expand data by more than about 1032 times: a larger claimed size is a lie,
// and refusing it keeps a hostile header from making us allocate gigabytes.
bool PlausibleInflatedSize(uint64_t zsize, uint64_t size) { return size <= zsize * 1032 + 64; }

}  // namespace

VqFile::Descriptor::~Descriptor() {
  if (fd >= 0) close(fd);
}

VqFile::VqFile(const std::string& path) : path_(path) {
  file_.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file_.fd < 0) FailOpen(path);
  struct stat st {};
  // Only a regular file has a size that the range checks can rely on. If this throws, the file_
  // member still closes the descriptor.
  if (fstat(file_.fd, &st) != 0 || !S_ISREG(st.st_mode)) FailOpen(path);
  size_ = static_cast<uint64_t>(st.st_size);

  std::string bytes;
  // A short file is read as far as it goes: two bytes are enough to learn the version, which then
  // decides how many are required.
  if (!ReadAt(0, std::min<uint64_t>(size_, kVqHeaderSize), bytes) || bytes.size() < 2) FailFormat(path);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = HeaderLength(ReadVersion(b));
  if (!length || bytes.size() < *length) FailFormat(path);
  header_ = DecodeHeader(b);
  header_length_ = *length;
}

bool VqFile::ReadAt(uint64_t position, uint64_t n, std::string& out) {
  // Comparing n with the remainder avoids computing position + n, which could wrap around for huge
  // values.
  if (position > size_ || n > size_ - position) return false;
  out.resize(n);
  for (uint64_t done = 0; done < n;) {
    const ssize_t got = pread(file_.fd, out.data() + done, n - done, static_cast<off_t>(position + done));
    // pread may return less than asked, hence the loop; 0 means the file has become shorter since
    // its size was taken.
    if (got <= 0) return false;
    done += static_cast<uint64_t>(got);
  }
  return true;
}

bool VqFile::ReadStreamBytes(uint64_t position, uint64_t zsize, uint64_t size, std::string& out) {
  return PlausibleInflatedSize(zsize, size) && ReadAt(position, zsize, out);
}

InflateResult VqFile::ReadStream(uint64_t position, uint64_t zsize, uint64_t size, std::string& out) {
  if (!ReadStreamBytes(position, zsize, size, compressed_)) return InflateResult::kDamaged;
  return Decompress(compressed_, size, out);
}

}  // namespace vqpack
