#include "shell/navigation_history.h"

#include <algorithm>

#include "text/cp1251.h"

namespace kalvoro {

namespace {

void PushFrontUnlessFirst(std::deque<std::string>& list, const std::string& title) {
  if (list.empty() || list.front() != title) list.push_front(title);
}

// Entries of the drop-down menus are matched as menu captions are: letter
// case ignored and ampersands removed.
std::string CaptionKey(const std::string& caption) {
  std::string key = LowerCase(caption);
  std::erase(key, '&');
  return key;
}

// Position of the first entry matching the caption, or the list's size.
size_t FindCaption(const std::deque<std::string>& list, const std::string& caption) {
  const std::string key = CaptionKey(caption);
  size_t k = 0;
  while (k < list.size() && CaptionKey(list[k]) != key) ++k;
  return k;
}

}  // namespace

void NavigationHistory::SetHistory(std::deque<std::string> history) {
  listHistory_ = std::move(history);
  if (listHistory_.size() > kHistoryLimit) listHistory_.resize(kHistoryLimit);
}

void NavigationHistory::Opened(const std::string& title) {
  RecordOpening(title);
  currentTitle_ = title;
}

void NavigationHistory::RecordOpening(const std::string& title) {
  if (!currentTitle_.empty()) PushFrontUnlessFirst(pmBack_, currentTitle_);
  size_t limit = kBackLimit;
  if (keptBackEntry_) limit = std::max(limit, FindCaption(pmBack_, *keptBackEntry_) + 1);
  if (pmBack_.size() > limit) pmBack_.resize(limit);
  PushFrontUnlessFirst(listHistory_, title);
  if (listHistory_.size() > kHistoryLimit) listHistory_.resize(kHistoryLimit);
}

void NavigationHistory::MoveUpTo(const std::string& chosen, std::deque<std::string>& from,
                           std::deque<std::string>& to) {
  const size_t k = FindCaption(from, chosen);
  if (k == from.size()) return;  // the entry left the list during the opening
  for (size_t i = 0; i < k; ++i) {
    PushFrontUnlessFirst(to, from.front());
    from.pop_front();
  }
  from.pop_front();
}

void NavigationHistory::GoBack(const std::string& chosen, const Opener& open) {
  PushFrontUnlessFirst(pmNext_, currentTitle_);
  keptBackEntry_ = &chosen;
  try {
    open(chosen);
  } catch (...) {
    keptBackEntry_ = nullptr;
    throw;
  }
  keptBackEntry_ = nullptr;
  MoveUpTo(chosen, pmBack_, pmNext_);
}

void NavigationHistory::GoForward(const std::string& chosen, const Opener& open) {
  PushFrontUnlessFirst(pmBack_, currentTitle_);
  open(chosen);
  MoveUpTo(chosen, pmNext_, pmBack_);
}

}  // namespace kalvoro
