// The bookmark list: titles sorted alphabetically with letter case ignored,
// without duplicates (also ignoring case).
#pragma once
#include <string>
#include <vector>

namespace kalvoro {

class BookmarkList {
 public:
  const std::vector<std::string>& Titles() const { return titles_; }

  // Takes a stored list, bringing it into order and dropping duplicates.
  void Assign(const std::vector<std::string>& titles);
  // An equal title already there (case ignored) leaves the list unchanged.
  void Add(const std::string& title);
  // Removes the entry equal to title with case ignored, if any.
  void Remove(const std::string& title);
  bool Contains(const std::string& title) const;

 private:
  std::vector<std::string>::iterator LowerBound(const std::string& title);
  std::vector<std::string> titles_;
};

// Orders cp1251 texts as a Russian reader expects, letter case ignored:
// Latin before Cyrillic, "Ё" right after "Е".
int CompareTextNoCase(const std::string& a, const std::string& b);

}  // namespace kalvoro
