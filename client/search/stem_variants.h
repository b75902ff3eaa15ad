// The other stems a query word's forms are indexed under. The Russian
// stemmer cuts some nouns in two: the endings it strips are guessed from the
// word's last letters alone, so a noun whose own letters end like an ending
// loses them in some forms and keeps them in the others:
//   туман, тумана, туманы -> "тума" (read as a verb's "-н", "-на", "-ны")
//   туману, туманом, тумане, туманов -> "туман"
// and likewise канал/канала -> "кана", устав -> "уста", атом -> "ат", музей
// -> "муз" (but музея -> "музе"), время -> "врем" (but времени -> "времен").
// A query word gets both stems of its noun, so that one form finds the
// others; the index stays as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvoro::search {

class WordStems;

// `letters` is a word as the index folds it, `stem` its stem. The stems its
// other forms may have, other than `stem`; none for a word that is not
// Cyrillic, and none so short that it would match unrelated words.
std::vector<std::string> StemVariants(std::string_view letters, std::string_view stem, WordStems& stems);

}  // namespace kalvoro::search
