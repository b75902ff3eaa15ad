/*
 * Checks WordStems from outside, through the words it cuts from a text and the stems it gives
 * them. One test holds StemOf against Snowball's Russian stemmer over words built from roots and
 * endings. The others compare forms of a word, word boundaries, byte offsets and damaged UTF-8
 * with fixed answers. StemsOf gathers the stems of a whole text in order for the tests that
 * compare lists.
 */
#include "search/word_stems.h"

#include <gtest/gtest.h>
#include <libstemmer.h>

#include <sstream>

namespace kalvoro::search {
namespace {

std::vector<std::string> StemsOf(std::string_view text) {
  WordStems stems;
  std::vector<std::string> out;
  stems.ForEachWord(text, [&](const Word& word) {
    // Copies the stem into a string of its own, so the list does not depend on what word.stem
    // refers to after the callback.
    out.emplace_back(word.stem);
    return true;
  });
  return out;
}

// Forms of one word share their stem.
TEST(WordStemsTest, FormsOfAWordShareTheStem) {
  // The first form of each group is the reference for the rest. A stress mark, an apostrophe or a
  // soft hyphen inside "молоко" must not change its stem, and "ё" must count as "е".
  const std::vector<std::vector<std::string_view>> forms = {
      {"колокол", "колокола", "колоколами", "КОЛОКОЛОВ"},
      {"звонить", "звонил", "звонят"},
      {"ёлка", "елки", "Ёлками"},
      {"храм", "храмов", "Храмы"},
      {"bell", "bells", "Bells"},
      {"молоко", "моло\u0301ко", "мо'локо", "мо\u00ADлоко"},
      {"ежик", "ЁЖИК", "ЕЖИКИ"},
      {"їжак", "ЇЖАК"},
      {"ѣсть", "ѢСТЬ"},
  };
  WordStems stems;
  for (const auto& group : forms)
    for (std::string_view form : group) EXPECT_EQ(stems.StemOf(form), stems.StemOf(group[0])) << form;
}

// Every Russian word gets the stem of Snowball's own Russian stemmer over
// UTF-8, whichever way it is stemmed: stems of the word's stems with every
// ending the stemmer knows (and some with letters beyond а..я).
TEST(WordStemsTest, RussianStemsAreTheSnowballStemmersOwn) {
  // The empty root turns each ending into a word by itself, which tries very short words too.
  const std::vector<std::string> roots = {"красив", "бег", "чита", "нов", "доброд", "мысл", "у", "", "іжа"};
  std::istringstream endings(
      "в вши вшись ив ивши ившись ыв ывши ывшись ее ие ые ое ими ыми ей ий ый ой ем им ым ом его ого ему ому их ых "
      "ую юю ая яя ою ею нн вш ющ щ ивш ывш ующ ся сь ла на ете йте ли й л н ло но ет ют ны ть ешь нно ила ыла ена "
      "ейте уйте ите или ыли уй ил ыл ен ило ыло ено ят ует уют ит ыт ены ить ыть ишь ю а ев ов ье е иями ями ами "
      "еи ии и ией ий иям ям ием ам о у ах иях ях ы ь ию ью ия ья я ейш ейше ост ость остью нность вшийся ющимися "
      "ї ґє ъ");
  std::vector<std::string> words;
  for (std::string ending; endings >> ending;)
    for (const std::string& root : roots) words.push_back(root + ending);
  sb_stemmer* snowball = sb_stemmer_new("russian", "UTF_8");
  ASSERT_NE(snowball, nullptr);
  WordStems stems;
  for (const std::string& word : words) {
    // The returned buffer belongs to the stemmer and is overwritten by the next call, so it is
    // copied out with its length within the same round.
    const sb_symbol* stem =
        sb_stemmer_stem(snowball, reinterpret_cast<const sb_symbol*>(word.data()), static_cast<int>(word.size()));
    EXPECT_EQ(stems.StemOf(word),
              std::string(reinterpret_cast<const char*>(stem), static_cast<size_t>(sb_stemmer_length(snowball))))
        << word;
  }
  sb_stemmer_delete(snowball);
}

TEST(WordStemsTest, WordsAndTheirPlaces) {
  const std::vector<std::pair<std::string_view, std::vector<std::string>>> cases = {
      {"  1812 год,XIX век", {"1812", "год", "xix", "век"}},
      {"Санкт-Петербург", {"санкт", "петербург"}},
      {"Ту154", {"ту", "154"}},
      {"(( -- )) ...", {}},
      {"'кавычки'", {"кавычк"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StemsOf(text), expected) << text;
}

TEST(WordStemsTest, OffsetsCoverTheWordAsWritten) {
  WordStems stems;
  // Offsets count bytes: "а" takes two and the space one, so the second word runs from 3 to 13,
  // its stress mark included.
  const std::string_view text = "а мо\u0301ре.";
  std::vector<std::pair<size_t, size_t>> places;
  stems.ForEachWord(text, [&](const Word& word) {
    places.emplace_back(word.begin, word.end);
    return true;
  });
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(text.substr(places[1].first, places[1].second - places[1].first), "мо\u0301ре");
}

TEST(WordStemsTest, BrokenUtf8IsReadWithoutFailing) {
  // A lead byte without its follower, two bytes that UTF-8 never uses and a sequence cut short
  // yield no words of their own.
  EXPECT_EQ(StemsOf("\xD0 abc \xFF\xFE \xE2\x82"), std::vector<std::string>{"abc"});
  EXPECT_EQ(StemsOf("слон\xD0"), std::vector<std::string>{"слон"});
  // The broken lead byte parts the words but does not swallow the "z" after it.
  EXPECT_EQ(StemsOf("слон\xD1z"), (std::vector<std::string>{"слон", "z"}));
}

}  // namespace
}  // namespace kalvoro::search
