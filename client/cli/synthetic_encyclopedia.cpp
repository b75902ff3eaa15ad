/*
 * Makes up an encyclopedia of a requested size from a seed, with texts in cp1251. The constructor
 * settles the titles, kinds and books once; articles and pictures are then composed on request
 * from their index, without building the earlier ones. Every random choice advances a state passed
 * by reference through the text methods, so adding, removing or reordering a draw changes all that
 * follows it. Links pick their targets from the finished title list, so texts can be composed only
 * after construction and with at least one title.
 */
#include "cli/synthetic_encyclopedia.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro::cli {
namespace {

using namespace literals;

// The state itself only steps by a fixed odd constant; the shifts and multiplications scramble a
// copy of it. Unsigned overflow wraps, as the method needs.
uint64_t Next(uint64_t& state) {  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Gives 0 to n - 1. n must be positive, since the remainder by zero is undefined.
int Below(uint64_t& state, int n) { return static_cast<int>(Next(state) % static_cast<uint64_t>(n)); }

// With 6 percent, the draws 0 to 5 of 0 to 99 succeed.
bool Chance(uint64_t& state, int percent) { return Below(state, 100) < percent; }

// Word joins these at random. In cp1251 each letter is one byte, which lets Sentence work on
// single characters.
const std::array<std::string_view, 40> kSyllables = {
    "ба"_cp, "ве"_cp, "го"_cp, "да"_cp, "ле"_cp, "ми"_cp, "но"_cp, "ра"_cp, "сто"_cp, "тви"_cp,
    "ка"_cp, "ло"_cp, "ну"_cp, "пре"_cp, "зи"_cp, "жа"_cp, "ёл"_cp, "ско"_cp, "вер"_cp, "мир"_cp,
    "сла"_cp, "бо"_cp, "ти"_cp, "ян"_cp, "лю"_cp, "хра"_cp, "чи"_cp, "ще"_cp, "эн"_cp, "фе"_cp,
    "ар"_cp, "ос"_cp, "ук"_cp, "ен"_cp, "ры"_cp, "ду"_cp, "ше"_cp, "цы"_cp, "пи"_cp, "ол"_cp,
};

const std::array<std::string_view, 12> kGenitive = {
    "января"_cp, "февраля"_cp, "марта"_cp,    "апреля"_cp,  "мая"_cp,    "июня"_cp,
    "июля"_cp,   "августа"_cp, "сентября"_cp, "октября"_cp, "ноября"_cp, "декабря"_cp,
};
// February has 29 days, so the day articles number 366.
constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The constructor adds these first, so they take the lowest indexes, and a very small encyclopedia
// holds just the first of them. Text recognises the calendar by its title.
const std::array<std::string_view, 6> kSpecialTitles = {
    "СОДЕРЖАНИЕ"_cp, "О ПРОЕКТЕ"_cp, "КЛИЕНТ"_cp, "ХРОНОЛОГИЯ"_cp, "КАЛЕНДАРЬ"_cp, "ПОСЛЕДНИЕ_ИЗМЕНЕНИЯ"_cp,
};

// Takes the largest value that still fits, again and again. The table must stay in descending
// order with the subtractive pairs in it: 1994 gives M, CM, XC, IV. Zero gives an empty string.
std::string Roman(int n) {
  static const std::array<std::pair<int, const char*>, 13> kParts = {{
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
  }};
  std::string out;
  for (auto [value, letters] : kParts)
    for (; n >= value; n -= value) out += letters;
  return out;
}

// Shared by the constructor, the chapter links and the chapter headers, which must agree on a
// book's length.
constexpr int kChapters = 12;

// Sized for any int so the compiler can prove nothing is cut off.
using TimeText = char[64];

// A time between 2005 and 2024, "YYYY-MM-DD HH:MM", drawn at random.
std::string RandomTime(uint64_t& state) {
  TimeText time;
  // Days stop at 28, so the date is valid in every month.
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d", 2005 + Below(state, 20), 1 + Below(state, 12),
                1 + Below(state, 28), Below(state, 24), Below(state, 60));
  return time;
}

// Editions spread over these years: an article's edition numbers its last
// edit among all edits, so a later edition was made later.
constexpr std::chrono::sys_days kFirstEditionDay = std::chrono::year{2005} / 1 / 1;
// Leap days are not counted: 7300 days from the start of 2005 end with 26 December 2024.
constexpr int64_t kEditionMinutes = int64_t{20} * 365 * 24 * 60;

// "YYYY-MM-DD HH:MM" this many minutes after the first edition's day.
std::string TimeAfterFirstEdition(int64_t minutes) {
  using namespace std::chrono;
  const sys_time<std::chrono::minutes> time = kFirstEditionDay + std::chrono::minutes(minutes);
  // Rounding down to whole days splits the time into a calendar date and a clock time within that
  // day.
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss clock(time - day);
  TimeText text;
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
  return text;
}

}  // namespace

