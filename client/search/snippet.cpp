#include "search/snippet.h"

#include <algorithm>
#include <set>

#include "search/word_stems.h"
#include "text/cp1251.h"

namespace kalvoro::search {
namespace {

constexpr int kWindowWords = 12;
constexpr char kMarkOpen = '\x02';
constexpr char kMarkClose = '\x03';
constexpr std::string_view kEllipsis = "…";

// A window's worth: each phrase of the query it holds counts far more than
// a phrase seen again.
int WindowScore(const std::vector<MatchedWords>& matched, int first, int last) {
  std::set<int> phrases;
  int score = 0;
  for (const MatchedWords& words : matched) {
    if (words.first < first || words.last > last) continue;
    score += phrases.insert(words.phrase).second ? 1000 : 1;
  }
  return score;
}

// The first word of the best window: the matched words it holds centred.
int WindowStart(const std::vector<MatchedWords>& matched) {
  int best_score = 0;
  int start = 0;
  for (const MatchedWords& words : matched) {
    const int score = WindowScore(matched, words.first, words.first + kWindowWords - 1);
    if (score <= best_score) continue;
    best_score = score;
    int last = words.last;
    for (const MatchedWords& other : matched)
      if (other.first >= words.first && other.last < words.first + kWindowWords) last = std::max(last, other.last);
    start = std::max(0, words.first - (kWindowWords - (last - words.first + 1)) / 2);
  }
  return start;
}

// Marked text (UTF-8, marks as control bytes) -> one cp1251 line and its
// marked ranges.
Snippet ReadMarked(std::string_view marked) {
  Snippet snippet;
  const std::string text = Utf8ToCp1251Lossy(marked);
  size_t open = 0;
  bool space = false;
  for (char c : text) {
    if (c == kMarkOpen) {
      open = snippet.text.size();
    } else if (c == kMarkClose) {
      snippet.marks.emplace_back(open, snippet.text.size());
    } else if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      if (!space && !snippet.text.empty()) snippet.text += ' ';
      space = true;
      continue;
    } else {
      snippet.text += c;
    }
    space = false;
  }
  while (!snippet.text.empty() && snippet.text.back() == ' ') snippet.text.pop_back();
  return snippet;
}

}  // namespace

Snippet MakeSnippet(std::string_view text, const std::vector<MatchedWords>& matched, WordStems& stems) {
  int start = WindowStart(matched);
  // The places of the words up to one after the window.
  std::vector<std::pair<size_t, size_t>> places;
  stems.ForEachPlace(text, [&](const Word& word) {
    places.emplace_back(word.begin, word.end);
    return static_cast<int>(places.size()) <= start + kWindowWords;
  });
  const bool more = static_cast<int>(places.size()) > start + kWindowWords;
  if (!more) start = std::max(0, static_cast<int>(places.size()) - kWindowWords);
  if (places.empty()) return {};
  const int last = std::min(start + kWindowWords, static_cast<int>(places.size())) - 1;

  // Marks at the words' edges, clipped to the window, joined where they overlap.
  std::vector<std::pair<int, int>> marked;
  for (const MatchedWords& words : matched)
    if (words.last >= start && words.first <= last)
      marked.emplace_back(std::max(words.first, start), std::min(words.last, last));
  std::sort(marked.begin(), marked.end());
  std::string out(start > 0 ? kEllipsis : "");
  size_t copied = places[static_cast<size_t>(start)].first;
  const auto copy_to = [&](size_t offset) {
    out.append(text.substr(copied, offset - copied));
    copied = offset;
  };
  for (size_t i = 0; i < marked.size(); ++i) {
    const int first = marked[i].first;
    int end = marked[i].second;
    while (i + 1 < marked.size() && marked[i + 1].first <= end) end = std::max(end, marked[++i].second);
    copy_to(places[static_cast<size_t>(first)].first);
    out += kMarkOpen;
    copy_to(places[static_cast<size_t>(end)].second);
    out += kMarkClose;
  }
  if (more) {
    copy_to(places[static_cast<size_t>(last)].second);
    out.append(kEllipsis);
  } else {
    copy_to(text.size());
  }
  return ReadMarked(out);
}

}  // namespace kalvoro::search
