/*
 * Counts the records through a short-lived Store, and answers false only for a file known to be
 * absent or a count of zero.
 */
#include "store/article_presence.h"

#include <exception>
#include <system_error>

#include "store/flush_failure_reporter.h"
#include "store/store.h"

namespace kalvoro {

namespace {

// Only counted: nothing is written that could fail.
class NoWrites : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string&) override {}
};

}  // namespace

bool HoldsArticles(const std::filesystem::path& database) {
  std::error_code error;
  // If the check itself fails, opening the file decides.
  if (!std::filesystem::exists(database, error) && !error) return false;
  try {
    NoWrites reporter;
    return Store(database.string(), reporter).CountRecords() > 0;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace kalvoro
