// Current page of the print preview and the enabling of its page buttons.
#pragma once

#include <string>

namespace kalvoro {

class PageNavigation {
 public:
  explicit PageNavigation(int page_count) : count_(page_count) {}

  void First() { current_ = 0; }
  void Previous();
  void Next();
  void Last();

  int Current() const { return current_; }
  int Count() const { return count_; }
  // "Пред." and "На первую страницу" with their twins.
  bool CanGoBack() const { return current_ > 0; }
  // "След." and "На последнюю страницу" with their twins.
  bool CanGoForward() const { return current_ + 1 < count_; }
  // Page for the second panel, -1 when it stays white.
  int SecondPage(bool two_pages) const;
  // "Страница N из M" (cp1251).
  std::string Label() const;

 private:
  int count_;
  int current_ = 0;
};

}  // namespace kalvoro
