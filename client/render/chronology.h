// Navigation blocks of date, century and year articles, and today's calendar.
// Days are old-style; the new-style date is 13 days later.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

class Store;

// Month number 1 to 12 of a genitive month name in any case ("января").
std::optional<int> MonthByName(std::string_view word);

// Value of a Roman numeral, negative after a leading "-"; 0 when it is none.
int64_t RomanValue(std::string_view word);
// n >= 1 as a Roman numeral, thousands as repeated "M".
std::string RomanNumeral(int64_t n);

// Blocks of wiki markup; empty when the title does not have the form. Throw
// Error for a day its month lacks (date) and for the year 0 (year).
std::string DatePageBlock(std::string_view title);
std::string CenturyPageBlock(std::string_view title);
std::string YearPageBlock(std::string_view title);

// The block for a PREFIX_TYPE value: 1 date, 2 century, 3 year, else empty.
std::string PrefixBlock(std::string_view title, int prefix_type);

// Today's old-style day with the text of its article.
std::string TodayCalendarText(Store& store, std::chrono::year_month_day today);

}  // namespace kalvoro
