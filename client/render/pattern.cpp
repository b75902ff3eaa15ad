/*
 * Wraps PCRE2 for cp1251 text. A Pattern compiles once with the cp1251 character tables; Search
 * runs it with match data shared by all patterns of a thread and copies the offsets into the
 * caller's PatternMatch. Replacing is a loop over Search in which AppendTemplate writes the new
 * text for each match.
 */
#include "render/pattern.h"

// Must come before pcre2.h, where it maps the plain function names to the 8-bit library that the
// forward declaration in the header names.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <limits>
#include <memory>

#include "text/error.h"
#include "render/pattern_tables.h"

namespace kalvoro {
namespace {

// The two NEVER options stop a pattern from switching to UTF or Unicode properties, as each byte
// here is one cp1251 letter.
constexpr uint32_t kCompileOptions = PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 64 * 1024 * 1024;

// Match data and JIT stack per thread, shared by every pattern: a match copies
// its offsets out before anything else can match.
struct MatchResources {
  // Room for as many groups as PatternMatch can hold, so copying the offsets cannot run past its
  // array.
  pcre2_match_data* data = pcre2_match_data_create(kPatternGroupLimit, nullptr);
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  pcre2_jit_stack* jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
  // The members above are initialised before this body runs, so context and stack already exist.
  MatchResources() { pcre2_jit_stack_assign(context, nullptr, jitStack); }
  ~MatchResources() {
    pcre2_jit_stack_free(jitStack);
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
  }
};

MatchResources& Resources() {
  thread_local MatchResources resources;
  return resources;
}

std::string PatternErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  pcre2_get_error_message(code, buffer, sizeof buffer);
  return reinterpret_cast<const char*>(buffer);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at pos; a number too large for any group saturates.
size_t ReadGroupNumber(std::string_view text, size_t& pos) {
  size_t number = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    // Digits are still consumed once the number has reached the limit: "1234" gives 123 and skips
    // the 4. The value stays at 149 or below and cannot overflow.
    if (number < kPatternGroupLimit) number = number * 10 + static_cast<size_t>(text[pos] - '0');
    ++pos;
  }
  return number;
}

}  // namespace

std::string_view PatternMatch::Group(size_t n) const {
  if (n >= groups_) return {};
  const size_t begin = spans_[2 * n];
  const size_t end = spans_[2 * n + 1];
  // A group skipped by the match is unset. With \K in a lookahead a match can start after its end,
  // which also reads as empty.
  if (begin == PCRE2_UNSET || end < begin) return {};
  return subject_.substr(begin, end - begin);
}

Pattern::Pattern(std::string_view pattern) {
  // One context serves all patterns and is never freed. PCRE2 keeps only a pointer to the tables,
  // so they must outlive every pattern.
  static pcre2_compile_context* const context = [] {
    pcre2_compile_context* c = pcre2_compile_context_create(nullptr);
    pcre2_set_character_tables(c, Cp1251PatternTables().data());
    return c;
  }();
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), kCompileOptions,
                        &errorCode, &errorOffset, context);
  if (!code_) throw Error("Pattern error at " + std::to_string(errorOffset) + ": " + PatternErrorText(errorCode));
  pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);  // without JIT the interpreter serves
}

Pattern::~Pattern() { pcre2_code_free(code_); }

// Text before start stays visible to lookbehinds and word boundaries. A start beyond the end of
// the text is an error and throws.
bool Pattern::Search(std::string_view text, size_t start, PatternMatch& match) const {
  MatchResources& r = Resources();
  const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, r.data,
                             r.context);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) throw Error("Pattern match failed: " + PatternErrorText(rc));
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(r.data);
  // The match only views the text, which must stay alive and unchanged while groups are read.
  match.subject_ = text;
  // The result is the highest group that took part plus one; 0 means the pattern has more groups
  // than fit, and the first 15 are kept.
  match.groups_ = rc == 0 ? kPatternGroupLimit : static_cast<size_t>(rc);
  for (size_t i = 0; i < 2 * match.groups_; ++i) match.spans_[i] = ovector[i];
  return true;
}

bool Pattern::Matches(std::string_view text) const {
  PatternMatch match;
  return Search(text, 0, match);
}

bool Pattern::ReplaceAll(std::string& text, std::string_view replacement) const {
  return ReplaceAllWith(text, [replacement](const PatternMatch& m, std::string& out) {
    AppendTemplate(replacement, m, out);
  });
}

// Braces separate a group number from a digit after it: with "ab" in group 1, "${1}0" gives "ab0",
// while "$10" asks for group 10. A backslash or dollar sign that starts nothing is copied as it
// is.
void AppendTemplate(std::string_view replacement, const PatternMatch& match, std::string& out) {
  size_t pos = 0;
  while (pos < replacement.size()) {
    const char c = replacement[pos++];
    if (c == '\\' && pos < replacement.size()) {
      out += replacement[pos++];
    } else if (c == '$' && pos < replacement.size() && replacement[pos] == '&') {
      ++pos;
      out += match.Group(0);
    } else if (c == '$' && pos < replacement.size() && IsDigit(replacement[pos])) {
      out += match.Group(ReadGroupNumber(replacement, pos));
    } else if (c == '$' && pos + 2 < replacement.size() && replacement[pos] == '{' && IsDigit(replacement[pos + 1])) {
      size_t digitsEnd = pos + 1;
      const size_t number = ReadGroupNumber(replacement, digitsEnd);
      if (digitsEnd < replacement.size() && replacement[digitsEnd] == '}') {
        out += match.Group(number);
        pos = digitsEnd + 1;
      } else {
        // Without a closing brace only the dollar sign is written; pos still stands at "{", so the
        // rest follows as plain text.
        out += c;
      }
    } else {
      out += c;
    }
  }
}

}  // namespace kalvoro
