/*
 * Serves lines out of one buffer in which begin_ and end_ bound the bytes read but not yet
 * returned. ReadLine searches that range for LF and calls Fill when it finds none; Fill may move
 * or reallocate the bytes, so pointers into the buffer must be taken afresh after it.
 */
#include "vqpack/line_reader.h"

#include <cstring>

#include "vqpack/pack_error.h"

namespace vqpack {
namespace {
constexpr size_t kChunk = 1 << 18;
}

LineReader::LineReader(const std::string& path) : path_(path), buffer_(kChunk) {
  file_ = std::fopen(path.c_str(), "rb");
  // Throwing from the constructor means the destructor does not run, so fclose never sees this
  // null handle.
  if (!file_) FailOpen(path);
}

LineReader::~LineReader() { std::fclose(file_); }

bool LineReader::Fill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Without free room fread would be asked for 0 bytes, and its result of 0 would pass for the end
  // of the file.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
  const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  if (got == 0) {
    if (std::ferror(file_)) FailOpen(path_);
    at_end_ = true;
    return false;
  }
  end_ += got;
  return true;
}

// Must come before the first ReadLine, as it tests whatever bytes are next. A file shorter than
// three bytes ends the loop through Fill and keeps its bytes.
void LineReader::SkipByteOrderMark() {
  while (end_ - begin_ < 3 && Fill()) {
  }
  if (end_ - begin_ >= 3 && std::memcmp(buffer_.data() + begin_, "\xEF\xBB\xBF", 3) == 0) begin_ += 3;
}

bool LineReader::ReadLine(char*& line, size_t& size) {
  size_t scanned = 0;  // bytes already searched for LF
  for (;;) {
    char* start = buffer_.data() + begin_;
    const size_t available = end_ - begin_;
    if (const void* lf = std::memchr(start + scanned, '\n', available - scanned)) {
      size = static_cast<const char*>(lf) - start + 1;
      break;
    }
    // Counted from begin_, so it still holds after Fill moves the bytes to the front, and a long
    // line is not searched again from its start.
    scanned = available;
    if (!Fill()) {
      if (available == 0) return false;
      size = available;  // a last line without LF
      break;
    }
  }
  line = buffer_.data() + begin_;
  begin_ += size;
  ++line_number_;
  return true;
}

}  // namespace vqpack
