// The encyclopedia's store: articles and pictures in one SQLite file.
//
// The store keeps no position: every question is answered directly with
// values. Texts are cp1251, as everywhere inside the client; the file holds
// them as UTF-8. An empty text and a missing value are the same to a reader,
// and an empty text is stored as a missing value.
//
// Writes (Upsert, Delete) happen only inside a WriteTransaction: the outermost
// one is a transaction of the file, flushed to disk when committed; one opened
// inside it is a savepoint. A record's rows are never half written.
//
// The connection never leaves the store: every SQL statement, the schema and
// its migrations live in client/store. Derived data plugs in through
// interfaces the store calls; the full-text index is kept by the store in a
// language the search module gives (store/full_text_language.h tells how).
// Other threads read through objects of their own (a Store on a connection of
// its own, store/search_reader.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/flush_failure_reporter.h"

namespace kalvoro {

class Database;
class Statement;

struct Article {
  int64_t id = 0;
  int64_t version = 0;   // the server's edition of this text
  bool redirect = false;  // a title that leads to another article
  std::string title;      // upper-case
  std::string time;       // "YYYY-MM-DD HH:MM" of the last edit
  std::string status;     // short status code of the text
  // 0 article, 1 date, 2 century, 3 year (see PrefixType); none for a record
  // stored without one, which no page kind and no word list shows.
  std::optional<int64_t> prefix_type;
  std::string author;     // stored and compared, never interpreted
  std::string text;       // wiki markup; empty when read without texts

  bool operator==(const Article&) const = default;
};

struct Picture {
  int64_t id = 0;        // picture number, names the files
  std::string folder;    // collection folder
  std::string title;     // caption
  std::string keywords;  // stored, never compared or shown
  std::string time;      // time of the last change
  // Outcome of the file download; none while it was never tried to the end.
  std::optional<bool> loaded;

  bool operator==(const Picture&) const = default;
};

// Whether a read brings the long article texts along.
enum class WithText : bool { kNo, kYes };

// The two orders of the word list.
enum class WordOrder { kByTitle, kByTimeDesc };

// The rows of the word list: main articles (PREFIX_TYPE 0) in one order.
struct WordList {
  std::vector<std::string> titles;  // cp1251
  std::vector<bool> redirects;
};

class Store {
 public:
  // Opens an existing file; throws Error when it or one of its tables is
  // missing.
  Store(const std::string& path, FlushFailureReporter& reporter);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // --- Articles ---
  // Title in any case; a "#s" anchor and what follows it are not part of it.
  // Of several articles with one title, the one with the lowest ID.
  std::optional<Article> FindByTitle(std::string_view title, WithText with_text = WithText::kYes);
  // The same lookup when only the article's ID is wanted (whether the title
  // leads anywhere): answered from the title index alone.
  std::optional<int64_t> IdOfTitle(std::string_view title);
  // Title already upper-case, anchor allowed: whether an article has it.
  bool TitleExists(std::string_view upper_title);
  std::optional<Article> ById(int64_t id, WithText with_text = WithText::kYes);
  bool ArticleExists(int64_t id);
  // Up to `limit` articles with ID >= `first_id`, in ID order.
  std::vector<Article> ArticlesFromId(int64_t first_id, int limit, WithText with_text);
  // Up to `limit` articles at or after (`version`, `id`) in the order of
  // versions, ties by ID.
  std::vector<Article> ArticlesFromVersion(int64_t version, int64_t id, int limit, WithText with_text);
  // Every title in word-list order by title, special pages included.
  std::vector<std::string> AllTitles();
  // The same with the redirect flags.
  WordList ReadAllTitles();
  WordList ReadWordList(WordOrder order);

  // --- Edition and counts ---
  // Newest TIME, "0" when there are no articles.
  std::string LastEditTime();
  // Highest version, 0 when there are no articles.
  int64_t LastVersion();
  // Highest article ID, 0 when there are no articles.
  int64_t LastArticleId();
  // Lowest article ID, 0 when there are no articles.
  int64_t FirstArticleId();
  int CountArticles();               // not redirects
  int CountRecords();                // every article record
  int CountWordList();               // main articles, redirects included
  int CountArticlesFromVersion(int64_t version);
  // How many articles have an ID below `id` (a merge's progress).
  int CountArticlesBelow(int64_t id);
  // How many articles have an ID from `first` up to below `end`.
  int CountArticlesBetween(int64_t first, int64_t end);
  // Ordinary articles: neither redirects nor special pages (PREFIX_TYPE 0).
  int CountOrdinaryArticles();
  // The ordinary article at `index` (0-based) in ID order, without its text.
  std::optional<Article> OrdinaryArticleAt(int64_t index);
  // The highest article ID below `id`; none when no article is below it.
  std::optional<int64_t> ArticleIdBefore(int64_t id);

