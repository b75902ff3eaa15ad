// Reads a text file line by line through one reused, growing buffer.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vqpack {

class LineReader {
 public:
  // Opens `path`; throws the open failure naming it.
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Skips a UTF-8 byte-order mark at the very start of the file.
  void SkipByteOrderMark();

  // The next line with its LF when it has one, or false at the end of the file. The view
  // stays valid until the next call; its bytes may be changed in place by the caller.
  bool ReadLine(char*& line, size_t& size);

  // Lines returned so far: the number of the last line.
  long long line_number() const { return line_number_; }

 private:
  bool Fill();

  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // first unread byte
  size_t end_ = 0;    // end of the bytes read
  bool at_end_ = false;
  long long line_number_ = 0;
};

}  // namespace vqpack
