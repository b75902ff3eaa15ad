// Windows code pages, by number, through ICU converters.
#pragma once

#include <string>
#include <string_view>

struct UConverter;

namespace vqpack {

class CodePage {
 public:
  // Throws a failure naming the number when no converter serves it.
  explicit CodePage(int number);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  int number() const { return number_; }

  // Bytes in this code page to UTF-16; bytes without a mapping become substitutes.
  void Decode(std::string_view bytes, std::u16string& out);
  // UTF-16 to this code page; characters it lacks become its replacement character.
  void Encode(std::u16string_view text, std::string& out);

 private:
  int number_;
  UConverter* converter_ = nullptr;
};

// `text` from code page `from` into code page `to`.
void Recode(std::string_view text, CodePage& from, CodePage& to, std::u16string& scratch, std::string& out);

}  // namespace vqpack
