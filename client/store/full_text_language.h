// How the full-text index plugs into the store.
//
// The store owns the index as it owns every table: its schema and layout
// migrations (store/search_tables.h), the triggers that make every write of
// the store's articles and pictures update it in the same statement, its
// builds, and every query of it (store/search_reader.h). What the index means
// comes from a FullTextLanguage that the search module gives (search/
// language.h): the words of a text and their stems, the text a reader sees
// of an article's markup, the pictures the markup shows, and how a query's
// hits rank (HitRanker). The store calls the language from inside SQLite:
// the FTS5 tokenizer and the SQL functions of its triggers and views are
// adapters of these interfaces, so the index can never disagree with the
// articles, whichever code writes them, and no code outside the store writes
// SQL or knows how a column is encoded.
//
// Texts given to the language are UTF-8, the index's own encoding; the
// language reads only their words. Its functions throw Error (or bad_alloc)
// on failure, which fails the SQL statement that called them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvoro {

// How a text is read into words.
enum class WordReading {
  kIndexed,  // a text being indexed: each word's stem
  kQuery,    // a query: each word's stem, then other stems of its forms in the same place
  kPlaces,   // where the words stand, for snippets: the words need not be stemmed
};

// Takes the words of a text in order; false stops the reading.
class WordSink {
 public:
  // `stem` of the word at bytes [begin, end) of the text; `same_place` for
  // another stem of the word taken just before.
  virtual bool Take(std::string_view stem, bool same_place, size_t begin, size_t end) = 0;

 protected:
  ~WordSink() = default;
};

// Reads texts into words; each index table of a connection has one of its own.
class WordReader {
 public:
  virtual ~WordReader() = default;
  virtual void Read(std::string_view text, WordReading reading, WordSink& sink) = 0;
};

// Captions (UTF-8) by picture number.
using PictureCaptions = std::map<int64_t, std::string>;

class FullTextLanguage {
 public:
  virtual ~FullTextLanguage() = default;
  virtual std::unique_ptr<WordReader> NewWordReader() const = 0;
  // The text a reader sees of the markup, with the captions of the pictures
  // it shows that are downloaded.
  virtual std::string PageText(std::string_view markup, const PictureCaptions& captions) const = 0;
  // The numbers of the pictures the markup shows, ascending, each once.
  virtual std::vector<int64_t> PictureMarks(std::string_view markup) const = 0;
};

// One place of a query's phrase in a hit, in words from the column's start.
struct PhraseInstance {
  int phrase = 0;
  int column = 0;  // kTitleColumn or kTextColumn
  int offset = 0;
};

inline constexpr int kTitleColumn = 0;
inline constexpr int kTextColumn = 1;

// A full-text query while its hits are read: figures of the query and of
// the current hit, as the index keeps them. Throws Error when the index
// fails (an interrupted query).
class FullTextMatch {
 public:
  virtual int64_t IndexedArticles() = 0;
  virtual int64_t IndexedWords() = 0;  // of every indexed article, title and text
  virtual int PhraseCount() = 0;
  virtual int PhraseWords(int phrase) = 0;
  virtual int64_t PhraseHits(int phrase) = 0;

  virtual int64_t HitId() = 0;
  virtual int InstanceCount() = 0;
  virtual PhraseInstance Instance(int index) = 0;
  virtual int64_t HitWords() = 0;  // the hit's length, title and text together

 protected:
  ~FullTextMatch() = default;
};

// Takes each hit of a query in turn (in ID order).
class HitRanker {
 public:
  virtual void Take(FullTextMatch& match) = 0;

 protected:
  ~HitRanker() = default;
};

}  // namespace kalvoro
