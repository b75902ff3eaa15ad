/*
 * Builds the navigation markup shown with date, century and year articles, working from the
 * article's title alone. PrefixBlock picks the builder by the article's type; each builder reads
 * the leading words of the title and returns an empty string when they do not fit. Years and
 * centuries before our era are negative numbers here, and as there is no year or century 0, the
 * loops that cross from -1 to 1 have to step over it. TodayCalendarText is separate: it turns
 * today's date into an old-style title and looks that article up in the store.
 */
#include "render/chronology.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/store.h"
#include "text/error.h"
#include "text/integer_text.h"

using namespace kalvoro::literals;
using namespace std::chrono;

namespace kalvoro {
namespace {

constexpr std::array<std::string_view, 12> kMonthNamesGenitive = {
    "января"_cp, "февраля"_cp, "марта"_cp,    "апреля"_cp,  "мая"_cp,    "июня"_cp,
    "июля"_cp,   "августа"_cp, "сентября"_cp, "октября"_cp, "ноября"_cp, "декабря"_cp};

constexpr std::array<std::string_view, 12> kMonthNamesNominative = {
    "Январь"_cp, "Февраль"_cp, "Март"_cp,     "Апрель"_cp,  "Май"_cp,    "Июнь"_cp,
    "Июль"_cp,   "Август"_cp,  "Сентябрь"_cp, "Октябрь"_cp, "Ноябрь"_cp, "Декабрь"_cp};

// Old-style dates are new-style dates minus this many days.
constexpr days kStyleDifference{13};
// A common and a leap year serve for all date arithmetic of the blocks.
constexpr year kCommonYear{2003};
// 29 February exists only here, so day limits are taken from this year.
constexpr year kLeapYear{2004};

// Months count from 1 to 12 and are not checked; callers pass values from MonthByName or from a
// valid date.
std::string_view Genitive(unsigned month) { return kMonthNamesGenitive[month - 1]; }
std::string_view Nominative(unsigned month) { return kMonthNamesNominative[month - 1]; }
std::string Number(int64_t n) { return std::to_string(n); }

// The n-th word (1-based) of a title; words are the runs between spaces.
std::string_view Word(std::string_view title, size_t number) {
  // Returns an empty view when the title has fewer words, which the callers' parsers then treat as
  // no number, month or numeral.
  size_t pos = 0;
  for (size_t n = 1;; ++n) {
    pos = title.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return {};
    const size_t end = std::min(title.find(' ', pos), title.size());
    if (n == number) return title.substr(pos, end - pos);
    pos = end;
  }
}

unsigned DaysIn(unsigned m, year y) {
  return static_cast<unsigned>((y / month{m} / last).day());
}

// Names a century for the blocks: "V" or "V в. до н.э.".
std::string CenturyName(int64_t century) {
  // RomanNumeral yields nothing for negative numbers, so the sign is removed first and expressed
  // by the suffix.
  return century > 0 ? RomanNumeral(century) : RomanNumeral(-century) + std::string(" в. до н.э."_cp);
}

// The three neighbouring centuries, the current one marked by `mark`.
template <class MarkFn>
void AppendCenturies(std::string& out, int64_t current, std::string_view separator, std::string_view last,
                     MarkFn mark) {
  // For century 1 the start must be -1: starting from 0 would be corrected to 1 and show I, II,
  // III without the century before. From -1 the loop gives -1, 1, 2; for current -1 it gives -2,
  // -1, 1.
  int64_t x = current == 1 ? -1 : current - 1;
  for (int i = 0; i < 3; ++i, ++x) {
    if (x == 0) x = 1;
    const std::string name = CenturyName(x);
    out += x == current ? mark(name) : "((" + name + "))";
    out += i < 2 ? separator : last;
  }
}

// In the markup the link's target stands before "=" and the text shown after it, so year -44 leads
// to "44 г. до н.э." but reads 44. Year 0 gives an empty cell, which keeps the grid's columns in
// step.
std::string YearCell(int64_t y) {
  if (y < 0) return "((" + Number(-y) + std::string(" г. до н.э.="_cp) + Number(-y) + "))";
  if (y > 0) return "((" + Number(y) + "))";
  return {};
}

int RomanDigit(char c) {
  switch (UpperChar(c)) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
  }
}

}  // namespace

// Accepts the genitive form alone, as date titles have it; "январь" gives no month.
std::optional<int> MonthByName(std::string_view word) {
  const std::string lower = LowerCase(word);
  for (size_t i = 0; i < kMonthNamesGenitive.size(); ++i)
    if (lower == kMonthNamesGenitive[i]) return static_cast<int>(i + 1);
  return std::nullopt;
}

