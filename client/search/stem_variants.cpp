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
// Consonants a plural's "-и" follows in a hard stem (монахи).
constexpr std::string_view kBeforePluralI = "гкхжшчщ";
// Case endings of one letter.
constexpr std::string_view kOneLetterEndings = "аеиуыюяй";
// A noun's case endings after a hard consonant (туман-ом) and after a stem
// in "-е", "-о" (музе-я, геро-ев).
constexpr std::array<std::string_view, 11> kHardEndings = {"а", "у", "е", "ы", "ом", "ой", "ою",
                                                           "ов", "ам", "ами", "ах"};
constexpr std::array<std::string_view, 10> kSoftEndings = {"я", "ю", "е", "и", "ем", "ев", "ей", "ям", "ями", "ях"};
// The case endings of время and экзамен (not the surname Семенов).
constexpr std::array<std::string_view, 9> kMenEndings = {"а", "у", "е", "и", "ем", "ом", "ам", "ами", "ах"};
// Case endings of two letters that close a syllable, and those of a plural
// that end adjectives' stems too (храмов, храмовый).
constexpr std::array<std::string_view, 6> kClosedEndings = {"ам", "ям", "ом", "ем", "ах", "ях"};
constexpr std::array<std::string_view, 2> kPluralEndings = {"ов", "ев"};

template <size_t N>
bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& texts) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool EndsWith(std::string_view word, std::string_view end) {
  return word.size() >= end.size() && word.substr(word.size() - end.size()) == end;
}

template <size_t N>
bool EndsWithOneOf(std::string_view word, const std::array<std::string_view, N>& ends) {
  return std::any_of(ends.begin(), ends.end(), [word](std::string_view end) { return EndsWith(word, end); });
}

size_t LetterCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The last letter of a Cyrillic word (two bytes each), empty for none.
std::string_view LastLetter(std::string_view word) { return word.size() < 2 ? "" : word.substr(word.size() - 2); }

// Whether a letter is one of `letters`.
bool IsLetterOf(std::string_view letter, std::string_view letters) {
  return letter.size() == 2 && letters.find(letter) != std::string_view::npos;
}

// Whether a stem could be a noun's full one: it ends in a consonant, or in
// the vowel of "музе-й", "геро-й".
bool CanBeFull(std::string_view stem) {
  const std::string_view last = LastLetter(stem);
  return IsLetterOf(last, kConsonants) || last == "е" || last == "о";
}

// Whether `word` is `stem` with a noun's case ending.
bool HasCaseEnding(std::string_view word, std::string_view stem) {
  if (!word.starts_with(stem)) return false;
  const std::string_view ending = word.substr(stem.size());
  const std::string_view last = LastLetter(stem);
  if (last == "е" || last == "о") return IsOneOf(ending, kSoftEndings);
  if (!IsLetterOf(last, kConsonants)) return false;
  return IsOneOf(ending, kHardEndings) || (ending == "и" && IsLetterOf(last, kBeforePluralI));
}

// The stem a noun's case forms share, where the stemmer gives some of its
// forms a shorter one: what the word is seen to be a form of.
std::optional<std::string> FullStem(std::string_view word, std::string_view stem, WordStems& stems) {
  // An oblique form (тумане, атома, музея): its stem is the full one when the
  // stemmer would cut it further by a letter or by a case ending. Not so
  // where the cut would be a verb's "-ен", "-ыт" (разделение -> раздел,
  // событие -> соб).
  if (HasCaseEnding(word, stem)) {
    const std::string shorter = stems.StemOf(stem);
    const std::string_view cut = stem.substr(std::min(shorter.size(), stem.size()));
    if (cut.size() == 2 || (cut.size() == 4 && EndsWithOneOf(cut, kClosedEndings))) return std::string(stem);
  }
  // времени, экзамена: a cut of "-ен" after "м" is a noun's (время -> врем,
  // экзамен -> экзам), which a verb's participle in "-мен" seldom is.
  if (EndsWith(stem, "мен") && IsOneOf(word.substr(std::min(stem.size(), word.size())), kMenEndings) &&
      stems.StemOf(stem).size() + 4 == stem.size())
    return std::string(stem);
  // время, имя: the other forms keep "-ен-".
  if (EndsWith(word, "мя")) return std::string(stem) + "ен";
  // тумана, крокодила, музеи, герою: a case ending after letters the stemmer
  // took for a verb's or an adjective's ending ("-на", "-ила", "-еи", "-ою");
  // not a plural's (книгам-и).
  const std::string_view without_ending = word.substr(0, word.size() - LastLetter(word).size());
  if (IsLetterOf(LastLetter(word), kOneLetterEndings) && CanBeFull(without_ending) && without_ending != stem &&
      !EndsWithOneOf(without_ending, kClosedEndings) && !EndsWithOneOf(without_ending, kPluralEndings))
    return std::string(without_ending);
  // атом, монах, туман: the nominative's own letters read as an ending; its
  // other forms keep them. A form such as "столом" passes too, as it might
  // be a noun's: the variant it gets is a stem no other word has. Not so a
  // plural's "-ов" ("храмов" -> "храмов" of "храмовый"), which остров shares.
  if (word != stem && IsLetterOf(LastLetter(word), kConsonants) && !EndsWithOneOf(word, kPluralEndings) &&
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
