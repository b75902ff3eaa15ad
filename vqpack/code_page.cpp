/*
 * Converts text between numbered code pages with UTF-16 as the middle step. A CodePage owns one
 * ICU converter; Decode and Encode both run it through ConvertInto, which sizes the output, and
 * Recode chains the two. A converter carries state while it works, so one CodePage must not serve
 * two threads at once.
 */
#include "vqpack/code_page.h"

#include <unicode/ucnv.h>

#include "vqpack/pack_error.h"

namespace vqpack {
namespace {

// ICU knows most Windows code pages as "windows-<n>"; the ISO ones under their own names.
std::string IcuNameFor(int number) {
  // For example, 28595 gives "ISO-8859-5".
  if (number >= 28591 && number <= 28599) return "ISO-8859-" + std::to_string(number - 28590);
  if (number == 28603) return "ISO-8859-13";
  if (number == 28605) return "ISO-8859-15";
  if (number == 20127) return "US-ASCII";
  return "windows-" + std::to_string(number);
}

// Code pages whose texts hold NUL bytes cannot take part in NUL-terminated records.
bool IsWideCodePage(int number) {
  return number == 1200 || number == 1201 || number == 12000 || number == 12001;
}

// Runs an ICU conversion into `out`, sized by `guess` and grown once when ICU asks for more.
template <typename Out, typename Convert>
void ConvertInto(Out& out, size_t guess, Convert convert) {
  out.resize(guess + 1);
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = convert(out.data(), static_cast<int32_t>(out.size()), &status);
  // On overflow ICU returns the full length it needs, so a second call suffices. The status must
  // be reset first, since ICU functions do nothing when handed a failure.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<size_t>(n) + 1);
    status = U_ZERO_ERROR;
    n = convert(out.data(), static_cast<int32_t>(out.size()), &status);
  }
  if (U_FAILURE(status)) FailInternal();
  out.resize(static_cast<size_t>(n));
}

}  // namespace

CodePage::CodePage(int number) : number_(number) {
  UErrorCode status = U_ZERO_ERROR;
  // A wide code page leaves converter_ null and so ends in the same "unknown codepage" failure.
  if (!IsWideCodePage(number)) converter_ = ucnv_open(IcuNameFor(number).c_str(), &status);
  if (!converter_ || U_FAILURE(status)) {
    // The destructor does not run when a constructor throws, so the converter is closed here.
    if (converter_) ucnv_close(converter_);
    throw PackFailure(PACK_ERR_FORMAT, "error: unknown codepage " + std::to_string(number) + "\n");
  }
  status = U_ZERO_ERROR;
  // Without this, ICU would write the converter's own substitution character for what the code
  // page lacks.
  ucnv_setSubstChars(converter_, "?", 1, &status);
}

CodePage::~CodePage() { ucnv_close(converter_); }

void CodePage::Decode(std::string_view bytes, std::u16string& out) {
  ConvertInto(out, bytes.size(), [&](char16_t* dest, int32_t capacity, UErrorCode* status) {
    return ucnv_toUChars(converter_, dest, capacity, bytes.data(), static_cast<int32_t>(bytes.size()), status);
  });
}

void CodePage::Encode(std::u16string_view text, std::string& out) {
  // The guess allows each UTF-16 unit the converter's longest character, so the retry is rarely
  // needed.
  ConvertInto(out, text.size() * static_cast<size_t>(ucnv_getMaxCharSize(converter_)),
              [&](char* dest, int32_t capacity, UErrorCode* status) {
                return ucnv_fromUChars(converter_, dest, capacity, text.data(), static_cast<int32_t>(text.size()),
                                       status);
              });
}

void Recode(std::string_view text, CodePage& from, CodePage& to, std::u16string& scratch, std::string& out) {
  from.Decode(text, scratch);
  to.Encode(scratch, out);
}

}  // namespace vqpack
