/*
 * Turns what the user typed into an FTS5 expression in two passes. Split cuts the text into items
 * with their signs; ReadSearchQuery drops items in which the stemmer finds no word, sorts the rest
 * into groups of OR alternatives and a list of exclusions, and joins them into match. On the way
 * it collects the stems that MarkedStem::Matches compares with the stem of a word. Groups and
 * exclusions stay apart until the end, because the exclusions follow all the groups in match.
 */
#include "search/query_reader.h"

#include <algorithm>

#include "text/cp1251_literal.h"
#include "search/stem_variants.h"
#include "search/word_stems.h"

namespace kalvoro::search {
namespace {

using namespace literals;

struct Item {
  std::string text;  // UTF-8, no double quote inside
  bool prefix = false;
  bool excluded = false;
  bool or_mark = false;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::vector<Item> Split(std::string_view text) {
  std::vector<Item> items;
  size_t pos = 0;
  while (pos < text.size()) {
    if (IsSpace(text[pos])) {
      ++pos;
      continue;
    }
    // Of several signs in front the last one decides: "+-x" is excluded, "-+x" is wanted.
    Item item;
    while (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) item.excluded = text[pos++] == '-';
    if (pos < text.size() && text[pos] == '"') {
      const size_t close = text.find('"', pos + 1);
      item.text = text.substr(pos + 1, close == std::string_view::npos ? std::string_view::npos : close - pos - 1);
      pos = close == std::string_view::npos ? text.size() : close + 1;
      // Only a star right after the closing quote counts; whatever else is glued to the quote is
      // skipped up to the next space or quote.
      if (pos < text.size() && text[pos] == '*') item.prefix = true;
      while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '"') ++pos;
    } else {
      const size_t begin = pos;
      while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '"') ++pos;
      item.text = text.substr(begin, pos - begin);
      // Tested before the stars are cut, so "OR*" is an ordinary prefix word, and "-OR" excludes
      // the word OR.
      item.or_mark = !item.excluded && item.text == "OR";
      while (!item.text.empty() && item.text.back() == '*') {
        item.text.pop_back();
        item.prefix = true;
      }
    }
    items.push_back(std::move(item));
  }
  return items;
}

// The star stands outside the quotes, where FTS5 reads it as the prefix sign and not as text.
std::string Quoted(const Item& item) { return "\"" + item.text + "\"" + (item.prefix ? " *" : ""); }

}  // namespace

bool MarkedStem::Matches(std::string_view word_stem) const {
  if (prefix) return word_stem.starts_with(stem);
  return word_stem == stem || std::find(variants.begin(), variants.end(), word_stem) != variants.end();
}

ReadQuery ReadSearchQuery(std::string_view text, WordStems& stems) {
  ReadQuery query;
  // Wanted items in groups of alternatives joined by OR, excluded ones apart.
  std::vector<std::vector<Item>> groups;
  std::vector<Item> excluded;
  bool join_next = false;
  bool any_word = false;
  query.plain = true;
  for (Item& item : Split(text)) {
    if (item.or_mark) {
      // An OR before any wanted item has nothing to join and is ignored. Punctuation after an OR
      // leaves the flag set, so "храм OR ... церковь" still joins.
      join_next = !groups.empty();
      continue;
    }
    std::vector<MarkedStem> item_stems;
    stems.ForEachWord(item.text, [&](const Word& word) {
      MarkedStem& marked = item_stems.emplace_back();
      marked.stem = word.stem;
      // As the index reads the query: a prefix without the variants.
      if (!item.prefix) marked.variants = StemVariants(word.letters, marked.stem, stems);
      return true;
    });
    if (item_stems.empty()) continue;  // punctuation, a lone "-"
    any_word = true;
    if (item.excluded) {
      query.plain = false;
      excluded.push_back(std::move(item));
      join_next = false;
      continue;
    }
    // In a phrase the star covers just the last word, as FTS5 reads it.
    item_stems.back().prefix = item.prefix;
    query.marked.insert(query.marked.end(), item_stems.begin(), item_stems.end());
    if (item.prefix) query.plain = false;
    else query.words.push_back(item.text);
    if (join_next) {
      query.plain = false;
      groups.back().push_back(std::move(item));
    } else {
      groups.push_back({std::move(item)});
    }
    join_next = false;
  }
  if (groups.empty()) {
    query.error = any_word ? "Запрос только исключает слова: добавьте слово, которое нужно найти."_cp
                           : "В запросе нет слов для поиска."_cp;
    return query;
  }
  std::string wanted;
  for (const std::vector<Item>& group : groups) {
    if (!wanted.empty()) wanted += " AND ";
    wanted += "(";
    for (size_t i = 0; i < group.size(); ++i) wanted += (i ? " OR " : "") + Quoted(group[i]);
    wanted += ")";
    query.groups.push_back(static_cast<int>(group.size()));
  }
  // NOT binds tighter than AND in FTS5: without the outer parentheses an exclusion would apply to
  // the last group alone.
  query.match = "(" + wanted + ")";
  for (const Item& item : excluded) query.match += " NOT " + Quoted(item);
  return query;
}

}  // namespace kalvoro::search
