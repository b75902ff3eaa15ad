// Whether an encyclopedia's database has anything to read: a download that
// was cancelled before its first article leaves a database without articles,
// which is no encyclopedia yet.
#pragma once

#include <filesystem>

namespace kalvoro {

// True when the file holds at least one article record. A missing file holds
// none. A file that cannot be opened counts as holding articles: it is left
// to the program's opening, which tells what is wrong with it and loses
// nothing.
bool HoldsArticles(const std::filesystem::path& database);

}  // namespace kalvoro