// Fills the list in a fixed order: special pages, then days and centuries for 1000 articles or
// more, then years, then books, articles and redirects up to the requested count. The picture
// count is at least 1 for any non-negative size, so drawing a picture number has a valid range.
SyntheticEncyclopedia::SyntheticEncyclopedia(int articles, uint64_t seed)
    : seed_(seed), picture_count_(articles / 50 + 1) {
  uint64_t state = seed;
  std::unordered_set<std::string> used;
  auto add = [&](std::string title, Kind kind) {
    // Enforces the size for all callers, so the loops below need not check it.
    if (static_cast<int>(titles_.size()) >= articles) return;
    while (!used.insert(title).second) title += " " + Roman(1 + Below(state, 30));
    // The loop above keeps adding Roman numerals until the title is unused, so no two articles
    // share a title. A second "1054" may become "1054 IV".
    titles_.push_back(std::move(title));
    kinds_.push_back(kind);
  };
  for (auto title : kSpecialTitles) add(std::string(title), Kind::kSpecial);
  // These pages number 366 + 21 + 10 = 397 and would crowd out ordinary articles in a smaller
  // encyclopedia.
  if (articles >= 1000) {
    for (int m = 0; m < 12; ++m)
      for (int d = 1; d <= kDays[m]; ++d) add(std::to_string(d) + " " + UpperCase(kGenitive[m]), Kind::kDay);
    for (int c = 1; c <= 21; ++c) add(Roman(c), Kind::kCentury);
    for (int c = 1; c <= 10; ++c) add(Roman(c) + std::string(" В. ДО Н.Э."_cp), Kind::kCentury);
  }
  const int years = articles / 100;
  for (int y = 0; y < years; ++y) {
    const int year = 1 + Below(state, 2100);
    add(Chance(state, 80) ? std::to_string(year) : std::to_string(year) + std::string(" Г. ДО Н.Э."_cp), Kind::kYear);
  }
  while (static_cast<int>(titles_.size()) < articles) {
    // A book is begun only when more than its twelve chapters are still to be added, so the size
    // limit cannot cut it short. books_ keeps the index of its first chapter.
    if (Chance(state, 1) && articles - static_cast<int>(titles_.size()) > kChapters) {
      const std::string book = UpperCase(Word(state));
      books_.push_back(static_cast<int>(titles_.size()));
      for (int c = 1; c <= kChapters; ++c) add(book + " " + std::to_string(c), Kind::kChapter);
      continue;
    }
    std::string title = UpperCase(Word(state));
    // Adds none to two words, so titles have one to three.
    for (int extra = Below(state, 3); extra > 0; --extra) title += " " + UpperCase(Word(state));
    add(std::move(title), Chance(state, 6) ? Kind::kRedirect : Kind::kArticle);
  }
}

// Joins two to four syllables.
std::string SyntheticEncyclopedia::Word(uint64_t& state) const {
  std::string word;
  for (int n = 2 + Below(state, 3); n > 0; --n) word += kSyllables[Below(state, kSyllables.size())];
  return word;
}

// Of 100 draws, 8 link to a missing article, 42 to a title, 40 to a title with its own label, 5 to
// a chapter and verse, and 5 to a section. Without books the chapter share goes to sections.
std::string SyntheticEncyclopedia::LinkTo(uint64_t& state) const {
  const int kind = Below(state, 100);
  if (kind < 8) return "((" + Word(state) + " " + Word(state) + "))";  // a missing article
  const std::string& target = titles_[Below(state, static_cast<int>(titles_.size()))];
  if (kind < 50) return "((" + LowerCase(target) + "))";
  if (kind < 90) return "((" + LowerCase(target) + "=" + Word(state) + "))";
  if (!books_.empty() && kind < 95) {
    const int book = books_[Below(state, static_cast<int>(books_.size()))];
    // Cuts the number off the first chapter's title to get the book's name, then draws a chapter
    // and verse; the 20 here matches the verses Text writes.
    const std::string& first = titles_[book];
    return "((" + LowerCase(first.substr(0, first.rfind(' '))) + " " + std::to_string(1 + Below(state, kChapters)) +
           ":" + std::to_string(1 + Below(state, 20)) + "))";
  }
  return "((" + LowerCase(target) + "#s" + std::to_string(1 + Below(state, 9)) + "=" + Word(state) + "))";
}

