// A program folder with a fresh database for the store's tests.
#pragma once

#include <string>
#include <vector>

#include "store/program_folder.h"

namespace kalvoro::testing {

// Collects the messages the store would show in error boxes.
class RecordingReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { messages.push_back(message); }
  std::vector<std::string> messages;
};

using Record = std::vector<std::string>;

// A new, empty program folder under the test's temporary folder, holding
// DB/kalvoro.db with the given records (cp1251 fields in table order).
std::string MakeProgramFolder(const std::vector<Record>& articles = {}, const std::vector<Record>& pictures = {});

// An article record: id, title, time; the other fields get plain values
// (VER = id, REDIRECT "0", STATUS "1", PREFIX_TYPE 0).
Record ArticleRecord(int id, std::string_view title, std::string_view time = "2020-01-01 00:00");

// A cp1251 literal as a std::string, for comparisons and records.
inline std::string Cp(std::string_view text) { return std::string(text); }

}  // namespace kalvoro::testing