// A smaller digit before a larger one is taken as a pair: XIX is 10, then 9 for IX. One foreign
// character makes the whole word 0. The order of digits is not checked, so IC counts as 99.
int64_t RomanValue(std::string_view word) {
  const bool negative = word.starts_with('-');
  if (negative) word.remove_prefix(1);
  if (word.empty()) return 0;
  int64_t value = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const int digit = RomanDigit(word[i]);
    if (digit == 0) return 0;
    const int next = i + 1 < word.size() ? RomanDigit(word[i + 1]) : 0;
    if (digit < next) {
      value += next - digit;
      ++i;
    } else {
      value += digit;
    }
  }
  return negative ? -value : value;
}

// Takes the largest part that still fits, over and over; with the subtractive pairs in the table
// 19 becomes X and IX. The table must stay in falling order. Numbers below 1 give an empty string.
std::string RomanNumeral(int64_t n) {
  static constexpr std::array<std::pair<int, std::string_view>, 13> kParts = {{
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}}};
  std::string out;
  for (const auto& [value, text] : kParts)
    for (; n >= value; n -= value) out += text;
  return out;
}

std::string DatePageBlock(std::string_view title) {
  const std::optional<int32_t> day = TryReadInteger(Word(title, 1));
  const std::optional<int> monthNumber = MonthByName(Word(title, 2));
  if (!day || !monthNumber) return {};
  const auto m = static_cast<unsigned>(*monthNumber);
  // Checked against the leap year so that 29 February passes; 31 April throws.
  if (*day < 1 || static_cast<unsigned>(*day) > DaysIn(m, kLeapYear))
    throw Error(std::string("Неверная дата: "_cp) + std::string(Word(title, 1)) + " " + std::string(Genitive(m)));
  const auto d = static_cast<unsigned>(*day);
  const year_month_day leapNew{sys_days{kLeapYear / month{m} / d} + kStyleDifference};
  const year_month_day common{kCommonYear / month{m} / d};
  // 29 February does not exist in the common year, and converting it to sys_days would silently
  // slide into March, so the leap-year result stands in.
  const year_month_day plainNew = common.ok() ? year_month_day{sys_days{common} + kStyleDifference} : leapNew;
  const unsigned next = m == 12 ? 1 : m + 1;
  const unsigned prev = m == 1 ? 12 : m - 1;
  const std::string nextTitle = "1 " + std::string(Genitive(next));
  // The link back goes to the previous month's last day, so from March it leads to 29 February.
  const std::string prevTitle = Number(DaysIn(prev, kLeapYear)) + " " + std::string(Genitive(prev));
  std::string leapNote;
  // The two results differ when the 13 days cross the end of February: 20 February becomes 5 March
  // in a common year and 4 March in a leap year. For 16 to 28 February the note gives the second
  // date.
  if (plainNew.day() != leapNew.day()) {
    leapNote = " (" + Number(static_cast<unsigned>(leapNew.day())) + " " +
               std::string(Genitive(static_cast<unsigned>(leapNew.month()))) + std::string(" в високосный год)"_cp);
  }
  std::string out = "<center>*" + Number(static_cast<unsigned>(plainNew.day())) + " " +
                    std::string(Genitive(static_cast<unsigned>(plainNew.month()))) + leapNote +
                    std::string(" по новому стилю*</center>"_cp);
  out += "<table align=right><th>" + std::string(Nominative(m)) +
         std::string("<br><small>(старый стиль)</small></th><tr><td>"_cp);
  out += "<table><tr>";
  const unsigned monthDays = DaysIn(m, kLeapYear);
  for (unsigned n = 1; n <= monthDays; ++n) {
    out += "<td align=right>";
    if (n == d) out += "*" + Number(n) + "*";
    else out += "((" + Number(n) + " " + std::string(Genitive(m)) + "=" + Number(n) + "))";
    out += "</td>";
    // Rows hold seven days counted from the 1st; they do not follow weekdays, since the page
    // belongs to no particular year.
    if (n % 7 == 0) out += "</tr><tr>";
  }
  out += "</tr></table>";
  out += "</td></tr><tr><td align=center><small>((" + prevTitle + "=" + std::string(Nominative(prev)) + ")) - ((" +
         nextTitle + "=" + std::string(Nominative(next)) + "))</small></td></tr></table>";
  return out;
}

