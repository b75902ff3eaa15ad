// Where the reader left each article: the vertical scroll offset of its page,
// so that Back, Forward and the history return there. The most recently left
// articles are kept, as many as the navigation lists can name again.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kalvoro {

class ReadingPlaces {
 public:
  static constexpr size_t kLimit = 200;

  // The article was left at offset (CSS pixels from the top; 0 is the top).
  void Remember(const std::string& title, int offset);
  // Where it was left; 0 when it never was.
  int PlaceOf(const std::string& title) const;

  // Kept as lines "OFFSET TITLE", the most recent first; unreadable lines are
  // skipped.
  std::vector<std::string> Stored() const;
  void Load(const std::vector<std::string>& stored);

 private:
  std::vector<std::pair<std::string, int>> places_;  // most recent first
};

}  // namespace kalvoro
