/*
 * Checks the HTML blocks built from page titles: a month table for a day, a table of years for a
 * century or a single year, and the month-name and numeral readers. Titles and expected HTML go
 * through the _cp literal, so texts are compared as cp1251 bytes. Long tables are pinned by their
 * first and last pieces plus a count of cells, which also catches a missing or doubled cell in the
 * middle. The tests share no state, and the last one checks how a kind number picks one of the
 * three blocks.
 */
#include "render/chronology.h"

#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "text/error.h"

using namespace kalvoro::literals;

namespace kalvoro {
namespace {

// The search resumes one character after each hit, so overlapping hits would count too: "aa"
// occurs twice in "aaa". The cell tags counted here cannot overlap themselves.
size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

TEST(MonthByName, ComparesGenitiveNamesInAnyCase) {
  EXPECT_EQ(MonthByName("ЯНВАРЯ"_cp), 1);
  EXPECT_EQ(MonthByName("Декабря"_cp), 12);
  // The nominative form gives no month; the names that are found have the form used after a day
  // number, as in "1 ЯНВАРЯ".
  EXPECT_EQ(MonthByName("январь"_cp), std::nullopt);
}

TEST(Roman, ValuesAndNumerals) {
  for (auto [word, value] : {std::pair{"MCMXCIX", 1999}, {"iv", 4}, {"-X", -10}, {"IIX", 10}, {"XAX", 0},
                             {"", 0}, {"-", 0}}) {
    EXPECT_EQ(RomanValue(word), value) << word;
  }
  // Together the two numbers need all six subtractive pairs: CM, XC and IX in 1999, CD, XL and IV
  // in 3444.
  EXPECT_EQ(RomanNumeral(1999), "MCMXCIX");
  EXPECT_EQ(RomanNumeral(3444), "MMMCDXLIV");
}

// The page's own day is bold text while the other days are links. The new-style day is 13 days
// later, 1 + 13 = 14, and the links at the bottom lead to the last day of the previous month and
// the first day of the next.
TEST(DatePageBlock, FirstJanuary) {
  const std::string block = DatePageBlock("1 ЯНВАРЯ"_cp);
  EXPECT_TRUE(block.starts_with(
      "<center>*14 января по новому стилю*</center><table align=right><th>Январь<br><small>(старый стиль)"
      "</small></th><tr><td><table><tr><td align=right>*1*</td><td align=right>((2 января=2))</td>"_cp));
  EXPECT_TRUE(block.ends_with("<td align=right>((31 января=31))</td></tr></table></td></tr><tr><td align=center>"
                              "<small>((31 декабря=Декабрь)) - ((1 февраля=Февраль))</small></td></tr></table>"_cp));
  // One cell for each of the 31 days; the outer cells carry other attributes and do not match this
  // text.
  EXPECT_EQ(Count(block, "<td align=right>"), 31u);
}

TEST(DatePageBlock, RowsBreakAfterEveryWeek) {
  const std::string block = DatePageBlock("1 ЯНВАРЯ"_cp);
  // 31 days make rows of 7, 7, 7, 7 and 3, hence four breaks. The first row follows a table tag,
  // not a closed row, so it is not counted.
  EXPECT_EQ(Count(block, "</tr><tr><td align=right>"), 4u);
  for (int day : {7, 14, 21, 28}) {
    const std::string cell = "((" + std::to_string(day) + std::string(" января="_cp) + std::to_string(day) + "))";
    EXPECT_TRUE(Contains(block, cell + "</td></tr><tr>")) << day;
  }
}

// The cells field is the number of days in the month table, so it also tells how long the month is
// taken to be.
struct NewStyleCase {
  std::string_view title;
  std::string_view firstLine;
  size_t cells;
};

class DateNewStyle : public ::testing::TestWithParam<NewStyleCase> {};

TEST_P(DateNewStyle, NamesTheNewStyleDay) {
  const std::string block = DatePageBlock(GetParam().title);
  EXPECT_TRUE(block.starts_with(GetParam().firstLine)) << block.substr(0, 80);
  EXPECT_EQ(Count(block, "<td align=right>"), GetParam().cells);
}

// Each date moves by 13 days. 16 + 13 = 29 is 1 March in a common year but 29 February in a leap
// year, so both are named. 28 + 13 = 41 gives 41 - 28 = 13 March or 41 - 29 = 12 March. 29
// February exists in leap years alone, so 42 - 29 = 13 March has no alternative. February has 29
// cells in each case.
INSTANTIATE_TEST_SUITE_P(DatePageBlock, DateNewStyle, ::testing::Values(
    NewStyleCase{"15 февраля"_cp, "<center>*28 февраля по новому стилю*</center>"_cp, 29},
    NewStyleCase{"16 февраля"_cp, "<center>*1 марта (29 февраля в високосный год) по новому стилю*</center>"_cp, 29},
    NewStyleCase{"28 февраля"_cp, "<center>*13 марта (12 марта в високосный год) по новому стилю*</center>"_cp, 29},
    NewStyleCase{"29 февраля"_cp, "<center>*13 марта по новому стилю*</center>"_cp, 29},
    NewStyleCase{"31 декабря"_cp, "<center>*13 января по новому стилю*</center>"_cp, 31}));

// The link back from March goes to 29 February, because February is taken at its leap-year length.
TEST(DatePageBlock, LinksTheNeighbouringMonthsOfMarch) {
  EXPECT_TRUE(DatePageBlock("5 МАРТА"_cp).ends_with(
      "<small>((29 февраля=Февраль)) - ((1 апреля=Апрель))</small></td></tr></table>"_cp));
}

// A title that is not a day number followed by a full genitive month name yields an empty string
// and no exception.
TEST(DatePageBlock, TitlesOfOtherFormsGiveNoBlock) {
  for (std::string_view title : {"ЯНВАРЯ 5"_cp, "5 ЯНВ"_cp, "5"_cp, ""_cp, "x января"_cp})
    EXPECT_EQ(DatePageBlock(title), "") << title;
}

// These titles do have the form of a date, so a day outside the month throws where another form
// would give no block. "-1" is read as a number and fails for its range.
TEST(DatePageBlock, DayTheMonthLacksIsAnError) {
  for (std::string_view title : {"30 февраля"_cp, "0 января"_cp, "32 января"_cp, "-1 мая"_cp})
    EXPECT_THROW(DatePageBlock(title), Error) << title;
}

TEST(CenturyPageBlock, FirstCenturyOfTheCommonEra) {
  const std::string block = CenturyPageBlock("I"_cp);
  EXPECT_TRUE(block.starts_with(
      "<table align=right><th>*((Хронология))*</th><tr><td align=center>Столетия: ((I в. до н.э.)) - *I* - "
      "((II))<P><table><tr></tr><tr align=right><td  style=\"background: #dddddd\">((10 г. до н.э.=10))</td>"_cp));
  // The blank shaded cell stands where year 0 would be, between 1 BC and year 1, and keeps the
  // rows of ten aligned.
  EXPECT_TRUE(Contains(block, "<td  style=\"background: #dddddd\"></td><td>((1))</td>"));
  EXPECT_TRUE(Contains(block, "<td>((100))</td><td  style=\"background: #dddddd\">((101))</td>"));
  EXPECT_TRUE(block.ends_with("((109))</td></tr></table></td></tr></table>"));
  // The plain cells are the century's own years 1 to 100. The 20 shaded ones are 10 to 1 BC, the
  // blank cell and 101 to 109, that is 10 + 1 + 9.
  EXPECT_EQ(Count(block, "<td>"), 100u);
  EXPECT_EQ(Count(block, "<td  style"), 20u);
}

TEST(CenturyPageBlock, FifthCenturyBeforeTheCommonEra) {
  const std::string block = CenturyPageBlock("V ВЕК ДО Н.Э."_cp);
  EXPECT_TRUE(Contains(block, "Столетия: ((VI в. до н.э.)) - *V в. до н.э.* - ((IV в. до н.э.))<P>"_cp));
  // Years before the era run downwards, and the table starts nine years ahead of the century: 509
  // to 501 are shaded, 500 to 401 plain, 400 to 390 shaded.
  EXPECT_TRUE(Contains(block, "<table><tr><td  style=\"background: #dddddd\">((509 г. до н.э.=509))</td>"_cp));
  EXPECT_TRUE(Contains(block, "<td  style=\"background: #dddddd\">((501 г. до н.э.=501))</td>"
                              "<td>((500 г. до н.э.=500))</td></tr><tr align=right>"_cp));
  EXPECT_TRUE(Contains(block, "<td>((401 г. до н.э.=401))</td><td  style=\"background: #dddddd\">"
                              "((400 г. до н.э.=400))</td></tr><tr align=right>"_cp));
  // 390 completes a row of ten, so the row opened after it stays empty.
  EXPECT_TRUE(block.ends_with(
      "((390 г. до н.э.=390))</td></tr><tr align=right></tr></table></td></tr></table>"_cp));
  EXPECT_EQ(Count(block, "<td>"), 100u);
}

TEST(CenturyPageBlock, NoNumeralNoBlock) { EXPECT_EQ(CenturyPageBlock("ВЕК"_cp), ""); }

// Twelve years fill three rows of four, and the page's own year opens the second row. Four years
// back from 3 is 2 BC because there is no year 0: 2 BC, 1 BC, 1, 2.
TEST(YearPageBlock, YearThree) {
  EXPECT_EQ(YearPageBlock("3"_cp),
            "<table width=200 align=right><tr><td align=center>*((Хронология))*<P><table><tr align=center>"
            "Столетия: ((I в. до н.э.))&nbsp;&nbsp;*((I))*&nbsp;&nbsp;((II))&nbsp;&nbsp;<P>"
            "<td align=right>((2 г. до н.э.=2))</td><td align=right>((1 г. до н.э.=1))</td>"
            "<td align=right>((1=1))</td><td align=right>((2=2))</td></tr><tr align=right>"
            "<td align=right>*3*</td><td align=right>((4=4))</td><td align=right>((5=5))</td>"
            "<td align=right>((6=6))</td></tr><tr align=right>"
            "<td align=right>((7=7))</td><td align=right>((8=8))</td><td align=right>((9=9))</td>"
            "<td align=right>((10=10))</td></tr><tr align=right></tr></table></td></tr></table>"_cp);
}

TEST(YearPageBlock, CenturiesAroundTheEra) {
  EXPECT_TRUE(Contains(YearPageBlock("100"_cp), "Столетия: ((I в. до н.э.))&nbsp;&nbsp;*((I))*"_cp));
  EXPECT_TRUE(Contains(YearPageBlock("101"_cp), "Столетия: ((I))&nbsp;&nbsp;*((II))*&nbsp;&nbsp;((III))"_cp));
  const std::string beforeEra = YearPageBlock("1 Г. ДО Н.Э."_cp);
  EXPECT_TRUE(Contains(beforeEra, "((II в. до н.э.))&nbsp;&nbsp;*((I в. до н.э.))*&nbsp;&nbsp;((I))"_cp));
  EXPECT_TRUE(Contains(beforeEra, "((2 г. до н.э.=2))</td><td align=right>*1*</td><td align=right>((1=1))"_cp));
}

// A zero is read as a year and rejected in both eras, whereas a title without a number is simply
// not a year title.
TEST(YearPageBlock, YearZeroIsAnErrorAndOtherTitlesGiveNoBlock) {
  EXPECT_THROW(YearPageBlock("0"_cp), Error);
  EXPECT_THROW(YearPageBlock("0 Г. ДО Н.Э."_cp), Error);
  EXPECT_EQ(YearPageBlock("ГОД"_cp), "");
}

// Kind 3 is a year, 2 a century and 1 a date. The kind decides, not the title: with 0 or 7 even a
// title that suits a block gives nothing.
TEST(PrefixBlock, ChoosesTheBlockByKind) {
  EXPECT_EQ(PrefixBlock("3"_cp, 3), YearPageBlock("3"_cp));
  EXPECT_EQ(PrefixBlock("III"_cp, 2), CenturyPageBlock("III"_cp));
  EXPECT_EQ(PrefixBlock("3 МАЯ"_cp, 1), DatePageBlock("3 МАЯ"_cp));
  EXPECT_EQ(PrefixBlock("3 МАЯ"_cp, 0), "");
  EXPECT_EQ(PrefixBlock("3"_cp, 7), "");
}

}  // namespace
}  // namespace kalvoro
