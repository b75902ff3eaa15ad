// The lists that remember the openings: the back list, the forward list and
// the browsing history, with the moves of the Back and Forward commands.
#pragma once
#include <deque>
#include <functional>
#include <string>

namespace kalvoro {

class NavigationHistory {
 public:
  static constexpr size_t kBackLimit = 15;
  static constexpr size_t kHistoryLimit = 100;

  // Opens a title (with an optional "#s" anchor); the opening calls Opened
  // on success and throws when the page cannot be shown.
  using Opener = std::function<void(const std::string& title)>;

  const std::deque<std::string>& Back() const { return back_menu_; }
  const std::deque<std::string>& Next() const { return next_menu_; }
  const std::deque<std::string>& History() const { return history_list_; }
  const std::string& CurrentTitle() const { return current_title_; }

  // The stored history; a title that stands twice in a row in it stands once.
  void SetHistory(std::deque<std::string> history);

  // Records that the page of title (without anchor) was opened while
  // CurrentTitle was shown, then makes it the current title.
  void Opened(const std::string& title);
  // The list part of an opening: back list and history.
  void RecordOpening(const std::string& title);

  // Back and Forward to the chosen entry of the back or forward list.
  void GoBack(const std::string& chosen, const Opener& open);
  void GoForward(const std::string& chosen, const Opener& open);

  // A link click empties the forward list.
  void ClearNext() { next_menu_.clear(); }

  bool BackEnabled() const { return !back_menu_.empty(); }
  bool NextEnabled() const { return !next_menu_.empty(); }

 private:
  // Moves the entries in front of the chosen one from `from` to `to`, nearest
  // first, then drops the chosen entry.
  static void MoveUpTo(const std::string& chosen, std::deque<std::string>& from,
                       std::deque<std::string>& to);

  std::deque<std::string> back_menu_;
  std::deque<std::string> next_menu_;
  std::deque<std::string> history_list_;
  std::string current_title_;
  // While going back, the chosen entry must survive the trim of the opening.
  const std::string* kept_back_entry_ = nullptr;
};

}  // namespace kalvoro
