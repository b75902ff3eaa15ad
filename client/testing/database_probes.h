// What the tests read from a database file beside the program's own reading:
// SQLite's own verdict on the file, the number of stored articles and the
// journal its header names.
#pragma once

#include <filesystem>
#include <string>

namespace kalvoro::testing {

// SQLite's integrity check of the file: "ok" when sound.
std::string IntegrityCheck(const std::filesystem::path& database);

// The articles stored in the file, read through the store.
int StoredArticles(const std::filesystem::path& database);

// The journal the file's header names.
constexpr int kRollbackJournal = 1;
constexpr int kWriteAheadLog = 2;
int JournalOf(const std::filesystem::path& database);

}  // namespace kalvoro::testing
