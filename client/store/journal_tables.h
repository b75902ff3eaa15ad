// The change journal's tables, which a file made before the journal lacks.
#pragma once

namespace kalvoro {

class Database;

// Adds the tables the file lacks. False when that failed (another program
// holds the file): the journal is then added at a later opening.
bool AddJournalTables(Database& database) noexcept;

}  // namespace kalvoro
