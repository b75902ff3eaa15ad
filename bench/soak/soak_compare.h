// What the fault soak checks after a run: the client's program folder against
// the server's, and the soundness of the client's database.
#pragma once

#include <string>
#include <vector>

namespace kalvoro::soak {

// One line per difference between the two program folders (paths ending with
// '/'): every field of every article and picture (the client's own LOADED
// aside), texts without an article, and every file under Images/.
std::vector<std::string> Differences(const std::string& server, const std::string& client);

// What PRAGMA integrity_check says of the database ("ok" when sound).
std::string IntegrityCheck(const std::string& database);

}  // namespace kalvoro::soak
