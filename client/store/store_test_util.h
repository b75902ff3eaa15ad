// Records and a reporter for the store's tests; their program folders come
// from testing/test_folders.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/test_folders.h"
#include "testing/test_reporters.h"

namespace kalvoro::testing {

// An article record: id, title, time; the other fields get plain values
// (VER = id, REDIRECT "0", STATUS "1", PREFIX_TYPE 0).
Record ArticleRecord(int id, std::string_view title, std::string_view time = "2020-01-01 00:00");

// A cp1251 literal as a std::string, for comparisons and records.
inline std::string Cp(std::string_view text) { return std::string(text); }

}  // namespace kalvoro::testing
