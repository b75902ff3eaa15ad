// Every title of an encyclopedia in memory, arranged for finding titles as
// they are typed: the normal texts (see NormalText) in one sorted block for
// beginnings, the words of all titles sorted for word beginnings, their stems
// sorted likewise, and the distinct words in order for a walk that forgives
// typos. Nothing in it grows with the square of anything; at a million titles
// it takes some 70 MB. Built once, then only read (from any thread).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/link_counts.h"

namespace kalvoro::search {
class WordStems;
}

namespace kalvoro::suggest {

// A title as the store holds it.
struct SourceTitle {
  std::string title;   // cp1251, upper-case
  std::string target;  // a redirect's target title (cp1251), empty for an article
  bool redirect = false;
};

// What the index is built of: the titles and how many articles link to each
// linked title (see LinkCounts).
struct SourceTitles {
  std::vector<SourceTitle> titles;
  std::vector<LinkCount> links;
};

class TitleIndex {
 public:
  using Entry = uint32_t;
  // Entries are numbered in the order of their normal texts.
  struct Range {
    Entry first = 0;
    Entry end = 0;
  };

  TitleIndex(SourceTitles source, search::WordStems& stems);

  size_t Size() const { return starts_.size() - 1; }
  std::string_view Normal(Entry entry) const {
    return std::string_view(normal_).substr(starts_[entry], starts_[entry + 1] - starts_[entry] - 1);
  }
  // The title as stored.
  std::string Title(Entry entry) const;
  bool IsRedirect(Entry entry) const { return redirect_[entry]; }
  // What reading the entry opens: a redirect's target when the store holds
  // it, else the entry itself.
  Entry Opened(Entry entry) const { return opened_[entry]; }
  // How many articles link to what the entry opens, its redirects' links
  // counted with its own.
  uint32_t Popularity(Entry entry) const { return popularity_[opened_[entry]]; }

  // The entries whose normal text begins with `prefix`.
  Range WithPrefix(std::string_view prefix) const;
  // How many words of all titles begin with `prefix`.
  size_t CountWordsStarting(std::string_view prefix) const;
  size_t CountStemsStarting(std::string_view prefix) const;
  // Calls take(entry) for each word (or stem) of a title that begins with
  // `prefix`, until it returns false; an entry comes once per such word.
  template <typename Take>
  void ForEachWordStarting(std::string_view prefix, Take&& take) const {
    for (auto [i, end] = WordRange(words_, prefix, false); i < end && take(EntryAt(words_[i])); ++i) {
    }
  }
  template <typename Take>
  void ForEachStemStarting(std::string_view prefix, Take&& take) const {
    for (auto [i, end] = WordRange(stems_, prefix, true); i < end && take(EntryAt(stems_[i])); ++i) {
    }
  }
  // Whether a word (or a word's stem) of the entry's title begins with `prefix`.
  bool HasWordStarting(Entry entry, std::string_view prefix) const;
  bool HasStemStarting(Entry entry, std::string_view prefix) const;
  // Calls take(entry) for each title word within `limit` typos of `typed`
  // (see TypoDistance); when `beginning`, for each title word that begins
  // with such a word; until take returns false. One walk over the distinct
  // words, which leaves out every run of words whose common beginning is
  // already too far.
  void ForEachWordNear(std::string_view typed, int limit, bool beginning,
                       const std::function<bool(Entry)>& take) const;

  // The word of the titles nearest to `typed` within `limit` typos: the
  // fewest typos, then the word in most titles; none when no word is so near.
  std::optional<std::string> NearestWord(std::string_view typed, int limit) const;
  // In how many titles' words the word stands whole.
  size_t CountWord(std::string_view word) const;

  // The bytes the index holds.
  size_t MemoryBytes() const;

 private:
  using Position = uint32_t;  // of a word in normal_
  Entry EntryAt(Position position) const;
  // The word (or its stem's part that is a beginning of it) at `position`.
  std::string_view WordAt(Position position) const;
  std::string_view StemAt(Position position) const;
  // Walks the distinct words (see ForEachWordNear): take(from, to) for each
  // run of them [from, to) that is near enough, until it returns false.
  void WalkNearWords(std::string_view typed, int limit, bool beginning,
                     const std::function<bool(size_t from, size_t to)>& take) const;
  std::pair<size_t, size_t> WordRange(const std::vector<Position>& sorted, std::string_view prefix,
                                      bool stem) const;
  // The entry a title (a link's or a redirect's target) leads to: of several
  // alike, the one stored exactly so, else the first that is no redirect.
  std::optional<Entry> Resolve(std::string_view title) const;
  size_t StemLength(Entry entry, size_t word_number) const { return stem_lengths_[first_word_[entry] + word_number]; }

  std::string normal_;                 // the normal texts, each ended by a zero byte
  std::vector<uint32_t> starts_;       // where each entry's text begins, and the end
  std::unordered_map<Entry, std::string> stored_titles_;  // titles that are not their normal text upper-cased
  std::vector<bool> redirect_;
  std::vector<Entry> opened_;
  std::vector<uint32_t> popularity_;
  std::vector<uint32_t> first_word_;   // each entry's first word among all words, and the end
  std::vector<uint8_t> stem_lengths_;  // of every word, in title order: the letters its stem shares with it
  std::vector<Position> words_;        // every word, sorted by its text
  std::vector<Position> stems_;        // every word, sorted by its stem
  std::vector<uint32_t> distinct_;     // where each distinct word begins in words_, and the end
  std::vector<uint8_t> distinct_lengths_;  // the letters of each distinct word (at most 255 read)
};

}  // namespace kalvoro::suggest
