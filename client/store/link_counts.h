// How many articles link to each title, kept in the store's file beside the
// articles. The store does not read markup: a layer that does hands it a
// LinkReader, and the counts follow every article write on a connection
// they are attached to (triggers of that connection, in the same statement),
// whichever code writes. Redirects link nowhere; a link of an article to
// itself is not counted.
//
// A build counts the articles in batches by ID, one transaction each; the
// writes of articles above the build's position wait for it, so a build
// stopped anywhere goes on where it stopped and the counts never disagree
// with the articles they cover.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

class Database;
class Store;

// What an article's markup links to.
class LinkReader {
 public:
  virtual ~LinkReader() = default;
  // The distinct titles (cp1251, as link targets are looked up) the markup
  // of the article `title` links to, its own title left out.
  virtual std::vector<std::string> LinkedTitles(std::string_view title, std::string_view markup) const = 0;
};

struct LinkCount {
  std::string title;  // cp1251, as LinkedTitles gives it
  int64_t links = 0;
  bool operator==(const LinkCount&) const = default;
};

class LinkCounts {
 public:
  // Articles counted in one transaction of a build.
  static constexpr int kBatchArticles = 2000;

  // Makes the counts' tables when the file has none (an older file gets them
  // empty: a build fills them) and follows the connection's article writes
  // from now on with `reader`, which must outlive the connection. Throws
  // Error when SQLite fails.
  static void Follow(Database& database, const LinkReader& reader);
  // Whether every article is counted (false for a file without the tables).
  static bool IsComplete(Database& database);
  // Counts the articles the counts do not cover yet, one write transaction
  // per batch; `go_on(done, total)` between batches may stop it (false is
  // returned, and the next build goes on from there). Follow first.
  static bool Build(Database& database, const LinkReader& reader,
                    const std::function<bool(int64_t done, int64_t total)>& go_on,
                    int batch_articles = kBatchArticles);
  // Calls take(count) for every title linked at least once; nothing for a
  // file without the tables.
  static void ForEach(Database& database, const std::function<void(LinkCount&&)>& take);
  // The `count` most linked titles, most first, ties by title.
  static std::vector<LinkCount> MostLinked(Database& database, int count);

  // The same on the store's own connection.
  static void Follow(Store& store, const LinkReader& reader);
  static bool IsComplete(Store& store);
  static bool Build(Store& store, const LinkReader& reader,
                    const std::function<bool(int64_t done, int64_t total)>& go_on,
                    int batch_articles = kBatchArticles);
  static void ForEach(Store& store, const std::function<void(LinkCount&&)>& take);
  static std::vector<LinkCount> MostLinked(Store& store, int count);
};

}  // namespace kalvoro
