// A file written byte for byte through a large buffer; any failure is the open failure of its path.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vqpack {

class TextOutput {
 public:
  explicit TextOutput(const std::string& path);  // creates or truncates the file
  ~TextOutput();
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  void Append(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  // headword, two spaces, translation, CR LF: one line of the source grammar.
  void AppendEntry(std::string_view headword, std::string_view translation);
  void Close();  // flushes and closes; throws on failure

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  void Flush();
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string buffer_;
};

}  // namespace vqpack
