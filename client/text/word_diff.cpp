#include "text/word_diff.h"

#include <algorithm>
#include <optional>

namespace kalvoro {

namespace {

enum class Step { kSame, kRemove, kAdd };

// Beyond this many differences a stretch is shown as replaced whole: the
// comparison would take time and memory growing with its square, and so many
// edits read no better word by word.
constexpr int kMaxDifferences = 1500;

// The shortest edit script from `a` to `b` (Myers' greedy algorithm); none
// when it takes more than `max_d` removals and additions.
std::optional<std::vector<Step>> ShortestEdit(const std::vector<std::string_view>& a,
                                              const std::vector<std::string_view>& b, int max_d) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  const int limit = std::min(max_d, n + m);
  // v[k + offset]: the furthest x on diagonal k; trace[d] keeps v[-d..d] after step d.
  const int offset = limit + 1;
  std::vector<int> v(2 * offset + 1, 0);
  std::vector<std::vector<int>> trace;
  for (int d = 0; d <= limit; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset])) ? v[k + 1 + offset]
                                                                           : v[k - 1 + offset] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) ++x, ++y;
      v[k + offset] = x;
      if (x >= n && y >= m) {
        trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
        // Back from the end, step by step.
        std::vector<Step> steps;
        int bx = n, by = m;
        for (int step = d; step > 0; --step) {
          const std::vector<int>& previous = trace[step - 1];  // covers -(step-1)..(step-1)
          const int bk = bx - by;
          const auto at = [&](int diagonal) { return previous[diagonal + step - 1]; };
          const bool down = bk == -step || (bk != step && at(bk - 1) < at(bk + 1));
          const int pk = down ? bk + 1 : bk - 1;
          const int px = at(pk);
          const int py = px - pk;
          while (bx > (down ? px : px + 1) && by > (down ? py + 1 : py)) {
            steps.push_back(Step::kSame);
            --bx, --by;
          }
          steps.push_back(down ? Step::kAdd : Step::kRemove);
          bx = px, by = py;
        }
        while (bx > 0 && by > 0) {
          steps.push_back(Step::kSame);
          --bx, --by;
        }
        std::reverse(steps.begin(), steps.end());
        return steps;
      }
    }
    trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
  }
  return std::nullopt;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Lines with their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// Words and the runs of spaces between them, each a token.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start < text.size()) {
    const bool space = IsSpace(text[start]);
    size_t end = start + 1;
    while (end < text.size() && IsSpace(text[end]) == space) ++end;
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

class PieceList {
 public:
  void Add(DiffKind kind, std::string_view text) {
    if (text.empty()) return;
    if (!pieces_.empty() && pieces_.back().kind == kind)
      pieces_.back().text += text;
    else
      pieces_.push_back({kind, std::string(text)});
  }
  std::vector<DiffPiece> Take() { return std::move(pieces_); }

 private:
  std::vector<DiffPiece> pieces_;
};

std::string Joined(const std::vector<std::string_view>& tokens, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += tokens[i];
  return text;
}

// The words of a removed and an added stretch compared; removals of a
// replacement go before its additions.
void CompareWords(std::string_view removed, std::string_view added, PieceList& out) {
  const std::vector<std::string_view> a = Words(removed);
  const std::vector<std::string_view> b = Words(added);
  const std::optional<std::vector<Step>> steps = ShortestEdit(a, b, kMaxDifferences);
  if (!steps) {
    out.Add(DiffKind::kRemoved, removed);
    out.Add(DiffKind::kAdded, added);
    return;
  }
  size_t x = 0, y = 0;
  std::string gone, come;
  const auto flush = [&] {
    out.Add(DiffKind::kRemoved, gone);
    out.Add(DiffKind::kAdded, come);
    gone.clear();
    come.clear();
  };
  for (const Step step : *steps) {
    if (step == Step::kSame) {
      flush();
      out.Add(DiffKind::kSame, a[x]);
      ++x, ++y;
    } else if (step == Step::kRemove) {
      gone += a[x++];
    } else {
      come += b[y++];
    }
  }
  flush();
}

}  // namespace

std::vector<DiffPiece> WordDiff(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> a = Lines(before);
  const std::vector<std::string_view> b = Lines(after);
  PieceList out;
  const std::optional<std::vector<Step>> steps = ShortestEdit(a, b, kMaxDifferences);
  if (!steps) {
    CompareWords(before, after, out);
    return out.Take();
  }
  size_t x = 0, y = 0, removed_from = 0, added_from = 0;
  const auto flush = [&] {
    if (removed_from < x || added_from < y)
      CompareWords(Joined(a, removed_from, x), Joined(b, added_from, y), out);
  };
  for (const Step step : *steps) {
    if (step == Step::kSame) {
      flush();
      out.Add(DiffKind::kSame, a[x]);
      ++x, ++y;
      removed_from = x;
      added_from = y;
    } else if (step == Step::kRemove) {
      ++x;
    } else {
      ++y;
    }
  }
  flush();
  return out.Take();
}

std::string WordDiffMarkup(const std::vector<DiffPiece>& pieces) {
  std::string text;
  for (const DiffPiece& piece : pieces) {
    if (piece.kind == DiffKind::kRemoved) text += "[-" + piece.text + "-]";
    if (piece.kind == DiffKind::kAdded) text += "{+" + piece.text + "+}";
    if (piece.kind == DiffKind::kSame) text += piece.text;
  }
  return text;
}

}  // namespace kalvoro
