/*
 * Sorts the titles by normal text into one block of bytes and then points into that block: words,
 * stems and distinct words are held as sorted positions, not as strings of their own. Lookups by
 * beginning are binary searches over those orders, and a found position is turned back into its
 * title through the table of starts. Typo lookups walk the distinct words in order, reusing the
 * work done for the letters neighbours share. The constructor's steps build on each other, so
 * their order matters; afterwards the const methods only read.
 */
#include "suggest/title_index.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "suggest/title_text.h"
#include "suggest/typo_distance.h"
#include "suggest/word_stem.h"
#include "text/cp1251.h"

namespace kalvoro::suggest {
namespace {

size_t CommonLength(std::string_view a, std::string_view b) {
  const size_t most = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < most && a[i] == b[i]) ++i;
  return i;
}

// A text shorter than the prefix does not match, and an empty prefix matches everything.
bool Begins(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The part of a word its stem shares with it (the Russian stemmer only cuts
// endings; the English one may change a last letter).
uint8_t StemLengthOf(std::string_view word, search::WordStems& stems) {
  // If the stem of happy is happi, the shared part is 4 letters. What is stored is thus always a
  // true beginning of the word and needs no text of its own.
  const size_t length = CommonLength(word, StemOfWord(word, stems));
  return static_cast<uint8_t>(std::min<size_t>(length, UINT8_MAX));
}

}  // namespace

TitleIndex::TitleIndex(SourceTitles source, search::WordStems& stems) {
  std::vector<SourceTitle>& titles = source.titles;
  std::vector<std::string> normals(titles.size());
  for (size_t i = 0; i < titles.size(); ++i) normals[i] = NormalText(titles[i].title);
  std::vector<uint32_t> order(titles.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so titles with equal normal texts keep their source order and the first of them is the
  // same on each build.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return normals[a] < normals[b]; });

  starts_.reserve(titles.size() + 1);
  redirect_.resize(titles.size());
  popularity_.resize(titles.size());
  for (Entry entry = 0; entry < order.size(); ++entry) {
    const SourceTitle& title = titles[order[entry]];
    std::string& normal = normals[order[entry]];
    starts_.push_back(static_cast<uint32_t>(normal_.size()));
    normal_ += normal;
    // The zero byte stops WordAt at the end of a text, and Normal leaves it out by taking one off
    // the length.
    normal_ += '\0';
    // Only titles that upper-casing would not give back are stored, which saves a second copy of
    // the rest.
    if (UpperCase(normal) != title.title) stored_titles_.emplace(entry, title.title);
    redirect_[entry] = title.redirect;
    // Swapping with an empty string frees the memory at once, where clear() would keep it; the
    // text now lives in the block.
    std::string().swap(normal);
  }
  // The closing start gives the last entry its length and makes Size() right; Size() and Resolve
  // below depend on it.
  starts_.push_back(static_cast<uint32_t>(normal_.size()));

  opened_.resize(Size());
  for (Entry entry = 0; entry < Size(); ++entry) {
    const std::string& target = titles[order[entry]].target;
    // A redirect with no target, with one that is not held, or with itself as target opens itself.
    const std::optional<Entry> leads_to = redirect_[entry] && !target.empty() ? Resolve(target) : std::nullopt;
    opened_[entry] = leads_to && *leads_to != entry ? *leads_to : entry;
  }
  // Counts for titles not held are dropped, and several counts that resolve to one entry add up.
  for (const LinkCount& count : source.links)
    if (const std::optional<Entry> entry = Resolve(count.title))
      popularity_[*entry] += static_cast<uint32_t>(std::min<int64_t>(count.links, UINT32_MAX));
  source.links.clear();
  // A link to a redirect is a link to its target.
  for (Entry entry = 0; entry < Size(); ++entry)
    if (opened_[entry] != entry) popularity_[opened_[entry]] += popularity_[entry];
  // The steps below need only the block, so the source strings are let go before the word tables
  // grow.
  titles.clear();

  std::vector<std::pair<Position, uint8_t>> stemmed;
  first_word_.reserve(Size() + 1);
  for (Entry entry = 0; entry < Size(); ++entry) {
    first_word_.push_back(static_cast<uint32_t>(stemmed.size()));
    const std::string_view text = Normal(entry);
    ForEachWord(text, [&](std::string_view word) {
      // The word is a view into the text, so the pointer difference is its offset: волга in "река
      // волга" of an entry starting at 10 lies at 10 + 5 = 15.
      const auto position = static_cast<Position>(starts_[entry] + (word.data() - text.data()));
      stemmed.emplace_back(position, StemLengthOf(word, stems));
    });
  }
  first_word_.push_back(static_cast<uint32_t>(stemmed.size()));
  stem_lengths_.reserve(stemmed.size());
  words_.reserve(stemmed.size());
  // Copied before the sort below, because StemLength finds a length by title order: the entry's
  // first word plus the word's number.
  for (const auto& [position, length] : stemmed) {
    stem_lengths_.push_back(length);
    words_.push_back(position);
  }
  // Equal words end up side by side, which the distinct list needs, and among themselves they stay
  // in title order.
  std::sort(words_.begin(), words_.end(),
            [&](Position a, Position b) { return std::pair(WordAt(a), a) < std::pair(WordAt(b), b); });
  // Uses the length carried along with the position; StemAt would search for the entry and count
  // its words at each comparison.
  const auto stem_of = [&](const std::pair<Position, uint8_t>& word) { return WordAt(word.first).substr(0, word.second); };
  std::sort(stemmed.begin(), stemmed.end(),
            [&](const auto& a, const auto& b) { return std::pair(stem_of(a), a.first) < std::pair(stem_of(b), b.first); });
  stems_.reserve(stemmed.size());
  for (const auto& word : stemmed) stems_.push_back(word.first);

  // For the sorted words альфа, альфа, бета the list becomes 0, 2 and the closing 3, so the
  // difference of neighbours tells how often a word occurs: 2 and 1.
  for (size_t i = 0; i < words_.size(); ++i) {
    if (i != 0 && WordAt(words_[i]) == WordAt(words_[i - 1])) continue;
    distinct_.push_back(static_cast<uint32_t>(i));
    distinct_lengths_.push_back(static_cast<uint8_t>(std::min<size_t>(WordAt(words_[i]).size(), UINT8_MAX)));
  }
  distinct_.push_back(static_cast<uint32_t>(words_.size()));
}

std::optional<TitleIndex::Entry> TitleIndex::Resolve(std::string_view title) const {
  const std::string normal = NormalText(title);
  const Range alike = WithPrefix(normal);
  std::optional<Entry> best;
  // A text equal to the prefix sorts before longer ones, so the equal entries lead the range and
  // the loop may stop at the first that differs.
  for (Entry candidate = alike.first; candidate < alike.end && Normal(candidate) == normal; ++candidate) {
    if (Title(candidate) == title) return candidate;
    if (!best && !redirect_[candidate]) best = candidate;
  }
  // All entries alike are redirects and none is stored exactly so: the first one serves.
  if (!best && alike.first < alike.end && Normal(alike.first) == normal) best = alike.first;
  return best;
}

std::string TitleIndex::Title(Entry entry) const {
  const auto stored = stored_titles_.find(entry);
  return stored != stored_titles_.end() ? stored->second : UpperCase(Normal(entry));
}

TitleIndex::Range TitleIndex::WithPrefix(std::string_view prefix) const {
  const Entry count = static_cast<Entry>(Size());
  // Binary searches over entry numbers, comparing their texts.
  const auto bound = [&](const auto& before) {
    Entry low = 0;
    Entry length = count;
    while (length > 0) {
      const Entry half = length / 2;
      if (before(low + half)) {
        low += half + 1;
        length -= half + 1;
      } else {
        length = half;
      }
    }
    return low;
  };
  const Entry first = bound([&](Entry entry) { return Normal(entry) < prefix; });
  // Texts are cut to the prefix's length, so those that begin with it compare equal and stay
  // inside. For вол among вода, волга, волк, воск the range is 1 to 3, the end not included.
  const Entry end = bound([&](Entry entry) { return Normal(entry).substr(0, prefix.size()) <= prefix; });
  return {first, std::max(first, end)};
}

// The owner is the last entry that starts at or before the position: with starts 0, 11 and 20,
// position 15 belongs to entry 1.
TitleIndex::Entry TitleIndex::EntryAt(Position position) const {
  return static_cast<Entry>(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin() - 1);
}

std::string_view TitleIndex::WordAt(Position position) const {
  size_t end = position;
  while (IsWordByte(normal_[end])) ++end;  // every text ends with a zero byte
  return std::string_view(normal_).substr(position, end - position);
}

// Stem lengths are kept by the word's number in its title, so the words before the position are
// counted first.
std::string_view TitleIndex::StemAt(Position position) const {
  const Entry entry = EntryAt(position);
  size_t number = 0;
  ForEachWord(std::string_view(normal_).substr(starts_[entry], position - starts_[entry]),
              [&](std::string_view) { ++number; });
  return WordAt(position).substr(0, StemLength(entry, number));
}

// `stem` must fit the list given: false with words_, true with stems_. Otherwise the list is not
// in the order of the texts compared and the searches fail.
std::pair<size_t, size_t> TitleIndex::WordRange(const std::vector<Position>& sorted, std::string_view prefix,
                                                bool stem) const {
  const auto text = [&](Position position) { return stem ? StemAt(position) : WordAt(position); };
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), prefix,
                                      [&](Position position, std::string_view p) { return text(position) < p; });
  const auto end = std::upper_bound(first, sorted.end(), prefix, [&](std::string_view p, Position position) {
    return p < text(position).substr(0, p.size());
  });
  return {static_cast<size_t>(first - sorted.begin()), static_cast<size_t>(end - sorted.begin())};
}

// Counts words, not titles: a title with two such words adds two.
size_t TitleIndex::CountWordsStarting(std::string_view prefix) const {
  const auto [first, end] = WordRange(words_, prefix, false);
  return end - first;
}

size_t TitleIndex::CountStemsStarting(std::string_view prefix) const {
  const auto [first, end] = WordRange(stems_, prefix, true);
  return end - first;
}

bool TitleIndex::HasWordStarting(Entry entry, std::string_view prefix) const {
  bool found = false;
  ForEachWord(Normal(entry), [&](std::string_view word) { found = found || Begins(word, prefix); });
  return found;
}

bool TitleIndex::HasStemStarting(Entry entry, std::string_view prefix) const {
  bool found = false;
  size_t number = 0;
  // The number must advance with each word, or the lengths would be read for the wrong one.
  ForEachWord(Normal(entry), [&](std::string_view word) {
    found = found || Begins(word.substr(0, StemLength(entry, number)), prefix);
    ++number;
  });
  return found;
}

void TitleIndex::ForEachWordNear(std::string_view typed, int limit, bool beginning,
                                 const std::function<bool(Entry)>& take) const {
  WalkNearWords(typed, limit, beginning, [&](size_t from, size_t to) {
    // The runs are of distinct words; distinct_ turns them into places in words_, and its closing
    // element covers a run that reaches the last word.
    for (size_t i = distinct_[from]; i < distinct_[to]; ++i)
      if (!take(EntryAt(words_[i]))) return false;
    return true;
  });
}

// With `beginning` false each run is a single word, so only `from` matters. Starting at limit + 1
// lets the first near word win; on a tie in both typos and count the alphabetically earlier word
// stays.
std::optional<std::string> TitleIndex::NearestWord(std::string_view typed, int limit) const {
  std::optional<std::string> nearest;
  int nearest_typos = limit + 1;
  size_t nearest_count = 0;
  WalkNearWords(typed, limit, false, [&](size_t from, size_t) {
    const std::string_view word = WordAt(words_[distinct_[from]]);
    const int typos = TypoDistance(typed, word, limit);
    const size_t count = distinct_[from + 1] - distinct_[from];
    if (typos < nearest_typos || (typos == nearest_typos && count > nearest_count)) {
      nearest = std::string(word);
      nearest_typos = typos;
      nearest_count = count;
    }
    return true;
  });
  return nearest;
}

size_t TitleIndex::CountWord(std::string_view word) const {
  auto [i, end] = WordRange(words_, word, false);
  size_t count = 0;
  // The whole word sorts before longer words that begin with it, so counting ends at the first of
  // those.
  for (; i < end && WordAt(words_[i]) == word; ++i) ++count;
  return count;
}

void TitleIndex::WalkNearWords(std::string_view typed, int limit, bool beginning,
                               const std::function<bool(size_t, size_t)>& take) const {
  TypoRows rows(typed);
  // The closing element is no word.
  const size_t count = distinct_.size() - 1;
  const auto word_of = [&](size_t d) {
    return std::string_view(normal_).substr(words_[distinct_[d]], distinct_lengths_[d]);
  };
  // The first distinct word after `d` that does not begin with the first
  // `depth` letters of word `d`: it is mostly near, so the search gallops
  // before it halves.
  const auto past = [&](size_t d, size_t depth) {
    const std::string_view stem = word_of(d).substr(0, depth);
    size_t step = 1;
    while (d + step < count && Begins(word_of(d + step), stem)) step *= 2;
    // Word d + step / 2 is known to match, so halving starts after it. In a run of six words from
    // d, steps 1, 2 and 4 match and 8 does not, leaving d + 5 to d + 8 to search, which gives d +
    // 6.
    size_t low = d + step / 2 + 1;
    size_t high = std::min(d + step, count);
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if (Begins(word_of(middle), stem))
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  };
  std::string_view previous;
  size_t filled = 0;  // rows valid for the beginning of `previous`
  size_t d = 0;
  while (d < count) {
    const std::string_view word = word_of(d).substr(0, TypoRows::kLongest);
    // Rows of the shared beginning are reused: after колокол, the word колокольня starts at depth
    // 7. `filled` bounds this, because the previous word may have been given up before its last
    // letter.
    size_t depth = std::min(filled, CommonLength(previous, word));
    size_t next = d + 1;
    bool whole_word = true;
    while (depth < word.size()) {
      rows.Fill(word, ++depth);
      // These first letters are near enough already, so all words that share them are taken as one
      // run without being looked at further.
      if (beginning && rows.Whole(depth) <= limit) {
        next = past(d, depth);
        if (!take(d, next)) return;
        whole_word = false;
        break;
      }
      // No longer word can come back within the limit once the whole row is above it. If that
      // happens after хра, then храм and храбрый are passed over together.
      if (rows.Least(depth) > limit) {
        next = past(d, depth);
        whole_word = false;
        break;
      }
    }
    // Reached with whole_word set only when no run was taken or skipped, so the last row tells the
    // distance of the full word.
    if (whole_word && rows.Whole(depth) <= limit && !take(d, d + 1)) return;
    previous = word;
    // Only the rows up to this depth belong to `previous`; claiming more would let the next word
    // reuse stale ones.
    filled = depth;
    d = next;
  }
}

// An estimate by capacity, since reserved room is held too. The flags of redirect_ are packed
// eight to a byte, and each stored title is charged its key and two pointers for the map's node.
size_t TitleIndex::MemoryBytes() const {
  size_t stored = 0;
  for (const auto& [entry, title] : stored_titles_) stored += title.capacity() + sizeof(entry) + 2 * sizeof(void*);
  return normal_.capacity() + stored + redirect_.capacity() / 8 +
         sizeof(uint32_t) * (starts_.capacity() + opened_.capacity() + popularity_.capacity() +
                             first_word_.capacity() + words_.capacity() + stems_.capacity() + distinct_.capacity()) +
         stem_lengths_.capacity() + distinct_lengths_.capacity();
}

}  // namespace kalvoro::suggest