// About one word in five is a link, bold, italic or stressed word; the rest are plain. Zero words
// give just a full stop.
std::string SyntheticEncyclopedia::Sentence(uint64_t& state, int words) const {
  std::string sentence;
  for (int w = 0; w < words; ++w) {
    if (w > 0) sentence += ' ';
    const int roll = Below(state, 100);
    if (roll < 10) {
      sentence += LinkTo(state);
    } else if (roll < 13) {
      sentence += "*" + Word(state) + "*";
    } else if (roll < 16) {
      sentence += "_" + Word(state) + "_";
    } else if (roll < 19) {
      std::string word = Word(state);
      // Puts the stress mark after the first listed vowel: "баве" becomes "ба'ве". ё is not
      // listed, so "ёлёл" stays as it is.
      const size_t vowel = word.find_first_of("аеиоуыэюя"_cp);
      if (vowel != std::string::npos) word.insert(vowel + 1, "'");
      sentence += word;
    } else {
      sentence += Word(state);
    }
  }
  if (!sentence.empty()) sentence[0] = UpperChar(sentence[0]);
  return sentence + ".";
}

// One draw picks the block's form. Headings go on into the running text below, while lists,
// nowiki, indented, ruled, map and ^ blocks return by themselves.
std::string SyntheticEncyclopedia::Paragraph(uint64_t& state) const {
  std::string text;
  const int roll = Below(state, 100);
  if (roll < 10) {
    text += "==" + Sentence(state, 2) + "==\r\n";
  } else if (roll < 14) {
    text += "===" + Sentence(state, 3) + "===\r\n";
  } else if (roll < 22) {
    const char* marker = Chance(state, 50) ? "*" : "#";
    // Two to five items, about a fifth of them with a doubled marker for a nested level.
    for (int i = 2 + Below(state, 4); i > 0; --i)
      text += std::string(marker) + (Chance(state, 20) ? marker : "") + " " + Sentence(state, 4) + "\r\n";
    return text;
  } else if (roll < 25) {
    return text + "<nowiki>" + Sentence(state, 5) + " <b> ((" + Word(state) + ")) *" + Word(state) +
           "*</nowiki>\r\n";
  } else if (roll < 27) {
    return ":" + Sentence(state, 8) + "\r\n";
  } else if (roll < 28) {
    return "----\r\n";
  } else if (roll < 29) {
    return std::string("((Карты: 55.75, 37.61, 12, "_cp) + Word(state) + "))\r\n";
  } else if (roll < 30) {
    return "^" + Sentence(state, 10) + "^\r\n";
  }
  for (int s = 1 + Below(state, 4); s > 0; --s) {
    text += Sentence(state, 4 + Below(state, 9));
    if (Chance(state, 8)) text += "[[" + Sentence(state, 6) + "]]";
    if (Chance(state, 3)) text += " http://www." + Word(state) + ".org/" + Word(state) + ".html";
    // The range runs a tenth past the last picture, so some references have no picture behind
    // them. With 20 pictures the numbers are 1 to 22, and 21 and 22 lead nowhere.
    if (Chance(state, 4)) text += " @" + std::to_string(1 + Below(state, picture_count_ + picture_count_ / 10)) + "@";
    text += ' ';
  }
  return text + "\r\n";
}

