/*
 * Builds small title indexes from handwritten titles and link counts, then compares what Suggest
 * and CorrectedQuery answer with expected Russian text. The fixture turns each suggestion into one
 * UTF-8 line of title, redirect and group, so a single comparison checks order, grouping and the
 * redirect used. Make has to run before anything reads the index, and the same stemmer serves both
 * building and asking. The last test makes up random titles and holds the index's typo walk
 * against a plain comparison of each word.
 */
#include "suggest/suggestions.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "search/word_stems.h"
#include "suggest/query_correction.h"
#include "suggest/title_index.h"
#include "suggest/title_text.h"
#include "suggest/typo_distance.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro::suggest {
namespace {

using namespace literals;

// A title and how many articles link to it.
struct Linked {
  SourceTitle title;
  int64_t links = 0;
};

Linked Article(std::string_view title, int64_t links = 0) { return {{std::string(title), {}, false}, links}; }
Linked Redirect(std::string_view title, std::string_view target, int64_t links = 0) {
  return {{std::string(title), std::string(target), true}, links};
}

class SuggestionsTest : public ::testing::Test {
 protected:
  // A title with 0 links gets no count row at all, so its popularity stays at the index's starting
  // 0. Calling this again replaces the earlier index.
  void Make(const std::vector<Linked>& titles) {
    SourceTitles source;
    for (const Linked& linked : titles) {
      source.titles.push_back(linked.title);
      if (linked.links) source.links.push_back({linked.title.title, linked.links});
    }
    index_ = std::make_unique<TitleIndex>(std::move(source), stems_);
  }
  // "TITLE" or "TITLE<tab>REDIRECT" lines (UTF-8) with the group after a bar.
  std::vector<std::string> Lines(std::string_view typed, size_t limit = kSuggestionsShown) {
    std::vector<std::string> lines;
    for (const Suggestion& s : Suggest(*index_, stems_, typed, limit))
      lines.push_back(Cp1251ToUtf8(s.title) + (s.redirect.empty() ? "" : "\t" + Cp1251ToUtf8(s.redirect)) + "|" +
                      std::to_string(s.group));
    return lines;
  }

