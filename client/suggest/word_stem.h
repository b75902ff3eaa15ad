// The stem of one word of a normal text, as the full-text search stems it.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro::search {
class WordStems;
}

namespace kalvoro::suggest {

// The stem (cp1251) of a word all of Cyrillic or all of Latin letters; any
// other word (digits, scripts mixed) is its own stem.
std::string StemOfWord(std::string_view cp1251_word, search::WordStems& stems);

}  // namespace kalvoro::suggest
