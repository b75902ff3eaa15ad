/*
 * Makes a marked copy of a page and steps through its marks. MarkedCopy sets the count that
 * NextAnchor and Position work from, so it has to run before them for each page.
 */
#include "shell/found_words.h"

#include <fstream>
#include <sstream>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "shell/page_file.h"
#include "search/page_marks.h"
#include "search/word_stems.h"

namespace kalvoro {

using namespace literals;

FoundWords::FoundWords(std::string cacheFolder)
    : cache_folder_(std::move(cacheFolder)), stems_(std::make_unique<search::WordStems>()) {}

FoundWords::~FoundWords() = default;

std::string FoundWords::CopyPath() const { return cache_folder_ + "found-words.html"; }

std::optional<std::string> FoundWords::MarkedCopy(const std::string& pagePath,
                                                  const std::vector<search::MarkedStem>& marked) {
  // Both counters are cleared before anything can throw or return, so after an unreadable or
  // unmarked page NextAnchor gives an empty string and not an anchor of the page before.
  count_ = 0;
  current_ = 0;
  std::ifstream file(pagePath, std::ios::binary);
  if (!file) throw Error(std::string("Не могу прочитать файл "_cp) + pagePath);
  std::ostringstream page;
  page << file.rdbuf();
  const search::MarkedPage copy = search::MarkFoundWords(page.str(), marked, *stems_);
  if (copy.words.empty()) return std::nullopt;
  WritePageFile(CopyPath(), copy.html);
  count_ = copy.words.size();
  return CopyPath();
}

std::string FoundWords::Position() const {
  return std::to_string(current_) + std::string(" из "_cp) + std::to_string(count_);
}

std::string FoundWords::NextAnchor() {
  if (count_ == 0) return {};
  // Anchors count from 1 and wrap: with count_ 3, current_ goes 0, 1, 2, 3, 1. The check above
  // keeps the modulo from dividing by zero.
  current_ = current_ % count_ + 1;
  return "#" + search::FoundWordAnchor(current_);
}

}  // namespace kalvoro
