// Text typed with the other keyboard layout on: the keys of the Russian
// ЙЦУКЕН layout and of the Latin QWERTY one, each taken for the other.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro::suggest {

// The text (cp1251) as the same keys give it on the other layout. Which way
// is decided word by word by the letters: mostly Latin ones are read as meant
// for the Russian layout, mostly Cyrillic ones as meant for the Latin one.
// Letters come out lower-case; what no key of the other layout gives stays.
std::string OnOtherLayout(std::string_view cp1251);

}  // namespace kalvoro::suggest
