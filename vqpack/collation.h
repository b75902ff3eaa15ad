// Headword order: a locale collation (Windows locale ids mapped onto ICU locales) compared
// through precomputed sort keys, and the case mapping of the same locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

namespace vqpack {

// The ICU locale of a Windows locale id (25 gives "ru"); throws a failure naming an unknown id.
std::string IcuLocaleForLcid(int lcid);

void ToLowerCase(std::u16string& text, const std::string& locale);
void ToUpperCase(std::u16string& text, const std::string& locale);

// A sort key: byte strings that compare by memcmp as their texts collate.
using SortKey = std::string_view;

class Collation {
 public:
  // String sort: punctuation is significant; with `ignore_case` letter case is not.
  Collation(const std::string& locale, bool ignore_case);
  ~Collation();
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  // The sort key of `text`, valid until the next call.
  SortKey Key(std::u16string_view text);

 private:
  UCollator* collator_ = nullptr;
  std::string key_;
};

bool KeyLess(SortKey a, SortKey b);
inline bool KeyEqual(SortKey a, SortKey b) { return a == b; }

// Indices of `keys` in ascending key order; equal keys keep their order (a stable sort).
std::vector<uint32_t> SortedOrder(const std::vector<SortKey>& keys);

}  // namespace vqpack
