#include "search/stem_variants.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "search/word_stems.h"

namespace kalvoro::search {
namespace {

// The stems a query word matches: its own and its variants.
std::vector<std::string> QueryStems(std::string_view text, WordStems& stems) {
  std::vector<std::string> out;
  stems.ForEachWord(text, [&](const Word& word) {
    out.emplace_back(word.stem);
    std::vector<std::string> variants = StemVariants(word.letters, word.stem, stems);
    out.insert(out.end(), variants.begin(), variants.end());
    return false;
  });
  return out;
}

bool Contains(const std::vector<std::string>& stems, const std::string& stem) {
  return std::find(stems.begin(), stems.end(), stem) != stems.end();
}

TEST(StemVariantsTest, EachFormFindsTheOthers) {
  // Nouns the stemmer cuts in two, a few forms of each side.
  const std::vector<std::vector<std::string_view>> groups = {
      {"туман", "тумана", "туманы", "туману", "туманом", "тумане", "туманов", "туманами"},
      {"роман", "романа", "романом", "романах"},
      {"Иван", "Ивана", "Ивану", "Иваном"},
      {"океан", "океаны", "океаном", "океане"},
      {"бурьян", "бурьяна", "бурьяном"},
      {"канал", "канала", "каналом", "каналы"},
      {"генерал", "генерала", "генералами"},
      {"острова", "островом", "островах"},
      {"альбом", "альбома", "альбомы"},
      {"крокодил", "крокодила", "крокодилом"},
      {"музей", "музея", "музеи", "музеем", "музеев"},
      {"герой", "героя", "герою", "героями"},
      {"время", "времени", "временем", "времена"},
      {"Ёлка", "ёлки", "елкой"},
  };
  WordStems stems;
  for (const auto& group : groups)
    for (std::string_view query : group)
      for (std::string_view form : group)
        EXPECT_TRUE(Contains(QueryStems(query, stems), stems.StemOf(form))) << query << " -> " << form;
}

TEST(StemVariantsTest, NoVariantShortEnoughToMatchUnrelatedWords) {
  // "за" and "им" stand in almost every article; "ат" is no word to find.
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"зала", "за"}, {"залом", "за"}, {"имени", "им"}, {"атома", "ат"}};
  WordStems stems;
  for (const auto& [query, unwanted] : cases) EXPECT_FALSE(Contains(QueryStems(query, stems), unwanted)) << query;
}

TEST(StemVariantsTest, WordsWhoseFormsShareTheirStemGetNone) {
  WordStems stems;
  for (std::string_view word : {"стол", "книгами", "красного", "Москва", "колокола", "bells", "1812"})
    EXPECT_EQ(QueryStems(word, stems).size(), 1u) << word;
}

}  // namespace
}  // namespace kalvoro::search