  // --- Pictures ---
  std::optional<Picture> PictureById(int64_t id);
  // Up to `limit` pictures with ID >= `first_id`, in ID order.
  std::vector<Picture> PicturesFromId(int64_t first_id, int limit);
  // Highest picture ID (only downloaded ones when asked), 0 when none.
  int64_t LastPictureId(bool only_loaded);
  int CountPictures();
  int CountPicturesFrom(int64_t first_id);
  int CountPicturesBelow(int64_t id);
  std::optional<int64_t> PictureIdBefore(int64_t id);

  // --- Writes: only while a WriteTransaction is open ---
  // Stores the article over the one with the same ID or as a new one. Throws
  // Error when the record is refused (an ID or title taken by another
  // record's rows); a record that cannot reach the disk is reported and left
  // out.
  void Upsert(const Article& article);
  void Upsert(const Picture& picture);
  // Stores an article whose ID the store does not hold, without asking
  // again; throws Error like Upsert when the ID is taken.
  void Insert(const Article& article);
  void DeleteArticle(int64_t id);
  void DeletePicture(int64_t id);
  // Whether a transaction is open on the store's connection.
  bool InTransaction() const;

  // --- Filling an empty store ---
  // Drops the indexes in title order, which RestoreIndexes makes once the
  // fill ends: several times cheaper than keeping them up article by article.
  // A fill stopped before its end leaves them missing; opening the store does
  // not make them (it may be opened for reading on any thread). Until they are
  // made the file keeps a rollback journal, unless another connection holds
  // it: readers wait while a commit writes the file.
  void DeferTitleIndexes();
  // Whether the file lacks one of its indexes.
  bool LacksIndexes();
  // Makes the indexes the file lacks, in one transaction, and returns the file
  // to its write-ahead log. False when another program holds the file
  // (nothing made: the lookups answer the same without them, only slower);
  // throws Error for any other failure.
  bool RestoreIndexes();

 private:
  friend class WriteTransaction;
  friend class ReadTransaction;
  friend class SqlAccess;
  friend class StoreTestPeer;

  Statement& Prepared(std::string_view sql);
  std::optional<Article> OneArticle(std::string_view condition, WithText with_text,
                                    const std::function<void(Statement&)>& bind);
  void RequireTransaction() const;
  // The SQL of each index the file lacks.
  std::vector<std::string_view> MissingIndexes();
  // Runs one record's writes; a failure that means the disk is reported,
  // any other is thrown with `failure` before SQLite's words.
  template <typename Exists, typename Write, typename Undo>
  void WriteRecord(std::string_view failure, Exists exists, Write write, Undo undo_first_row);
  template <typename Exists>
  void WriteArticle(const Article& article, Exists exists);

  std::unique_ptr<Database> database_;
  FlushFailureReporter& reporter_;
  struct Statements;
  std::unique_ptr<Statements> statements_;
};

// A transaction of the store: the outermost one is flushed to disk on
// Commit, one opened inside another is a savepoint of it. Not committed when
// it ends (an exception, an early return): rolled back. A connection of its
// own (a build beside the program's store) writes in one just the same.
class WriteTransaction {
 public:
  explicit WriteTransaction(Store& store);
  explicit WriteTransaction(Database& database);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  // Throws Error (the message for the user when the disk failed) when the
  // records could not be flushed; the transaction is then rolled back.
  void Commit();

 private:
  Database& database_;
  bool outermost_;
  bool open_ = true;
};

// One read transaction over many lookups (a page build, a search query): they
// see the file as it was when the first of them began. Inside an open
// transaction it does nothing. However the scope is left (an exception, an
// interrupt from another thread), the connection is left without a
// transaction, ready for the next. Throws Error when it cannot begin.
class ReadTransaction {
 public:
  explicit ReadTransaction(Store& store);
  explicit ReadTransaction(Database& database);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Database* database_ = nullptr;
};

}  // namespace kalvoro
