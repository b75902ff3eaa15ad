// The full-text index of the articles inside the store's file: an FTS5 table
// over the title and the text a reader sees of each article that is not a
// redirect. It keeps no copy of the texts: its content is computed from the
// article tables, which also gives the snippets. What its words are comes
// from the language (store/full_text_language.h).
//
// The index follows every write of an article on a connection it is attached
// to, in the same statement (triggers of that connection), whichever code
// writes. A build goes in batches by article ID: articles below the build's
// position are indexed and followed, the others wait for the build, so a
// build stopped anywhere resumes where it stopped and the index never
// disagrees with the articles it covers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/full_text_language.h"

namespace kalvoro {

class Database;
class Store;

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

// The index on the store's own connection.
class SearchTables {
 public:
  // Makes the language known to the store's connection, creates the index
  // when the file has none (or one of an older layout: it is then built
  // anew) and follows every article write on that connection from now on.
  // Throws Error when the file cannot take the index.
  SearchTables(Store& store, const FullTextLanguage& language);

  bool IsComplete();
  // Indexes the articles the index does not cover yet, one write transaction
  // per batch of articles. Each batch takes the build position from the file
  // inside its transaction, so a build goes on correctly beside another
  // build or a Clear on another connection. Throws Error when SQLite fails;
  // the batches committed stay.
  BuildOutcome Build(BuildProgress& progress, int batch_articles = kBuildBatchArticles);
  // Empties the index; Build fills it again.
  void Clear();

 private:
  Store& store_;
};

// A build of the index on a connection of its own, beside the program's store
// (another thread).
class SearchTablesBuild {
 public:
  // Opens the file; throws Error when it cannot be opened.
  SearchTablesBuild(const std::string& database_path, const FullTextLanguage& language);
  ~SearchTablesBuild();
  SearchTablesBuild(const SearchTablesBuild&) = delete;
  SearchTablesBuild& operator=(const SearchTablesBuild&) = delete;

  // As SearchTables::Build; a batch that waited its time for another writer
  // is tried again.
  BuildOutcome Build(BuildProgress& progress, int batch_articles = kBuildBatchArticles);
  // Makes the build fail soon; safe from another thread.
  void Interrupt();

 private:
  std::unique_ptr<Database> database_;
};

// Removes the index from the store's file: the next SearchTables builds it
// anew.
void DropSearchTables(Store& store, const FullTextLanguage& language);

// For a database being written in one transaction (store/new_database_file.h):
// the index of all its articles, made in that transaction.
void IndexNewDatabase(Database& database, const FullTextLanguage& language);

// On a store with SearchTables: whether the index agrees with the articles
// (FTS5's integrity check against the computed content).
bool SearchIndexAgrees(Store& store);

// Every entry of the index (term, article, column, position) as one line, in
// order: two indexes are equal when their entries are.
std::vector<std::string> SearchIndexEntries(Store& store);

}  // namespace kalvoro
