// Regular expressions on cp1251 text, in the dialect every renderer pattern is
// written in: Perl-style backtracking, "(?i)" at the start folds case over cp1251
// letters, "." matches CR and LF as well, "$" matches only at the very end.
// Patterns are compiled once (with JIT when available) and kept in static
// objects; matching allocates nothing per call.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

typedef struct pcre2_real_code_8 pcre2_code_8;

namespace kalvoro {

// Groups numbered this high or higher read as empty.
inline constexpr size_t kPatternGroupLimit = 15;

// One match: the whole match is group 0.
class PatternMatch {
 public:
  size_t Begin() const { return spans_[0]; }
  size_t End() const { return spans_[1]; }
  // The text of group n; empty when the group took no part or n is too high.
  std::string_view Group(size_t n) const;

 private:
  friend class Pattern;
  std::string_view subject_;
  std::array<size_t, 2 * kPatternGroupLimit> spans_{};
  size_t groups_ = 0;
};

class Pattern {
 public:
  // Throws kalvoro::Error when the pattern does not compile.
  explicit Pattern(std::string_view pattern);
  ~Pattern();
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // The leftmost match at or after start.
  bool Search(std::string_view text, size_t start, PatternMatch& match) const;
  bool Matches(std::string_view text) const;

  // Replaces every match by the expansion of a template ($1, ${1}, $&, "\" quoting).
  // Returns whether anything matched; text is untouched otherwise.
  bool ReplaceAll(std::string& text, std::string_view replacement) const;

  // Replaces every match by what append(match, out) appends to out.
  template <class AppendFn>
  bool ReplaceAllWith(std::string& text, AppendFn&& append) const {
    PatternMatch match;
    if (!Search(text, 0, match)) return false;
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    size_t copied = 0;
    do {
      out.append(text, copied, match.Begin() - copied);
      append(static_cast<const PatternMatch&>(match), out);
      copied = match.End();
      const size_t next = match.End() > match.Begin() ? match.End() : match.End() + 1;
      if (next > text.size() || !Search(text, next, match)) break;
    } while (true);
    if (copied < text.size()) out.append(text, copied);
    text.swap(out);
    return true;
  }

 private:
  pcre2_code_8* code_ = nullptr;
};

// Appends the expansion of a replacement template for one match.
void AppendTemplate(std::string_view replacement, const PatternMatch& match, std::string& out);

}  // namespace kalvoro
