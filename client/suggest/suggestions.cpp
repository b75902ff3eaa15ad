#include "suggest/suggestions.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_set>

#include "suggest/keyboard_layout.h"
#include "suggest/title_index.h"
#include "suggest/title_text.h"
#include "suggest/typo_distance.h"
#include "suggest/word_stem.h"

namespace kalvoro::suggest {
namespace {

using Entry = TitleIndex::Entry;

enum Group : int { kBeginning = 1, kWords = 2, kStems = 3, kOtherLayout = 4, kTypos = 5 };

// Candidates looked at in one group at most: past this many titles that
// begin alike the list is long anyway, and a keystroke stays quick.
constexpr size_t kMostCandidates = 200'000;
constexpr size_t kShortestStem = 3;
// Titles a typo group looks at at most.
constexpr size_t kMostTypoCandidates = 20'000;
// The shortest typed word whose typos are looked for at the beginnings of
// longer words.
constexpr size_t kShortestCutTypo = 5;

class Collector {
 public:
  Collector(const TitleIndex& index, size_t limit) : index_(index), limit_(limit) {}

  bool Full() const { return found_.size() >= limit_; }
  const std::vector<Suggestion>& Found() const { return found_; }

  // Adds the candidates of one group, most linked first.
  void Add(std::vector<Entry> candidates, int group) {
    if (Full()) return;
    const auto better = [&](Entry a, Entry b) {
      const uint32_t pa = index_.Popularity(a);
      const uint32_t pb = index_.Popularity(b);
      return pa != pb ? pa > pb : a < b;
    };
    // The best few sorted first; the rest only when redirects to the same
    // articles took their places.
    const size_t few = std::min(candidates.size(), 4 * limit_);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(few), candidates.end(),
                      better);
    for (size_t i = 0; i < candidates.size() && !Full(); ++i) {
      if (i == few) std::sort(candidates.begin() + static_cast<std::ptrdiff_t>(few), candidates.end(), better);
      Take(candidates[i], group);
    }
  }

 private:
  void Take(Entry entry, int group) {
    const Entry opened = index_.Opened(entry);
    if (!opened_.insert(opened).second) return;
    Suggestion suggestion{index_.Title(opened), {}, group};
    if (index_.IsRedirect(entry) && opened != entry) suggestion.redirect = index_.Title(entry);
    found_.push_back(std::move(suggestion));
  }

