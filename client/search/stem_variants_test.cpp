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
  // Nouns the stemmer cuts in two; each group's first words as queries find
  // all of its words (the forms of both stems).
  struct Group {
    size_t queries;
    std::vector<std::string_view> forms;
  };
  const std::vector<Group> groups = {
      {8, {"туман", "тумана", "туманы", "туману", "туманом", "тумане", "туманов", "туманами"}},
      {4, {"роман", "романа", "романом", "романах"}},
      {4, {"Иван", "Ивана", "Ивану", "Иваном"}},
      {4, {"океан", "океаны", "океаном", "океане"}},
      {3, {"бурьян", "бурьяна", "бурьяном"}},
      {4, {"канал", "канала", "каналом", "каналы"}},
      {3, {"генерал", "генерала", "генералами"}},
      {3, {"устав", "устава", "уставом"}},
      {3, {"альбом", "альбома", "альбомы"}},
      {5, {"музей", "музея", "музеи", "музеем", "музеев"}},
      {4, {"герой", "героя", "герою", "героями"}},
      {3, {"Ёлка", "ёлки", "елкой"}},
      {4, {"время", "времена", "времени", "временем"}},
      {3, {"экзамен", "экзамена", "экзаменом"}},
      // Cut by a verb's "-ил": the forms of the longer stem do not get the
      // shorter one, as a verb's cut is no noun's (разделение, событие).
      {2, {"крокодил", "крокодила", "крокодилом", "крокодилы"}},
  };
  WordStems stems;
  for (const Group& group : groups)
    for (size_t i = 0; i < group.queries; ++i)
      for (std::string_view form : group.forms)
        EXPECT_TRUE(Contains(QueryStems(group.forms[i], stems), stems.StemOf(form))) << group.forms[i] << " -> " << form;
}

TEST(StemVariantsTest, NoVariantMatchesUnrelatedWords) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      // Too short: "за" and "им" stand in almost every article.
      {"зала", "за"},
      {"залом", "за"},
      {"имени", "им"},
      {"атома", "ат"},
      // A noun made from a verb, or a verb's ending cut again.
      {"разделение", "раздел"},
      {"событий", "собой"},
      {"знания", "знал"},
      // An adjective of the noun's plural shape.
      {"храмовый", "храм"},
      {"храмов", "храмовый"},
      {"Семенов", "семь"},
  };
  WordStems stems;
  for (const auto& [query, unrelated] : cases)
    EXPECT_FALSE(Contains(QueryStems(query, stems), stems.StemOf(unrelated))) << query << " -> " << unrelated;
}

TEST(StemVariantsTest, WordsWhoseFormsShareTheirStemGetNone) {
  WordStems stems;
  for (std::string_view word : {"стол", "книгами", "красного", "Москва", "колокола", "bells", "1812"})
    EXPECT_EQ(QueryStems(word, stems).size(), 1u) << word;
}

}  // namespace
}  // namespace kalvoro::search
