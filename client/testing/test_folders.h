// Folders of the tests: each made under the test's temporary folder and
// removed with everything in it when the test process ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace kalvoro::testing {

// A record's field texts in field order (store/record_text.h).
using Record = std::vector<std::string>;

// A new empty folder named after `name`; the path ends with '/'.
std::string NewTestFolder(std::string_view name);

// A new program folder: DB/kalvoro.db holding the records and an empty
// Images folder; the path ends with '/'.
std::string MakeProgramFolder(const std::vector<Record>& articles = {}, const std::vector<Record>& pictures = {});

// Writes DB/kalvoro.db holding the records into an existing folder (ending
// with '/').
void WriteDatabase(const std::string& folder, const std::vector<Article>& articles,
                   const std::vector<Picture>& pictures = {});

// The names of the indexes of the articles and pictures the database file
// holds, in name order (read on a connection of its own).
std::vector<std::string> IndexNames(const std::string& database_path);

// Every index of a complete store.
inline const std::vector<std::string> kAllIndexNames = {"articles_not_redirect", "articles_time", "articles_title",
                                                        "articles_title_order",  "articles_ver",  "pictures_time"};
// Those a fill of an empty store keeps up.
inline const std::vector<std::string> kIndexNamesWhileFilling = {"articles_time", "articles_ver", "pictures_time"};

}  // namespace kalvoro::testing