  const TitleIndex& index_;
  size_t limit_;
  std::unordered_set<Entry> opened_;
  std::vector<Suggestion> found_;
};

std::vector<std::string> WordsOf(std::string_view normal) {
  std::vector<std::string> words;
  ForEachWord(normal, [&](std::string_view word) { words.emplace_back(word); });
  return words;
}

void SortUnique(std::vector<Entry>& entries) {
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
}

// Titles that have a word (or stem, `by_stem`) beginning with each of `words`:
// the rarest word's titles, each checked for the others.
std::vector<Entry> HavingEveryWord(const TitleIndex& index, const std::vector<std::string>& words, bool by_stem) {
  if (words.empty()) return {};
  const auto count = [&](const std::string& word) {
    return by_stem ? index.CountStemsStarting(word) : index.CountWordsStarting(word);
  };
  const auto rarest = std::min_element(words.begin(), words.end(),
                                       [&](const auto& a, const auto& b) { return count(a) < count(b); });
  std::vector<Entry> found;
  size_t looked_at = 0;
  const auto check = [&](Entry entry) {
    for (const std::string& word : words)
      if (&word != &*rarest && !(by_stem ? index.HasStemStarting(entry, word) : index.HasWordStarting(entry, word)))
        return ++looked_at < kMostCandidates;
    found.push_back(entry);
    return ++looked_at < kMostCandidates;
  };
  if (by_stem)
    index.ForEachStemStarting(*rarest, check);
  else
    index.ForEachWordStarting(*rarest, check);
  SortUnique(found);
  return found;
}

std::vector<std::string> StemsOf(const std::vector<std::string>& words, search::WordStems& stems) {
  std::vector<std::string> out;
  for (const std::string& word : words) {
    // A stem of a letter or two begins too many words to mean one of them.
    std::string stem = StemOfWord(word, stems);
    out.push_back(stem.size() < kShortestStem ? word : std::move(stem));
  }
  return out;
}

// Groups 1-3 for one normal text.
void AddAsTyped(const TitleIndex& index, search::WordStems& stems, const std::string& normal, Collector& out,
                std::optional<int> group) {
  if (normal.empty()) return;
  const TitleIndex::Range beginning = index.WithPrefix(normal);
  std::vector<Entry> exact;
  std::vector<Entry> longer;
  for (Entry entry = beginning.first; entry < beginning.end && entry - beginning.first < kMostCandidates; ++entry)
    (index.Normal(entry).size() == normal.size() ? exact : longer).push_back(entry);
  out.Add(std::move(exact), group.value_or(kBeginning));
  out.Add(std::move(longer), group.value_or(kBeginning));
  const std::vector<std::string> words = WordsOf(normal);
  if (out.Full()) return;
  out.Add(HavingEveryWord(index, words, false), group.value_or(kWords));
  if (out.Full()) return;
  out.Add(HavingEveryWord(index, StemsOf(words, stems), true), group.value_or(kStems));
}

// Whether a title word is within `typos` of a typed word, or its beginning
// is when the typed word may be cut short.
bool IsNear(std::string_view typed, std::string_view word, int typos, bool beginning) {
  if (beginning && word.size() > typed.size()) word = word.substr(0, typed.size());
  return TypoDistance(typed, word, typos) <= typos;
}

// Titles whose words are each within the typos its length allows of a typed
// word; the last typed word may be the beginning of a title word. The
// longest typed word finds the candidates, the others are checked in them.
void AddNearWords(const TitleIndex& index, const std::string& normal, Collector& out) {
  const std::vector<std::string> words = WordsOf(normal);
  if (words.empty() || std::none_of(words.begin(), words.end(), [](const auto& w) { return TyposAllowed(w.size()); }))
    return;
  const auto lead = std::max_element(words.begin(), words.end(),
                                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
  const auto typos = [](const std::string& word) { return TyposAllowed(word.size()); };
  // A short word cut short begins too many words to mean one of them.
  const auto beginning = [&](const std::string& word) {
    return &word == &words.back() && word.size() >= kShortestCutTypo;
  };
  std::vector<Entry> candidates;
  index.ForEachWordNear(*lead, typos(*lead), beginning(*lead), [&](Entry entry) {
    candidates.push_back(entry);
    return candidates.size() < kMostTypoCandidates;
  });
  SortUnique(candidates);
  std::erase_if(candidates, [&](Entry entry) {
    for (const std::string& word : words) {
      if (&word == &*lead) continue;
      bool found = false;
      ForEachWord(index.Normal(entry), [&](std::string_view title_word) {
        found = found || IsNear(word, title_word, typos(word), &word == &words.back());
      });
      if (!found) return true;
    }
    return false;
  });
  out.Add(std::move(candidates), kTypos);
}

}  // namespace

std::vector<Suggestion> Suggest(const TitleIndex& index, search::WordStems& stems, std::string_view typed,
                                size_t limit) {
  Collector out(index, limit);
  const std::string text = TypedText(typed);
  const std::string normal = NormalText(text);
  const std::string other = NormalText(OnOtherLayout(text));
  AddAsTyped(index, stems, normal, out, std::nullopt);
  if (!out.Full() && other != normal) AddAsTyped(index, stems, other, out, kOtherLayout);
  if (!out.Full()) AddNearWords(index, normal, out);
  if (!out.Full() && other != normal) AddNearWords(index, other, out);
  return out.Found();
}

}  // namespace kalvoro::suggest
