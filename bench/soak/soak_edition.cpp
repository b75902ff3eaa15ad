/*
 * Makes up an encyclopedia edition in memory from random draws, alters it in rounds and writes it
 * out as a program folder with its database and picture files. The constructor fills both tables
 * with ids from 1 up, Change edits them, and Write replaces the folder with the current state.
 * Times come from one minute counter and article versions from one running number, so a later
 * value is always higher. Change needs at least one article to start from.
 */
#include "bench/soak/soak_edition.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "text/cp1251.h"
#include "store/database.h"
#include "text/edition_text.h"
#include "store/bulk_insert.h"
#include "store/record_text.h"
#include "store/database_file.h"

namespace kalvoro::soak {
namespace {

namespace fs = std::filesystem;

// A word may hold two "$" together but not three; the separator Words puts before each word keeps
// those of neighbours apart.
const char* const kWords[] = {"город", "река",  "год",    "век", "Москва", "10$", "цена", "20$$",
                              "война", "закон", "история", "$5", "и",      "в",   "на",   "100"};
const char* const kFolders[] = {"abc", "xyz", "p01"};

void WriteBytes(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

Edition::Edition(std::mt19937_64& random, int articles, int pictures) : random_(random) {
  for (int64_t id = 1; id <= articles; ++id) articles_[id] = NewArticle(id);
  for (int64_t id = 1; id <= pictures; ++id) pictures_[id] = NewPicture(id);
}

// The calendar has twelve months of 28 days, so every date exists and later times also sort later
// as text. Minute 1441 gives "2020-01-02 00:01".
std::string Edition::NextTime() {
  const int minute = ++minutes_;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", 2020 + minute / (1440 * 28 * 12),
                1 + minute / (1440 * 28) % 12, 1 + minute / 1440 % 28, minute / 60 % 24, minute % 60);
  return text;
}

// Words of the list joined by spaces and line breaks; "$" stands at the ends
// of words and inside them, never three in a row and never first.
std::string Edition::Words(int count) {
  std::string text = "Текст";
  for (int i = 0; i < count; ++i) {
    text += random_() % 8 == 0 ? "\r\n" : " ";
    text += kWords[random_() % std::size(kWords)];
  }
  return Utf8ToCp1251Lossy(text);
}

std::string Edition::WithDollars(std::string text) {
  const char* const kEnds[] = {"", "", "$", "$$"};
  // Adding "$$" to a text ending in "10$" would put three in a row. Other texts stay unchanged in
  // half of the draws.
  if (text.ends_with('$')) return text;
  return text + kEnds[random_() % std::size(kEnds)];
}

// Change relies on this field order: 1 is the version, 3 the title, 4 the time and 8 the text.
Fields Edition::NewArticle(int64_t id) {
  const std::string number = std::to_string(id);
  return {number,
          std::to_string(++last_ver_),
          random_() % 10 == 0 ? "1" : "0",
          WithDollars(Utf8ToCp1251Lossy("СТАТЬЯ ") + number),
          NextTime(),
          "1",
          "0",
          random_() % 3 == 0 ? "" : WithDollars("author"),
          WithDollars(Words(static_cast<int>(random_() % 300)))};
}

PictureEntry Edition::NewPicture(int64_t id) {
  const std::string number = std::to_string(id);
  PictureEntry picture;
  picture.fields = {number, kFolders[random_() % std::size(kFolders)],
                    WithDollars(Utf8ToCp1251Lossy("Картинка ") + number), random_() % 2 ? "" : "keys",
                    NextTime()};
  // The random number makes a redrawn picture differ in its bytes even though its id stays the
  // same.
  picture.reduced = "reduced " + number + " " + std::to_string(random_());
  picture.full = "full " + number + " " + std::string(random_() % 4000, 'x') + std::to_string(random_());
  return picture;
}

// The table must not be empty, since the draw is a remainder by its size.
int64_t Edition::AnyId(const auto& table) {
  auto entry = table.begin();
  std::advance(entry, static_cast<long>(random_() % table.size()));
  return entry->first;
}

// Tries one to six random edits and returns their marks, such as " +a12 -p3". An edit skipped for
// want of records leaves no mark, so the result can be empty.
std::string Edition::Change() {
  std::string done;
  const int changes = 1 + static_cast<int>(random_() % 6);
  for (int i = 0; i < changes; ++i) {
    // Looked up afresh in each round, because the round before may have added or removed the
    // highest id.
    const int64_t last_article = articles_.rbegin()->first;
    const int64_t last_picture = pictures_.empty() ? 0 : pictures_.rbegin()->first;
    const bool highest = random_() % 2 == 0;
    switch (random_() % 10) {
      case 0:
      case 1: {
        // Ids can leave gaps, and a deleted highest id can come back: with 10 gone and 9 the last,
        // the new article gets 10, 11 or 12, under a new version.
        const int64_t id = last_article + 1 + static_cast<int64_t>(random_() % 3);
        articles_[id] = NewArticle(id);
        done += " +a" + std::to_string(id);
        break;
      }
      case 2:
      case 3: {
        Fields& article = articles_[AnyId(articles_)];
        article[1] = std::to_string(++last_ver_);
        article[4] = NextTime();
        article[8] = WithDollars(Words(static_cast<int>(random_() % 300)));
        done += " ~a" + article[0];
        break;
      }
      case 4: {
        // A new title in the same edition of the text: only the index shows it.
        Fields& article = articles_[AnyId(articles_)];
        article[3] = WithDollars(Utf8ToCp1251Lossy("НОВАЯ СТАТЬЯ ") + article[0] + " " + std::to_string(random_() % 100));
        done += " =a" + article[0];
        break;
      }
      case 5:
      case 6: {
        // Deletion stops at four articles, so the lookups of the next round still find one.
        if (articles_.size() < 5) break;
        const int64_t id = highest ? last_article : AnyId(articles_);
        articles_.erase(id);
        done += " -a" + std::to_string(id);
        break;
      }
      case 7: {
        const int64_t id = last_picture + 1 + static_cast<int64_t>(random_() % 2);
        pictures_[id] = NewPicture(id);
        done += " +p" + std::to_string(id);
        break;
      }
      case 8: {
        if (pictures_.empty()) break;
        const int64_t id = AnyId(pictures_);
        // A whole picture is drawn, but the id and keywords stay as they were, and the folder is
        // taken over in only one case of four.
        const PictureEntry fresh = NewPicture(id);
        PictureEntry& picture = pictures_[id];
        picture.fields[2] = fresh.fields[2];
        picture.fields[4] = fresh.fields[4];
        if (random_() % 4 == 0) picture.fields[1] = fresh.fields[1];
        picture.reduced = fresh.reduced;
        picture.full = fresh.full;
        done += " ~p" + std::to_string(id);
        break;
      }
      default: {
        // The last remaining picture is never deleted.
        if (pictures_.size() < 2) break;
        const int64_t id = highest ? last_picture : AnyId(pictures_);
        pictures_.erase(id);
        done += " -p" + std::to_string(id);
        break;
      }
    }
  }
  return done;
}

void Edition::Write(const std::string& folder) const {
  // Clearing the folder first keeps files of deleted pictures, or of those moved to another
  // folder, from lingering. The path must end with "/", as names are appended directly.
  fs::remove_all(folder);
  fs::create_directories(folder + "DB");
  Database database = Database::Create(DatabaseFileOf(folder));
  WriteTransaction transaction(database);
  BulkInsert insert(database);
  for (const auto& [id, fields] : articles_) insert.Add(ArticleFromFieldTexts(fields));
  for (const auto& [id, picture] : pictures_) {
    insert.Add(PictureFromFieldTexts(picture.fields));
    const std::string images = folder + "Images/" + picture.fields[1] + "/";
    fs::create_directories(images);
    WriteBytes(images + PictureFileName(picture.fields[0], false), picture.reduced);
    WriteBytes(images + PictureFileName(picture.fields[0], true), picture.full);
  }
  transaction.Commit();
}

}  // namespace kalvoro::soak
