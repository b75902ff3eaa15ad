// The full-text index of the articles inside the store's file: an FTS5 table
// over the title and the text a reader sees of each article that is not a
// redirect. It keeps no copy of the texts: its content is computed from the
// article tables, which also gives the snippets.
//
// The index follows every write of an article on a connection it is attached
// to, in the same statement (triggers of that connection), whichever code
// writes. A build goes in batches by article ID: articles below the build's
// position are indexed and followed, the others wait for the build, so a
// build stopped anywhere resumes where it stopped and the index never
// disagrees with the articles it covers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvoro {
class Database;
class ProgramFolder;
}  // namespace kalvoro

namespace kalvoro::search {

// Asked between the batches of a build.
class BuildProgress {
 public:
  virtual ~BuildProgress() = default;
  // `done` of `total` articles are indexed; false stops the build.
  virtual bool Continue(int64_t done, int64_t total) = 0;
};

enum class BuildOutcome { kComplete, kStopped };

// Articles indexed in one write transaction of a build.
inline constexpr int kBuildBatchArticles = 2000;

// Indexes the articles the index does not cover yet, one write transaction
// per batch of articles, on the store's connection or on one of its own with
// the search functions registered. Each batch takes the build position from
// the file inside its transaction, so a build goes on correctly beside
// another build or a Clear on another connection. Throws Error when SQLite
// fails; the batches committed stay.
BuildOutcome BuildIndex(Database& database, BuildProgress& progress, int batch_articles = kBuildBatchArticles);

class SearchIndex {
 public:
  // Registers the search functions on the store's connection, creates the
  // index when the file has none (or one of an older layout: it is then
  // built anew) and follows every article write on that connection from now
  // on. Throws Error when the file cannot take the index.
  explicit SearchIndex(ProgramFolder& data);

  bool IsComplete();
  // BuildIndex on the store's connection.
  BuildOutcome Build(BuildProgress& progress, int batch_articles = kBuildBatchArticles);
  // Empties the index; Build fills it again.
  void Clear();

 private:
  ProgramFolder& data_;
};

// For a database being written in one transaction: the index of all its
// articles, made in that transaction.
void IndexNewDatabase(Database& database);

// Removes the index: the next SearchIndex builds it anew.
void DropSearchIndex(Database& database);

// Whether the index agrees with the articles (FTS5's integrity check against
// the computed content).
bool IndexAgreesWithArticles(Database& database);

// Every entry of the index (term, article, column, position) as one line, in
// order: two indexes are equal when their entries are.
std::vector<std::string> IndexEntries(Database& database);

}  // namespace kalvoro::search
