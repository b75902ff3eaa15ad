// Emptying a folder such as the page cache.
#pragma once

#include <string>

namespace kalvoro {

// Deletes every entry inside `path` (a file system path), folders recursively.
// With `reset_attributes` read-only entries are made writable first; with
// `stop_on_error` the first failure ends the work; with `remove_self` the
// folder itself goes too. Returns false when `path` is not a folder, and
// otherwise how the last step fared. Symbolic links are removed, never followed.
bool ClearFolder(const std::string& path, bool reset_attributes, bool stop_on_error, bool remove_self);

}  // namespace kalvoro
