/*
 * Keeps one scroll offset per title in a list ordered from the latest left to the oldest. Remember
 * alone adds entries, and Load goes through it, so stored lines obey the same rules.
 */
#include "shell/reading_places.h"

#include <algorithm>

#include "text/integer_text.h"

namespace kalvoro {

void ReadingPlaces::Remember(const std::string& title, int offset) {
  // The old entry goes first, which keeps titles unique and moves this one to the front.
  std::erase_if(places_, [&](const auto& place) { return place.first == title; });
  if (offset <= 0) return;
  places_.insert(places_.begin(), {title, offset});
  if (places_.size() > kLimit) places_.resize(kLimit);
}

int ReadingPlaces::PlaceOf(const std::string& title) const {
  const auto found = std::find_if(places_.begin(), places_.end(), [&](const auto& place) { return place.first == title; });
  return found == places_.end() ? 0 : found->second;
}

std::vector<std::string> ReadingPlaces::Stored() const {
  std::vector<std::string> lines;
  for (const auto& [title, offset] : places_) lines.push_back(std::to_string(offset) + " " + title);
  return lines;
}

void ReadingPlaces::Load(const std::vector<std::string>& stored) {
  places_.clear();
  // Read from the oldest line up, since each Remember puts its title in front.
  for (auto line = stored.rbegin(); line != stored.rend(); ++line) {
    // Split at the first space, because titles may contain more.
    const size_t space = line->find(' ');
    if (space == std::string::npos) continue;
    const std::optional<int32_t> offset = TryReadInteger(std::string_view(*line).substr(0, space));
    if (offset) Remember(line->substr(space + 1), *offset);
  }
}

}  // namespace kalvoro
