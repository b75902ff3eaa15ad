// "Возможно, вы имели в виду": a query whose words the encyclopedia does not
// hold, mended word by word.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro::suggest {

class TitleIndex;

// The query (UTF-8 in, cp1251 out, lower case) with each word no title holds
// replaced by the word the titles hold that it most likely meant: the same
// keys on the other layout first, then the word within the fewest typos (see
// TyposAllowed), of those the one in most titles; a word with none near
// stays. Empty when no word was mended.
std::string CorrectedQuery(const TitleIndex& index, std::string_view typed);

}  // namespace kalvoro::suggest
