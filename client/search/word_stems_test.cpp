#include "search/word_stems.h"

#include <gtest/gtest.h>

namespace kalvoro::search {
namespace {

std::vector<std::string> StemsOf(std::string_view text) {
  WordStems stems;
  std::vector<std::string> out;
  stems.ForEachWord(text, [&](const Word& word) {
    out.emplace_back(word.stem);
    return true;
  });
  return out;
}

// Forms of one word share their stem.
TEST(WordStemsTest, FormsOfAWordShareTheStem) {
  const std::vector<std::vector<std::string_view>> forms = {
      {"колокол", "колокола", "колоколами", "КОЛОКОЛОВ"},
      {"звонить", "звонил", "звонят"},
      {"ёлка", "елки", "Ёлками"},
      {"храм", "храмов", "Храмы"},
      {"bell", "bells", "Bells"},
      {"молоко", "моло\u0301ко", "мо'локо", "мо\u00ADлоко"},
  };
  WordStems stems;
  for (const auto& group : forms)
    for (std::string_view form : group) EXPECT_EQ(stems.StemOf(form), stems.StemOf(group[0])) << form;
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
  EXPECT_EQ(StemsOf("\xD0 abc \xFF\xFE \xE2\x82"), std::vector<std::string>{"abc"});
  EXPECT_EQ(StemsOf("слон\xD0"), std::vector<std::string>{"слон"});
  EXPECT_EQ(StemsOf("слон\xD1z"), (std::vector<std::string>{"слон", "z"}));
}

}  // namespace
}  // namespace kalvoro::search