// Composes the body that suits the article's kind and goes on with the caller's random state. A
// redirect's target comes from LinkTo, so it can be a missing article.
std::string SyntheticEncyclopedia::Text(int index, uint64_t& state) const {
  switch (kinds_[index]) {
    case Kind::kRedirect:
      return std::string("См. "_cp) + LinkTo(state);
    case Kind::kSpecial:
      if (titles_[index] == "КАЛЕНДАРЬ"_cp) return "%%CALEND%%\r\n" + Paragraph(state);
      return std::string("Всего статей: %%COUNT%%.\r\n"_cp) + Paragraph(state) + Paragraph(state);
    case Kind::kChapter: {
      const std::string& title = titles_[index];
      const size_t space = title.rfind(' ');
      // The header names the book, its length and this chapter's number: chapter 7 of a book gets
      // the book's name in lower case, 12 and 7. Twenty numbered verses in two columns follow.
      std::string text = std::string("Главы("_cp) + LowerCase(title.substr(0, space)) + "," +
                         std::to_string(kChapters) + "," + title.substr(space + 1) + ")\r\n";
      for (int verse = 1; verse <= 20; ++verse)
        text += "#" + std::to_string(verse) + "#" + Sentence(state, 8) + "|" + Sentence(state, 8) + "\r\n";
      return text;
    }
    case Kind::kDay:
    case Kind::kCentury:
    case Kind::kYear:
      return Paragraph(state) + Paragraph(state);
    case Kind::kArticle:
      break;
  }
  std::string text;
  for (int p = 2 + Below(state, 4); p > 0; --p) text += Paragraph(state) + "\r\n";
  return text;
}

std::string SyntheticEncyclopedia::EditionTime(int64_t edition) const {
  // Each edition owns a slot of this many minutes. If the count and spread add up to 10512, the
  // step is 1000 and edition 3 falls in minutes 3000 to 3999. The minimum of 1 keeps the draw
  // below valid for huge sizes.
  const int64_t step = std::max<int64_t>(1, kEditionMinutes / (ArticleCount() + kEditionSpread));
  uint64_t state = seed_ ^ static_cast<uint64_t>(edition);
  // The offset stays under one step, so a higher edition has a later time. The state depends on
  // seed and edition alone, so equal editions get equal times.
  return TimeAfterFirstEdition(edition * step + Below(state, static_cast<int>(step)));
}

Record SyntheticEncyclopedia::Article(int index) const {
  // Neighbouring indexes start from different states: seed 2 and index 5 give 2000011. The
  // multiplication may wrap.
  uint64_t state = seed_ * 1000003u + static_cast<uint64_t>(index);
  // This draw is discarded, but removing it would shift the later ones and change every article.
  Next(state);
  // Lies between index + 1 and index + kEditionSpread, so editions rise with the index only
  // roughly.
  const int64_t edition = index + 1 + Below(state, kEditionSpread);
  // Indexed by the numeric value of Kind, so the entries must follow the order of that enum.
  static constexpr std::array<int, 7> kPrefix = {kPrefixArticle, kPrefixArticle, kPrefixArticle,
                                                 kPrefixDate,    kPrefixCentury, kPrefixYear, kPrefixArticle};
  const int status = Below(state, 100);
  Record record(kArticleFieldCount);
  record[kArticleId] = std::to_string(index + 1);
  record[kArticleVer] = std::to_string(edition);
  record[kArticleRedirect] = kinds_[index] == Kind::kRedirect ? "1" : "0";
  record[kArticleTitle] = titles_[index];
  record[kArticleTime] = EditionTime(edition);
  // About 4 in 100 articles get 0, 4 get 1 and the rest 2.
  record[kArticleStatus] = status < 4 ? "0" : status < 8 ? "1" : "2";
  record[kArticlePrefixType] = std::to_string(kPrefix[static_cast<int>(kinds_[index])]);
  record[kArticleAuthor] = Word(state);
  record[kArticleText] = Text(index, state);
  return record;
}

// Deals the folders out in turn: index 5 gives the second one.
std::string SyntheticEncyclopedia::PictureFolder(int index) const {
  static constexpr std::array<const char*, 4> kFolders = {"abc", "ikn", "pam", "hra"};
  return kFolders[static_cast<size_t>(index) % kFolders.size()];
}

// Works like Article but with another multiplier, so for seed 1 the first picture starts from 7919
// and the first article from 1000003. The braced list is evaluated left to right, so the sentence
// is drawn before the word.
Record SyntheticEncyclopedia::Picture(int index) const {
  uint64_t state = seed_ * 7919u + static_cast<uint64_t>(index);
  Next(state);
  const std::string time = RandomTime(state);
  return {std::to_string(index + 1), PictureFolder(index), Sentence(state, 3), Word(state), time, "True"};
}

}  // namespace kalvoro::cli
