#include "search/stem_variants.h"

#include <algorithm>
#include <array>
#include <optional>

#include "search/word_stems.h"

namespace kalvoro::search {
namespace {

// A variant this short is left out: "зал" -> "за", "имени" -> "им" would
// match a preposition or a pronoun in every article.
constexpr size_t kShortestVariant = 3;

constexpr std::string_view kConsonants = "бвгджзклмнпрстфхцчшщ";
// The case endings of one letter.
constexpr std::string_view kOneLetterEndings = "аеиуыюяй";
// Case endings: a word without its last letter that ends in one (книгам-и)
// is a plural form, not a noun's full stem.
constexpr std::array<std::string_view, 8> kNounEndings = {"ам", "ям", "ом", "ем", "ах", "ях", "ов", "ев"};

size_t LetterCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The last letter of a Cyrillic word (two bytes each), empty for none.
std::string_view LastLetter(std::string_view word) { return word.size() < 2 ? "" : word.substr(word.size() - 2); }

bool IsOneOf(std::string_view letter, std::string_view letters) {
  return letter.size() == 2 && letters.find(letter) != std::string_view::npos;
}

bool EndsWith(std::string_view word, std::string_view end) {
  return word.size() >= end.size() && word.substr(word.size() - end.size()) == end;
}

// Whether a stem could be a noun's full one: it ends in a consonant, or in
// the vowel of "музе-й", "геро-й".
bool CanBeFull(std::string_view stem) {
  const std::string_view last = LastLetter(stem);
  return IsOneOf(last, kConsonants) || last == "е" || last == "о";
}

// The stem a noun's case forms share, where the stemmer gives some of its
// forms a shorter one: what the word is seen to be a form of.
std::optional<std::string> FullStem(std::string_view word, std::string_view stem, WordStems& stems) {
  // An oblique form (тумане, острова, музея): its stem is the full one when
  // the stemmer would cut it further.
  if (CanBeFull(stem) && stems.StemOf(stem) != stem) return std::string(stem);
  // время, имя: the other forms keep "-ен-".
  if (EndsWith(word, "мя")) return std::string(stem) + "ен";
  // тумана, крокодила, музеи, герою: a case ending after letters the stemmer
  // took for a verb's or an adjective's ending ("-на", "-ила", "-еи", "-ою").
  const std::string_view without_ending = word.substr(0, word.size() - LastLetter(word).size());
  if (IsOneOf(LastLetter(word), kOneLetterEndings) && CanBeFull(without_ending) && without_ending != stem &&
      std::none_of(kNounEndings.begin(), kNounEndings.end(),
                   [&](std::string_view ending) { return EndsWith(without_ending, ending); }))
    return std::string(without_ending);
  // атом, монах, туман: the nominative's own letters read as an ending; its
  // other forms keep them. A form such as "столом" passes too, as it might
  // be a noun's: the variant it gets is a stem no other word has. Not so a
  // plural's "-ов" ("храмов" -> "храмов" of "храмовый"), which остров shares.
  if (word != stem && IsOneOf(LastLetter(word), kConsonants) && !EndsWith(word, "ов") && !EndsWith(word, "ев") &&
      stems.StemOf(std::string(word) + "е") == word)
    return std::string(word);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> StemVariants(std::string_view letters, std::string_view stem, WordStems& stems) {
  if (letters.empty() || (static_cast<unsigned char>(letters[0]) & 0xFE) != 0xD0) return {};
  const std::string word(letters);
  const std::string own(stem);
  const std::optional<std::string> full = FullStem(word, own, stems);
  if (!full) return {};
  const std::string shorter = stems.StemOf(*full);
  // Whatever the word was taken for, its own stem is one of the pair.
  if (*full != own && shorter != own) return {};
  std::vector<std::string> variants;
  for (const std::string& variant : {*full, shorter})
    if (variant != own && LetterCount(variant) >= kShortestVariant) variants.push_back(variant);
  return variants;
}

}  // namespace kalvoro::search
