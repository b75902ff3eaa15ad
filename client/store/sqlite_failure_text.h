// SQLite's failure in the user's words (cp1251): what a reader's machine
// meets (a full, read-only or failing disk, a damaged file, another process at
// work) said as such, anything rarer by SQLite's result code; never SQLite's
// own English text.
#pragma once

#include <sqlite3.h>

#include <string>

namespace kalvoro {

// `db` may be null (a failed open without a handle).
std::string SqliteFailureText(sqlite3* db, int code);

// Whether the failure means the disk has no room left.
bool IsDiskFull(sqlite3* db, int code);

}  // namespace kalvoro
