/*
 * Builds nine-field article records as strings, deriving the version and text from the id.
 */
#include "store/store_test_util.h"

namespace kalvoro::testing {

Record ArticleRecord(int id, std::string_view title, std::string_view time) {
  const std::string number = std::to_string(id);
  return {number, number, "0", std::string(title), std::string(time), "1", "0", "", "text " + number};
}

}  // namespace kalvoro::testing
