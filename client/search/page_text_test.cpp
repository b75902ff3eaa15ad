/*
 * Runs tables of markup through PageText and compares the result with the text a reader should
 * see, then checks which picture numbers PictureMarks finds in markup. The output of PageText
 * passes through Words first, so the expected texts are written with single spaces and a case says
 * nothing about exact spacing or line breaks. The cases do not depend on each other: a failure
 * prints its markup and the loop goes on.
 */
#include "search/page_text.h"

#include <gtest/gtest.h>

namespace kalvoro::search {
namespace {

// Runs of white space as one space, none at the ends: where the page parts
// words is all that matters of the spacing.
std::string Words(std::string_view text) {
  std::string words;
  for (char c : text) {
    // A '\r' is not taken as a space and would stay in the result, so the "\r\n" case also shows
    // that PageText leaves no '\r' behind.
    const bool space = c == ' ' || c == '\n';
    // Drops spaces at the start and all but the first of a run: "a \n b" gives "a b".
    if (space && (words.empty() || words.back() == ' ')) continue;
    words += space ? ' ' : c;
  }
  // One pop is enough, since no two spaces ever stand together in words.
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

// What the reader sees stays, markup signs and link targets go.
TEST(PageTextTest, KeepsWhatTheReaderSees) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"см. ((ЦЕРКОВЬ=храм))", "см. храм"},
      {"((Москва))", "Москва"},
      {"== Заголовок ==", "Заголовок"},
      {"===Раздел===\r\nтекст", "Раздел текст"},
      {"* пункт\n# второй\n** вложенный", "пункт второй вложенный"},
      {":отступ", "отступ"},
      {"----\nпосле черты", "после черты"},
      {"*жирный* и _курсив_ в ((X=ссылке *с* _ним_))", "жирный и курсив в ссылке с ним"},
      {"^врезка справа^ ~подпись~", "врезка справа подпись"},
      {"зна'мя и моря' и don't", "знамя и моря и don't"},
      {"мо&#769;ре&nbsp;x сло&shy;во &laquo;цитата&raquo; &#1078;", "море x слово «цитата» ж"},
      {"мо\u0301ре", "море"},
      {"рисунок @12@ здесь", "рисунок здесь"},
      {"текст[[сноска о ((КНИГА=книге))]] дальше", "текст [1] дальше сноска о книге"},
      {"до {{шаблон|x}} после", "до после"},
      {"<b>жирный</b><br/>", "жирный"},
      {"всего %%COUNT%% статей", "всего статей"},
      {"1 < 2 & 3 > 0", "1 < 2 & 3 > 0"},
      {"#3#первый|второй", "3 первый 3 второй"},
      {"Главы(книга,3,2)", "Главы: 1 2 3"},
      {"((Карты: 55.75, 37.61, 12, Москва)) *звезда*", "Яндекс-карты, Google maps *звезда*"},
      {"см. http://www.site.org/a_b_c.html и *это*", "см. http://www.site.org/a_b_c.html и *это*"},
      {"FTP://files.site.ru *а*", "FTP://files.site.ru *а*"},
      {"сайт:www.Сайт.рф. *а*", "сайт:www.Сайт.рф. *а*"},
      {"HTTP://x.y *а*", "HTTP://x.y *а*"},
      {"http://localhost *а*. www.site *б*: ftp://.ru *в*", "http://localhost а. www.site б: ftp://.ru в"},
      {"ww.site.ru tp://site.ru *а*", "ww.site.ru tp://site.ru а"},
      {"<nowiki>как есть *это* ((A=b))</nowiki> *а*", "как есть *это* ((A=b)) а"},
      {"<nowiki>блок <b>\nтеги видны</nowiki>", "блок <b> теги видны"},
      {"<nowiki>\n<b>*x*</b>\n</nowiki>", "<b>*x*</b>"},
  };
  for (const auto& [markup, text] : cases) EXPECT_EQ(Words(PageText(markup)), text) << markup;
}

// A picture shows its caption where its mark stands, in the text and in the
// footnotes; a mark the page does not read as a picture keeps its text.
TEST(PageTextTest, ShowsTheCaptionsOfThePictures) {
  // Caption 8 is markup itself: its tags must go and its &nbsp; must become a space. Number 9 has
  // no entry, and its mark leaves no text behind.
  const PictureCaptions captions = {{7, "Звонница на закате"}, {8, "<b>Храм</b>&nbsp;Спаса"}};
  // Leading zeros do not matter, "@007@" is picture 7. A number too large for a picture vanishes
  // like one without a caption, while "@ 7@" is no mark and stays.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"до @7@ после", "до Звонница на закате после"},
      {"@007@", "Звонница на закате"},
      {"@8@ и @7@@7@", "Храм Спаса и Звонница на закате Звонница на закате"},
      {"@9@ без подписи", "без подписи"},
      {"@99999999999@ число", "число"},
      {"текст[[сноска @7@]]", "текст [1] сноска Звонница на закате"},
      {"<nowiki>@7@</nowiki>", "@7@"},
      {"((@7@=ссылка)) @ 7@", "ссылка @ 7@"},
  };
  for (const auto& [markup, text] : cases) EXPECT_EQ(Words(PageText(markup, captions)), text) << markup;
}

// PictureMarks also counts a mark inside nowiki, which PageText shows as written. The numbers come
// in ascending order, each once: marks 2, 1, 2 give {1, 2}.
TEST(PageTextTest, PictureMarksNameEveryPictureWrittenInTheMarkup) {
  // In "@1@2@" the middle sign closes one mark and opens the next. 2147483647, the largest 32-bit
  // int, is taken, 99999999999 is not.
  const std::vector<std::pair<std::string_view, std::vector<int64_t>>> cases = {
      {"без картинок", {}},
      {"@2@ текст @1@ и снова @2@", {1, 2}},
      {"@1@2@", {1, 2}},
      {"@007@", {7}},
      {"<nowiki>@5@</nowiki>", {5}},
      {"@@ @x@ @ 3@ @4 @ почта@mail.ru", {}},
      {"@99999999999@ @2147483647@", {2147483647}},
  };
  for (const auto& [markup, numbers] : cases) EXPECT_EQ(PictureMarks(markup), numbers) << markup;
}

}  // namespace
}  // namespace kalvoro::search
