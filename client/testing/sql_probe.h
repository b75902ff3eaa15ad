// SQL a test runs behind the program's back: on a connection of its own to a
// database file, or on the connection of a store the test holds. With a
// language, the full-text index's tables are open to it.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "store/full_text_language.h"

namespace kalvoro {
class Store;
}

namespace kalvoro::testing {

class SqlProbe {
 public:
  SqlProbe(const std::string& database_path, const FullTextLanguage* language = nullptr);
  explicit SqlProbe(Store& store);
  ~SqlProbe();
  SqlProbe(const SqlProbe&) = delete;
  SqlProbe& operator=(const SqlProbe&) = delete;

  // Throws Error when SQLite fails.
  void Exec(const std::string& sql);
  // The first column of every row, with `texts` bound from ?1 on.
  std::vector<std::string> Column(const std::string& sql, const std::vector<std::string>& texts = {});

 private:
  sqlite3* db_ = nullptr;
  bool owned_ = false;
};

}  // namespace kalvoro::testing
