// Word-list order of titles as a Russian reader expects it.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// A byte string whose plain byte order is the alphabetical order of cp1251
// titles: case is ignored, Cyrillic letters follow the Russian alphabet with Ё
// beside Е (after it when the texts are otherwise equal), the other letters of
// cp1251 beside their base letters, Cyrillic before Latin and both after digits
// and signs.
std::string TitleSortKey(std::string_view cp1251_title);

}  // namespace kalvoro
