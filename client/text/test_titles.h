// Titles that file names and link addresses find hard, for the tests of every
// place that names a file after a title (cp1251, as stored: upper case).
#pragma once

#include <string>
#include <vector>

#include "text/cp1251_literal.h"

namespace kalvoro {

inline std::vector<std::string> HardTitles() {
  using namespace literals;
  const std::string longTitle(299, "Я"_cp[0]);
  return {
      "AC/DC",
      "1941/1942",
      std::string("ЧТО НОВОГО В 2.6?"_cp),
      std::string("ЧТО? ГДЕ? КОГДА?"_cp),
      std::string("ДОЛЯ (В %)"_cp),
      "INPUT# STATEMENT",
      "C++",
      ".",
      "..",
      // The escaped form of "AC/DC": it must get a file of its own.
      "AC%2FDC",
      longTitle + "1",
      longTitle + "2",
  };
}

}  // namespace kalvoro
