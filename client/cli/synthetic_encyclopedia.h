// A large made-up encyclopedia for benchmarks: titles of made-up Russian
// words, texts with a realistic mix of the wiki markup (links to existing and
// missing articles, verse links, footnotes, lists, headings, pairs, stress
// marks, nowiki, web addresses, map links, pictures, chapter rows), redirects,
// day, century and year pages and a picture index. Editions are numbered as
// edits are made, so an article of a later edition was edited later. The same
// count and seed always give the same encyclopedia.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvoro::cli {

using Record = std::vector<std::string>;

class SyntheticEncyclopedia {
 public:
  explicit SyntheticEncyclopedia(int articles, uint64_t seed = 1);

  int ArticleCount() const { return static_cast<int>(titles_.size()); }
  int PictureCount() const { return picture_count_; }
  // Article record number `index` (0-based; its ID is index + 1), cp1251.
  Record Article(int index) const;
  // Picture record number `index` (ID index + 1); LOADED "True".
  Record Picture(int index) const;
  // The picture folder of picture `index`.
  std::string PictureFolder(int index) const;

 private:
  enum class Kind { kArticle, kRedirect, kSpecial, kDay, kCentury, kYear, kChapter };

  // An article's edition lies this far at most after its ID: most articles
  // were last edited in the order they were written.
  static constexpr int kEditionSpread = 1000;

  // The time of an edition: later for a greater one, the same for the same one.
  std::string EditionTime(int64_t edition) const;
  std::string Text(int index, uint64_t& state) const;
  std::string Paragraph(uint64_t& state) const;
  std::string Sentence(uint64_t& state, int words) const;
  std::string LinkTo(uint64_t& state) const;
  std::string Word(uint64_t& state) const;

  uint64_t seed_;
  int picture_count_;
  std::vector<std::string> titles_;
  std::vector<Kind> kinds_;
  std::vector<int> books_;  // indexes of the first chapter of each book
};

}  // namespace kalvoro::cli