std::string CenturyPageBlock(std::string_view title) {
  int64_t a = RomanValue(Word(title, 1));
  if (a == 0) return {};
  // The numeral itself has no sign; the words in the title supply it. The match is case-sensitive
  // and expects capitals.
  if (title.find("ДО Н.Э."_cp) != std::string_view::npos) a = -a;
  std::string out;
  out += "<table align=right><th>*((Хронология))*</th><tr><td align=center>Столетия: "_cp;
  AppendCenturies(out, a, " - ", "<P>", [](const std::string& name) { return "*" + name + "*"; });
  out += "<table><tr>";
  const bool common = a > 0;
  // The grid spans the century and a decade on either side, 120 years in rows of ten. Century 20
  // runs from 1890 to 2009, century -5 from -509 to -390.
  const int64_t first = common ? (a - 1) * 100 - 10 : a * 100 - 9;
  const int64_t lastYear = common ? (a - 1) * 100 + 109 : a * 100 + 110;
  for (int64_t y = first; y <= lastYear; ++y) {
    // A century of our era ends with its round year, one before our era begins with it: 1901 to
    // 2000 for 20, -500 to -401 for -5. Years outside get the grey background, and so does the
    // empty cell of year 0.
    const bool own = common ? (a - 1) * 100 < y && y <= a * 100 : a * 100 <= y && y < (a + 1) * 100;
    // Positive centuries break before a round year, so rows run 1890 to 1899; negative ones break
    // after it, below, so rows run -509 to -500.
    if (common && y % 10 == 0) out += "</tr><tr align=right>";
    out += own ? "<td>" : "<td  style=\"background: #dddddd\">";
    out += YearCell(y);
    out += "</td>";
    if (!common && y % 10 == 0) out += "</tr><tr align=right>";
  }
  out += "</tr></table>";
  out += "</td></tr></table>";
  return out;
}

std::string YearPageBlock(std::string_view title) {
  const std::optional<int32_t> written = TryReadInteger(Word(title, 1));
  if (!written) return {};
  int64_t y = *written;
  if (title.find(" Г. ДО Н.Э."_cp) != std::string_view::npos) y = -y;
  if (y == 0) throw Error(std::string("Года 0 не существует: "_cp) + std::string(title));
  // Rounds away from zero, so that 2000 belongs to century 20 and 2001 to 21, while -100 belongs
  // to -1 and -101 to -2.
  const int64_t cent = y > 0 ? (y - 1) / 100 + 1 : -((-y + 99) / 100);
  std::string out;
  out += "<table width=200 align=right><tr><td align=center>*((Хронология))*<P>"_cp;
  out += "<table><tr align=center>Столетия: "_cp;
  AppendCenturies(out, cent, "&nbsp;&nbsp;", "&nbsp;&nbsp;",
                  [](const std::string& name) { return "*((" + name + "))*"; });
  out += "<P>";
  // Twelve years from five before, in rows of four. Year 0 is stepped over without using up a
  // cell: for year 3 the cells are -2, -1 and 1 to 10.
  int64_t k = y - 5;
  for (int j = 1; j <= 12; ++j, ++k) {
    if (k == 0) k = 1;
    out += "<td align=right>";
    const std::string label = k > 0 ? Number(k) : Number(-k) + std::string(" г. до н.э."_cp);
    // The sign is dropped in what is shown; the link's target keeps the era through the label.
    if (k == y) out += "*" + Number(std::abs(k)) + "*";
    else out += "((" + label + "=" + Number(std::abs(k)) + "))";
    out += "</td>";
    if (j % 4 == 0) out += "</tr><tr align=right>";
  }
  out += "</tr></table>";
  out += "</td></tr></table>";
  return out;
}

std::string PrefixBlock(std::string_view title, int prefix_type) {
  switch (prefix_type) {
    case kPrefixDate: return DatePageBlock(title);
    case kPrefixCentury: return CenturyPageBlock(title);
    case kPrefixYear: return YearPageBlock(title);
    default: return {};
  }
}

std::string TodayCalendarText(Store& store, year_month_day today) {
  // Articles on days are titled by the old style, so 9 May 2024 looks up "26 АПРЕЛЯ". The title is
  // in capitals because that is the form used for the lookup.
  const year_month_day old{sys_days{today} - kStyleDifference};
  const std::string title = Number(static_cast<unsigned>(old.day())) + " " +
                            UpperCase(Genitive(static_cast<unsigned>(old.month())));
  std::string text = "==" + title + "==" + "<P>*" + Number(static_cast<unsigned>(today.day())) + " " +
                     std::string(Genitive(static_cast<unsigned>(today.month()))) + std::string(" по новому стилю*"_cp);
  if (const std::optional<Article> article = store.FindByTitle(title)) {
    text += "<P>" + article->text + "\r\n ";
  } else {
    // A missing article is no error: the calendar still shows both dates and says that the page
    // does not exist yet.
    text += std::string("<P>Страницы "_cp) + title + std::string(" пока нет."_cp);
  }
  return text;
}

}  // namespace kalvoro
