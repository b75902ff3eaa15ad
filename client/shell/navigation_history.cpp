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
  // A stored list may hold a title twice in a row (an older build wrote it,
  // or a hand): the list never does.
  history_list_.clear();
  for (std::string& title : history)
    if (history_list_.empty() || history_list_.back() != title) history_list_.push_back(std::move(title));
  if (history_list_.size() > kHistoryLimit) history_list_.resize(kHistoryLimit);
}

void NavigationHistory::Opened(const std::string& title) {
  RecordOpening(title);
  current_title_ = title;
}

void NavigationHistory::RecordOpening(const std::string& title) {
  if (!current_title_.empty()) PushFrontUnlessFirst(back_menu_, current_title_);
  size_t limit = kBackLimit;
  if (kept_back_entry_) limit = std::max(limit, FindCaption(back_menu_, *kept_back_entry_) + 1);
  if (back_menu_.size() > limit) back_menu_.resize(limit);
  PushFrontUnlessFirst(history_list_, title);
  if (history_list_.size() > kHistoryLimit) history_list_.resize(kHistoryLimit);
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
  PushFrontUnlessFirst(next_menu_, current_title_);
  kept_back_entry_ = &chosen;
  try {
    open(chosen);
  } catch (...) {
    kept_back_entry_ = nullptr;
    throw;
  }
  kept_back_entry_ = nullptr;
  MoveUpTo(chosen, back_menu_, next_menu_);
}

void NavigationHistory::GoForward(const std::string& chosen, const Opener& open) {
  PushFrontUnlessFirst(back_menu_, current_title_);
  open(chosen);
  MoveUpTo(chosen, next_menu_, back_menu_);
}

}  // namespace kalvoro
