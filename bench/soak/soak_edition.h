// The server's edition in the fault soak: articles and pictures with their
// files, changed at random between runs and written out as the program folder
// kalvoro-server serves.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kalvoro::soak {

using Fields = std::vector<std::string>;  // cp1251 texts in table order

struct PictureEntry {
  Fields fields;  // ID, FOLDER, TITLE, KEYWORDS, TIME
  std::string reduced;
  std::string full;
};

class Edition {
 public:
  // A first edition of `articles` articles and `pictures` pictures.
  Edition(std::mt19937_64& random, int articles, int pictures);

  // A few random changes: new, changed, renamed and deleted articles (the
  // highest numbers among them), new, changed and deleted pictures, texts
  // ending in "$". Returns what was done, for the run's line.
  std::string Change();

  // Writes DB/kalvoro.db and Images/ of a new program folder at `folder`
  // (ending with '/'), replacing what was there.
  void Write(const std::string& folder) const;

 private:
  std::string NextTime();
  std::string Words(int count);
  std::string WithDollars(std::string text);
  Fields NewArticle(int64_t id);
  PictureEntry NewPicture(int64_t id);
  int64_t AnyId(const auto& table);

  std::mt19937_64& random_;
  std::map<int64_t, Fields> articles_;
  std::map<int64_t, PictureEntry> pictures_;
  int64_t last_ver_ = 0;
  int minutes_ = 0;
};

}  // namespace kalvoro::soak