  search::WordStems stems_;
  // Null until Make has run; Lines dereferences it without asking.
  std::unique_ptr<TitleIndex> index_;
};

TEST_F(SuggestionsTest, GroupsComeInOrderEachByLinks) {
  // ВСТАВКА leads with 1 link because it is the exact title. The stem matches follow by 9, 7 and 2
  // links, and ВСТАФКА, one letter off, comes last.
  Make({Article("ВСТАВКА"_cp, 1), Article("ВСТАВКА СИМВОЛОВ"_cp, 5), Article("ВСТАВКИ ТЕКСТА"_cp, 9),
        Article("СИМВОЛЫ И ВСТАВКИ"_cp, 2), Article("ОБ ОДНОЙ ВСТАВКЕ"_cp, 7), Article("ВСТАФКА"_cp, 0)});
  EXPECT_EQ(Lines("вставка"), (std::vector<std::string>{"ВСТАВКА|1", "ВСТАВКА СИМВОЛОВ|1", "ВСТАВКИ ТЕКСТА|3",
                                                         "ОБ ОДНОЙ ВСТАВКЕ|3", "СИМВОЛЫ И ВСТАВКИ|3", "ВСТАФКА|5"}));
  // ВСТАВКА СИМВОЛОВ holds both typed words in the other order, hence group 2; the second title
  // has only other forms of them.
  EXPECT_EQ(Lines("символов вставка"), (std::vector<std::string>{"ВСТАВКА СИМВОЛОВ|2", "СИМВОЛЫ И ВСТАВКИ|3"}));
  // No title has a word beginning with вставку, so the same title now falls to group 3.
  EXPECT_EQ(Lines("вставку символов"), (std::vector<std::string>{"ВСТАВКА СИМВОЛОВ|3", "СИМВОЛЫ И ВСТАВКИ|3"}));
  // These are the keys of вставка on the Latin layout. Inside group 4 the order of groups 1-3 is
  // kept: ВСТАВКИ ТЕКСТА with 9 links still stands behind the two titles that begin with the text.
  EXPECT_EQ(Lines("dcnfdrf"), (std::vector<std::string>{"ВСТАВКА|4", "ВСТАВКА СИМВОЛОВ|4", "ВСТАВКИ ТЕКСТА|4",
                                                         "ОБ ОДНОЙ ВСТАВКЕ|4", "СИМВОЛЫ И ВСТАВКИ|4", "ВСТАФКА|5"}));
  EXPECT_EQ(Lines("вставка", 2), (std::vector<std::string>{"ВСТАВКА|1", "ВСТАВКА СИМВОЛОВ|1"}));
}

TEST_F(SuggestionsTest, AnArticleComesOnceThroughItsBestRedirect) {
  Make({Article("РЕКА ВОЛГА"_cp, 3), Redirect("ВОЛГА"_cp, "РЕКА ВОЛГА"_cp, 4), Redirect("ВОЛГА-РЕКА"_cp, "РЕКА ВОЛГА"_cp),
        Article("ВОЛГОГРАД"_cp, 5), Redirect("НИКУДА"_cp, "НЕТ ТАКОЙ"_cp)});
  // The redirects' links count for their target: 7 links beat 5.
  EXPECT_EQ(Lines("волг"), (std::vector<std::string>{"РЕКА ВОЛГА\tВОЛГА|1", "ВОЛГОГРАД|1"}));
  // Found by its own title, so the redirect is empty and the line has no tab.
  EXPECT_EQ(Lines("река"), (std::vector<std::string>{"РЕКА ВОЛГА|1"}));
  // The target is not among the titles, so the redirect opens itself and is listed like an
  // article.
  EXPECT_EQ(Lines("никуда"), (std::vector<std::string>{"НИКУДА|1"}));
}

TEST_F(SuggestionsTest, TheExactTitleLeadsWhateverItsLinks) {
  // By links alone ОКА would come last, and by the alphabet ОКАЗИЯ would precede ОКАПИ; neither
  // order may win here.
  Make({Article("ОКА"_cp, 0), Article("ОКАПИ"_cp, 10), Article("ОКАЗИЯ"_cp, 3)});
  EXPECT_EQ(Lines("ока"), (std::vector<std::string>{"ОКА|1", "ОКАПИ|1", "ОКАЗИЯ|1"}));
}

TEST_F(SuggestionsTest, TyposAtEitherEndOfAWord) {
  Make({Article("КОЛОКОЛ"_cp), Article("КОЛОКОЛЬНЯ"_cp), Article("ГРИГОРИАНСКИЙ КАЛЕНДАРЬ"_cp), Article("КОТ"_cp)});
  // КОЛОКОЛЬНЯ is found too, since its first seven letters are one typo away from the typed word.
  EXPECT_EQ(Lines("калокол"), (std::vector<std::string>{"КОЛОКОЛ|5", "КОЛОКОЛЬНЯ|5"}));
  // A wrong first letter must not hide the word, so the search cannot rely on a shared beginning.
  EXPECT_EQ(Lines("толокол"), (std::vector<std::string>{"КОЛОКОЛ|5", "КОЛОКОЛЬНЯ|5"}));
  EXPECT_EQ(Lines("колокоп"), (std::vector<std::string>{"КОЛОКОЛ|5", "КОЛОКОЛЬНЯ|5"}));
  // Each word lacks one letter, and typos are allowed for each word apart.
  EXPECT_EQ(Lines("григорианскй календрь"), (std::vector<std::string>{"ГРИГОРИАНСКИЙ КАЛЕНДАРЬ|5"}));
  EXPECT_EQ(Lines("кто"), (std::vector<std::string>{}));  // three letters: no typo forgiven
}

TEST_F(SuggestionsTest, AQueryIsMendedWordByWord) {
  Make({Article("КОЛОКОЛ"_cp), Article("КОЛОКОЛА ЗВОННИЦЫ"_cp), Article("ЗВОННИЦА"_cp), Article("КОЛОБОК"_cp),
        Article("КОЛОБОК И КОЛОБОК"_cp)});
  const auto mended = [&](std::string_view typed) { return Cp1251ToUtf8(CorrectedQuery(*index_, typed)); };
  // Only the first word changes; звонница is a title word already and stays as typed.
  EXPECT_EQ(mended("калокол звонница"), "колокол звонница");
  EXPECT_EQ(mended("rjkjrjk"), "колокол");          // the other layout first
  // Both are one letter away, but колобок stands three times among the words and колокол once, as
  // КОЛОКОЛА is another word.
  EXPECT_EQ(mended("колобол"), "колобок");          // колокол and колобок are as near: the one in more titles
  EXPECT_EQ(mended("колокол звонница"), "");        // nothing to mend
  EXPECT_EQ(mended("колокол ъъъ"), "");             // nothing near: nothing to offer
  // A word with nothing near it is kept as typed while its neighbour is still mended.
  EXPECT_EQ(mended("ъъъъъ калокол"), "ъъъъъ колокол");
}

// The walk over the distinct words finds what comparing with every word finds.
TEST_F(SuggestionsTest, TheWalkFindsEveryNearWord) {
  // The fixed seed gives the same words on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Six letters only, so that random words often fall within a typo or two of each other.
  const std::string letters(std::string_view("абвгде"_cp));
  const auto word = [&](size_t length) {
    std::string w;
    for (size_t i = 0; i < length; ++i) w += letters[random() % letters.size()];
    return w;
  };
  std::vector<Linked> titles;
  // A word of 2 to 8 letters and one of 3, in capitals as the store holds titles.
  for (int i = 0; i < 400; ++i) titles.push_back(Article(UpperCase(word(2 + random() % 7) + " " + word(3))));
  Make(titles);
  for (int trial = 0; trial < 60; ++trial) {
    const std::string typed = word(3 + random() % 6);
    const int limit = 1 + trial % 2;
    for (const bool beginning : {false, true}) {
      std::set<std::string> walked;
      // The comma expression gives true, so the walk never stops early; the set folds a title that
      // comes once for each of its near words.
      index_->ForEachWordNear(typed, limit, beginning, [&](TitleIndex::Entry e) { return walked.insert(index_->Title(e)), true; });
      std::set<std::string> compared;
      for (const Linked& linked : titles)
        ForEachWord(NormalText(linked.title.title), [&](std::string_view w) {
          bool near = TypoDistance(typed, w, limit) <= limit;
          // Beginnings are tried from one letter up. The empty one can be left out: at least three
          // letters are typed, which is beyond a limit of 2.
          for (size_t n = 1; beginning && n <= w.size(); ++n) near = near || TypoDistance(typed, w.substr(0, n), limit) <= limit;
          if (near) compared.insert(linked.title.title);
        });
      EXPECT_EQ(walked, compared) << Cp1251ToUtf8(typed) << " limit " << limit << " beginning " << beginning;
    }
  }
}

}  // namespace
}  // namespace kalvoro::suggest
