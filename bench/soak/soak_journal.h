// What the fault soak checks of the change journal between two runs whose
// client equals the server's edition: every article that differs between
// them is listed by a run in between (unless the journal dropped one of those
// runs), no run lists an article twice, and the last row of each listed
// article tells its state now.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kalvoro::soak {

struct ArticleStates {
  std::map<int64_t, std::pair<int64_t, std::string>> articles;  // ID -> VER, TITLE (cp1251)
  int64_t last_run = 0;  // the newest run of the journal then
};

ArticleStates ReadArticleStates(const std::string& database);

// One line per disagreement of the journal's runs after `before` with the change
// from `before` to the database now.
std::vector<std::string> JournalDifferences(const std::string& database, const ArticleStates& before);

}  // namespace kalvoro::soak
