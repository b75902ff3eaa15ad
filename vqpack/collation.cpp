/*
 * Turns headwords into byte keys and sorts by those keys. A Windows locale id becomes an ICU
 * locale name, which drives both the case mapping and the Collation. Key writes into one buffer
 * that the next call overwrites, so callers copy each key before asking for another and pass views
 * of the copies to SortedOrder. SortedOrder moves small items instead of keys and returns
 * positions in the caller's list.
 */
#include "vqpack/collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "vqpack/pack_error.h"

namespace vqpack {
namespace {

[[noreturn]] void FailLocale(int lcid) {
  throw PackFailure(PACK_ERR_FORMAT, "error: unknown lcid " + std::to_string(lcid) + "\n");
}

template <typename Map>
void MapCase(std::u16string& text, const std::string& locale, Map map) {
  // Case mapping can change the length (upper-casing "ß" gives "SS"), so there are eight spare
  // units, and a second pass when even those run out.
  std::u16string out(text.size() + 8, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = map(out.data(), static_cast<int32_t>(out.size()), text.data(), static_cast<int32_t>(text.size()),
                  locale.c_str(), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<size_t>(n) + 1);
    status = U_ZERO_ERROR;
    n = map(out.data(), static_cast<int32_t>(out.size()), text.data(), static_cast<int32_t>(text.size()),
            locale.c_str(), &status);
  }
  if (U_FAILURE(status)) FailInternal();
  out.resize(static_cast<size_t>(n));
  text.swap(out);
}

// The first eight key bytes as a number: most comparisons end here without touching the keys.
uint64_t KeyPrefix(SortKey key) {
  // The first byte lands in the highest position and short keys are padded with zeros, so
  // comparing numbers agrees with memcmp: the bytes 2A 01 become 0x2A01000000000000.
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0u);
  }
  return prefix;
}

}  // namespace

std::string IcuLocaleForLcid(int lcid) {
  if (lcid <= 0) FailLocale(lcid);
  char name[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(static_cast<uint32_t>(lcid), name, sizeof name, &status);
  // The warning does not count as a failure in U_FAILURE, but it means `name` has no terminator
  // and cannot be returned as a C string.
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || name[0] == '\0') FailLocale(lcid);
  return name;
}

void ToLowerCase(std::u16string& text, const std::string& locale) { MapCase(text, locale, u_strToLower); }
void ToUpperCase(std::u16string& text, const std::string& locale) { MapCase(text, locale, u_strToUpper); }

Collation::Collation(const std::string& locale, bool ignore_case) {
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) FailInternal();
  ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  // Secondary strength still tells accents apart but drops case; tertiary adds case.
  ucol_setAttribute(collator_, UCOL_STRENGTH, ignore_case ? UCOL_SECONDARY : UCOL_TERTIARY, &status);
  if (U_FAILURE(status)) FailInternal();
  key_.resize(256);
}

Collation::~Collation() { ucol_close(collator_); }

SortKey Collation::Key(std::u16string_view text) {
  auto fill = [&] {
    return ucol_getSortKey(collator_, text.data(), static_cast<int32_t>(text.size()),
                           reinterpret_cast<uint8_t*>(key_.data()), static_cast<int32_t>(key_.size()));
  };
  int32_t n = fill();
  // ICU returns the size it needs even when the buffer is too small. A key of 300 bytes grows the
  // buffer from 256 to 600, and the second fill then fits.
  if (static_cast<size_t>(n) > key_.size()) {
    key_.resize(static_cast<size_t>(n) * 2);
    n = fill();
  }
  return SortKey(key_.data(), static_cast<size_t>(n));
}

bool KeyLess(SortKey a, SortKey b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  // When one key is the beginning of the other, the shorter sorts first.
  return c != 0 ? c < 0 : a.size() < b.size();
}

std::vector<uint32_t> SortedOrder(const std::vector<SortKey>& keys) {
  struct Item {
    uint64_t prefix;
    uint32_t index;
  };
  std::vector<Item> items(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) items[i] = {KeyPrefix(keys[i]), static_cast<uint32_t>(i)};
  // Ties fall back to the source position: a total order, so the sort is stable and the two
  // halves sorted apart and then merged give the same result as one sort.
  auto less = [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const SortKey ka = keys[a.index], kb = keys[b.index];
    // Equal prefixes settle keys of up to eight bytes: an ICU key has its one zero byte at the
    // end, so the padding hides no difference. Longer keys need the full comparison.
    if (ka.size() > 8 || kb.size() > 8) {
      if (KeyLess(ka, kb)) return true;
      if (KeyLess(kb, ka)) return false;
    }
    return a.index < b.index;
  };
  // With three keys the thread sorts the first one and this thread the other two.
  const auto middle = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
  std::thread first_half([&] { std::sort(items.begin(), middle, less); });
  std::sort(middle, items.end(), less);
  // The merge reads both halves, so the thread must have finished.
  first_half.join();
  std::inplace_merge(items.begin(), middle, items.end(), less);
  std::vector<uint32_t> order(items.size());
  for (size_t i = 0; i < items.size(); ++i) order[i] = items[i].index;
  return order;
}

}  // namespace vqpack
