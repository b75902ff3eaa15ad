// The store keeps a full-text index in whatever language it is given: the
// plain one here takes the words between spaces as they are, an article's
// page as its markup followed by the captions of the pictures it shows, and
// a word "pN" as showing picture N.
#include "store/search_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>

#include "store/search_reader.h"
#include "store/store.h"
#include "testing/test_encyclopedia.h"

namespace kalvoro {
namespace {

// Hands take each non-empty run between spaces with its offsets in the text, end exclusive, and
// stops early when take returns false. Repeated spaces yield nothing: "a  b" gives a at 0 to 1 and
// b at 3 to 4.
template <typename Take>
void ForEachSpaced(std::string_view text, Take take) {
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find(' ', begin), text.size());
    if (end > begin && !take(text.substr(begin, end - begin), begin, end)) return;
    begin = end + 1;
  }
}

class SpacedWords : public WordReader {
 public:
  void Read(std::string_view text, WordReading, WordSink& sink) override {
    ForEachSpaced(text, [&](std::string_view word, size_t begin, size_t end) {
      return sink.Take(word, false, begin, end);
    });
  }
};

class PlainLanguage : public FullTextLanguage {
 public:
  std::unique_ptr<WordReader> NewWordReader() const override { return std::make_unique<SpacedWords>(); }
  std::string PageText(std::string_view markup, const PictureCaptions& captions) const override {
    std::string text(markup);
    for (const auto& [number, caption] : captions) text += " " + caption;
    return text;
  }
  std::vector<int64_t> PictureMarks(std::string_view markup) const override {
    std::vector<int64_t> numbers;
    ForEachSpaced(markup, [&](std::string_view word, size_t, size_t) {
      int64_t number = 0;
      // The number has to end where the word ends, so p7 marks picture 7 while p7x marks none.
      if (word.size() > 1 && word[0] == 'p' &&
          std::from_chars(word.data() + 1, word.data() + word.size(), number).ptr == word.data() + word.size())
        numbers.push_back(number);
      return true;
    });
    // unique only drops equal neighbours, so the sort must come first: p7 p2 p7 gives 2 and 7.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
  }
};

// Keeps the ids in the order the reader delivers them, so the lists the tests expect check that
// order too.
class HitIds : public HitRanker {
 public:
  void Take(FullTextMatch& match) override { ids.push_back(match.HitId()); }
  std::vector<int64_t> ids;
};

class SearchTablesTest : public ::testing::Test {
 protected:
  void Put(int64_t id, std::string_view title, std::string_view text, bool redirect = false) {
    encyclopedia_.Put(testing::PlainArticle(id, title, text, redirect));
  }
  void PutPicture(int64_t id, std::string_view caption) { encyclopedia_.Put(testing::PlainPicture(id, caption)); }
  std::vector<int64_t> Found(std::string_view query) {
    ReadTransaction transaction(reader_.Articles());
    HitIds hits;
    reader_.ReadHits(query, hits);
    return hits.ids;
  }

  // Members are built from top to bottom: the tables and the reader take the store, the path and
  // the language, so those must stay declared above them.
  testing::TestEncyclopedia encyclopedia_;
  const std::string path_ = encyclopedia_.DatabasePath();
  Store& store_ = encyclopedia_.Data().GetStore();
  PlainLanguage language_;
  SearchTables tables_{store_, language_};
  SearchReader reader_{path_, language_};
};

TEST_F(SearchTablesTest, FollowsTheStoresWritesInTheLanguageGiven) {
  EXPECT_TRUE(tables_.IsComplete());
  EXPECT_EQ(reader_.State(), SearchReader::IndexState::kComplete);
  PutPicture(7, "spire");
  Put(1, "A", "bell tower");
  Put(2, "B", "church p7");
  Put(3, "C", "bell", true);  // a redirect is not indexed
  EXPECT_EQ(Found("bell"), std::vector<int64_t>({1}));
  EXPECT_EQ(Found("spire"), std::vector<int64_t>({2}));
  // Storing article 1 again must also take its old words out of the index.
  Put(1, "A", "clock tower");
  // Only the picture is stored here, yet article 2, which shows it, must be found by the new
  // caption.
  PutPicture(7, "dome");
  EXPECT_EQ(Found("bell"), std::vector<int64_t>{});
  EXPECT_EQ(Found("dome"), std::vector<int64_t>({2}));
  EXPECT_EQ(reader_.TextsOf({2})[0].body, "church p7 dome");
  EXPECT_TRUE(SearchIndexAgrees(store_));
}

TEST_F(SearchTablesTest, ABuildOnAConnectionOfItsOwnResumesWhereItStopped) {
  // The index is emptied first, so the five articles are left for the build below.
  tables_.Clear();
  for (int id = 1; id <= 5; ++id) Put(id, "T" + std::to_string(id), "word");
  EXPECT_EQ(reader_.State(), SearchReader::IndexState::kBuilding);
  struct StopAfterOne : BuildProgress {
    // True on the first call and false from the second on, which ends a build with batches of two
    // after articles 1 and 2.
    bool Continue(int64_t, int64_t) override { return batches_++ < 1; }
    int batches_ = 0;
  } one;
  SearchTablesBuild build(path_, language_);
  EXPECT_EQ(build.Build(one, 2), BuildOutcome::kStopped);
  EXPECT_EQ(Found("word"), std::vector<int64_t>({1, 2}));
  struct ToEnd : BuildProgress {
    bool Continue(int64_t, int64_t) override { return true; }
  } to_end;
  // The same build object goes on after article 2. Each id must come up once, so the batch already
  // indexed may not be added again.
  EXPECT_EQ(build.Build(to_end, 2), BuildOutcome::kComplete);
  EXPECT_TRUE(tables_.IsComplete());
  EXPECT_EQ(Found("word"), std::vector<int64_t>({1, 2, 3, 4, 5}));
  EXPECT_TRUE(SearchIndexAgrees(store_));
}

}  // namespace
}  // namespace kalvoro
