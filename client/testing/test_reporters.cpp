/*
 * Fails the running test with the reported message, turned from cp1251 into UTF-8.
 */
#include "testing/test_reporters.h"

#include <gtest/gtest.h>

#include "text/cp1251.h"

namespace kalvoro::testing {

void FailingReporter::ReportFlushFailure(const std::string& message) { ADD_FAILURE() << Cp1251ToUtf8(message); }

}  // namespace kalvoro::testing
