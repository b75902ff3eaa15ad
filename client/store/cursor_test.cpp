/*
 * Exercises the cursors that a ProgramFolder hands out: walking, index choice, key search,
 * filters, editing, bookmarks and refresh. A test builds its own folder from literal records,
 * takes a reference to one of its cursors, moves or changes it, and reads the outcome back through
 * Fields. Position, index, filter and a pending edit all live in the cursor, so the steps inside a
 * test depend on the ones before them. Titles are CP1251 bytes, written through the _cp literal
 * and Cp, and expected values have to be in that encoding too.
 */
#include "store/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "text/error.h"
#include "store/store_test_util.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace testing;

// Stands the working cursor on the article with the title in any case.
bool FindArticle(ProgramFolder& data, std::string_view title) { return data.tblMain().Locate("TITLE", UpperCase(title)); }

std::string Title(Cursor& cursor) { return cursor.Fields(kArticleTitle).AsString(); }
int64_t Id(Cursor& cursor) { return cursor.Fields(kArticleId).AsInteger(); }

// 300 articles whose key order differs from their title order, more than one
// read batch in every direction.
std::vector<Record> ManyArticles() {
  std::vector<Record> records;
  for (int i = 0; i < 300; ++i) {
    char title[32];
    // The number is padded to three digits so that byte order and number order agree: "099" sorts
    // before "100", while "99" would sort after it.
    snprintf(title, sizeof title, "%s %03d", Cp("СТАТЬЯ"_cp).c_str(), i);
    char time[32];
    // The day stays within 1 to 28 and the hour within 0 to 23, so every time is valid. For i =
    // 150 this gives "2020-01-11 06:00".
    snprintf(time, sizeof time, "2020-01-%02d %02d:00", 1 + i % 28, i % 24);
    // 7919 shares no factor with 1000, so the 300 IDs are distinct, as a key must be. They jump
    // about: i = 0, 1, 2 give 1, 920, 839.
    records.push_back(ArticleRecord((i * 7919) % 1000 + 1, title, time));
  }
  return records;
}

class CursorTest : public ::testing::Test {
 protected:
  // Belongs to the fixture and therefore outlives the ProgramFolder that a test body creates with
  // it.
  RecordingReporter reporter_;
};

TEST_F(CursorTest, WalksTheWholeViewBothWaysInOrder) {
  const auto records = ManyArticles();
  ProgramFolder data(MakeProgramFolder(records), reporter_);
  Cursor& main = data.tblMain();
  std::vector<std::string> expected;
  for (const auto& r : records) expected.push_back(r[kArticleTitle]);
  // A plain byte sort is enough for the expected order, because these titles differ only in their
  // digits.
  std::sort(expected.begin(), expected.end());

  std::vector<std::string> forward;
  // Eof turns true only when Next finds nothing further, so the last record is still visited.
  // RecNo counts from 1 and equals the number of records seen so far.
  for (main.First(); !main.Eof(); main.Next()) {
    forward.push_back(Title(main));
    ASSERT_EQ(main.RecNo(), static_cast<int>(forward.size()));
  }
  EXPECT_EQ(forward, expected);

  std::vector<std::string> backward;
  // The mirror of the forward walk: Bof turns true only when Prior fails on the first record,
  // which is therefore collected as well.
  for (main.Last(); !main.Bof(); main.Prior()) backward.push_back(Title(main));
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, expected);
  EXPECT_EQ(main.RecordCount(), 300);

  // A jump into the middle must also know its place in the order: the element at index 150 is
  // record number 151, and Prior from there reaches index 149.
  ASSERT_TRUE(main.Locate("TITLE", expected[150]));
  EXPECT_EQ(main.RecNo(), 151);
  main.Prior();
  EXPECT_EQ(Title(main), expected[149]);
}

TEST_F(CursorTest, RunningOffAnEndKeepsTheLastRecord) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp), ArticleRecord(2, "Б"_cp), ArticleRecord(3, "В"_cp)}), reporter_);
  Cursor& main = data.tblMain();
  main.First();
  EXPECT_TRUE(main.Bof());
  main.Next();
  main.Next();
  // Standing on the last record by way of Next is not yet Eof; one more Next is needed. First and
  // Last differ, as they set Bof and Eof at once.
  EXPECT_FALSE(main.Eof());
  main.Next();
  EXPECT_TRUE(main.Eof());
  EXPECT_EQ(Id(main), 3);
  // The failed Next left the cursor on record 3 itself, not on a place behind it, so Prior goes to
  // 2 and clears Eof.
  main.Prior();
  EXPECT_FALSE(main.Eof());
  EXPECT_EQ(Id(main), 2);
  main.Last();
  EXPECT_TRUE(main.Eof());
  main.Prior();
  EXPECT_EQ(Id(main), 2);
  main.First();
  main.Prior();
  EXPECT_TRUE(main.Bof());
  EXPECT_EQ(Id(main), 1);
}

TEST_F(CursorTest, IndexSelectionKeepsTheRecordAndCanBeRestored) {
  // IDs, titles and times are chosen so that each index gives another order: by title 5, 2, 9, by
  // ID 2, 5, 9, by falling time 5, 9, 2.
  ProgramFolder data(MakeProgramFolder({ArticleRecord(5, "А"_cp, "2020-01-03 00:00"), ArticleRecord(2, "Б"_cp, "2020-01-01 00:00"),
                                ArticleRecord(9, "В"_cp, "2020-01-02 00:00")}),
             reporter_);
  Cursor& main = data.tblMain();
  ASSERT_TRUE(FindArticle(data, "Б"_cp));
  // Taken before any index is chosen, so it holds the selection a cursor starts with, which the
  // check after SetIndex shows to be the title index.
  const Cursor::IndexSelection saved = main.GetIndex();
  main.SetIndexFieldNames("ID");
  EXPECT_EQ(Id(main), 2);
  // A selection by field names leaves the index name empty.
  EXPECT_EQ(main.GetIndex(), (Cursor::IndexSelection{"", "ID"}));
  std::vector<int64_t> ids;
  for (main.First(); !main.Eof(); main.Next()) ids.push_back(Id(main));
  EXPECT_EQ(ids, (std::vector<int64_t>{2, 5, 9}));

  main.SetIndexName(kIndexTimeDesc);
  ids.clear();
  for (main.First(); !main.Eof(); main.Next()) ids.push_back(Id(main));
  EXPECT_EQ(ids, (std::vector<int64_t>{5, 9, 2}));

  main.SetIndex(saved);
  EXPECT_EQ(main.GetIndex().index_name, kIndexTitle);
  // An unknown index name and a field that offers no order are both refused with an exception
  // instead of falling back to another order.
  EXPECT_THROW(main.SetIndexName("iNothing"), Error);
  EXPECT_THROW(main.SetIndexFieldNames("TEXT"), Error);
}

// FindKey wants an exact match and leaves the cursor alone on failure; FindNearest stands on the
// first record at or after the key in the order of the current index, or at the end.
TEST_F(CursorTest, FindKeyAndFindNearestFollowTheCurrentIndex) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(10, "ВОЛК"_cp, "2020-01-03 00:00"), ArticleRecord(20, "ЁЖ"_cp, "2020-01-01 00:00"),
                                ArticleRecord(30, "ЖУК"_cp, "2020-01-02 00:00")}),
             reporter_);
  Cursor& main = data.tblMain();
  struct Case {
    std::string index;
    std::string key;
    bool exact;
    int64_t id;  // record found, or where FindNearest stands; 0: at the end
  };
  // "ЁЖ" must sort between "ВОЛК" and "ЖУК", although the CP1251 byte of "Ё" is lower than that of
  // "А"; by bytes "Д" and "Е" would lead to 30. An empty index name means order by ID. In the
  // falling time order "after" means earlier, so noon on 2 January leads to midnight of that day,
  // record 30.
  const Case cases[] = {
      {kIndexTitle, Cp("ЁЖ"_cp), true, 20},  {kIndexTitle, Cp("Д"_cp), false, 20},
      {kIndexTitle, Cp("Е"_cp), false, 20},  {kIndexTitle, Cp("Я"_cp), false, 0},
      {"", "20", true, 20},                  {"", "21", false, 30},
      {kIndexTimeDesc, "2020-01-02 00:00", true, 30},
      {kIndexTimeDesc, "2020-01-02 12:00", false, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index + " " + c.key);
    main.SetIndexName(c.index);
    main.First();
    // Remembered because a failed FindKey must not move the cursor.
    const int64_t before = Id(main);
    EXPECT_EQ(main.FindKey(c.key), c.exact);
    EXPECT_EQ(Id(main), c.exact ? c.id : before);
    main.FindNearest(c.key);
    if (c.id == 0) {
      EXPECT_TRUE(main.Eof());
    } else {
      EXPECT_EQ(Id(main), c.id);
    }
  }
}

TEST_F(CursorTest, RecordFoundByKeyServesItsFieldsAndItsPlaceInTheOrder) {
  ProgramFolder data(MakeProgramFolder(ManyArticles()), reporter_);
  Cursor& main = data.tblMain();
  const std::string title = Cp("СТАТЬЯ 150"_cp);
  const Record expected = ManyArticles()[150];
  // Both passes set the same filter text, but it takes effect only in the second, through
  // SetFiltered. The records around number 150 match it, so the neighbours must be the same either
  // way.
  for (const bool filtered : {false, true}) {
    SCOPED_TRACE(filtered);
    main.SetFilter("STATUS = 1");
    main.SetFiltered(filtered);
    main.SetIndexName(kIndexTitle);
    ASSERT_TRUE(main.FindKey(title));
    for (int field = 0; field < main.FieldCount(); ++field)
      EXPECT_EQ(main.Fields(field).AsString(), expected[field]) << field;
    main.Next();
    EXPECT_EQ(Title(main), Cp("СТАТЬЯ 151"_cp));
    ASSERT_TRUE(main.FindKey(title));
    main.Prior();
    EXPECT_EQ(Title(main), Cp("СТАТЬЯ 149"_cp));
    ASSERT_TRUE(main.FindKey(title));
    // Writes the status back as "1", so the record stays inside the filter. The text and time were
    // not assigned and must still be served after Post.
    main.Edit();
    main.Fields(kArticleStatus).SetAsString("1");
    main.Post();
    EXPECT_EQ(main.Fields(kArticleText).AsString(), expected[kArticleText]);
    EXPECT_EQ(main.Fields(kArticleTime).AsString(), expected[kArticleTime]);
  }
  // The key still exists, but the filter now hides its record, so FindKey must not find it.
  main.SetFilter("STATUS = 2");
  main.SetFiltered(true);
  EXPECT_FALSE(main.FindKey(title));
}

TEST_F(CursorTest, LocateFindsExactValuesOfAnyField) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp), ArticleRecord(2, "Б"_cp)}), reporter_);
  Cursor& main = data.tblMain();
  main.First();
  // Field names match in any case, values do not: "TEXT 1" misses the stored "text 1", and the
  // cursor then stays on record 2.
  EXPECT_TRUE(main.Locate("text", "text 2"));
  EXPECT_EQ(Id(main), 2);
  EXPECT_FALSE(main.Locate("TEXT", "TEXT 1"));
  EXPECT_EQ(Id(main), 2);
  EXPECT_TRUE(main.Locate("ID", "1"));
  EXPECT_EQ(Title(main), Cp("А"_cp));
  // An unknown field is an error, not a search without a result.
  EXPECT_THROW(main.Locate("NOPE", "1"), Error);
}

TEST_F(CursorTest, InsertedRecordTakesItsPlaceInTheOrder) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp), ArticleRecord(3, "В"_cp)}), reporter_);
  Cursor& main = data.tblMain();
  main.Insert();
  main.Fields(kArticleId).SetAsString("2");
  main.FieldByName("title").SetAsString("Б"_cp);
  main.Fields(kArticleText).SetAsString("тело"_cp);
  main.Post();
  // After Post the cursor stands on the new record at its sorted place, so Next leads to "В" and
  // not to the end.
  EXPECT_EQ(Id(main), 2);
  main.Next();
  EXPECT_EQ(Title(main), Cp("В"_cp));

  // Moving posts the pending record.
  main.Insert();
  main.Fields(kArticleId).SetAsInteger(4);
  main.Fields(kArticleTitle).SetAsString("Г"_cp);
  main.First();
  EXPECT_EQ(main.GetState(), Cursor::State::kBrowse);
  EXPECT_EQ(main.RecordCount(), 4);
  ASSERT_TRUE(FindArticle(data, "б"_cp));
  EXPECT_EQ(main.Fields(kArticleText).AsString(), Cp("тело"_cp));
  // The version of this record was never assigned and reads as "0"; the author reads as an empty
  // string and is null.
  EXPECT_EQ(main.Fields(kArticleVer).AsString(), "0");
  EXPECT_EQ(main.Fields(kArticleAuthor).AsString(), "");
  EXPECT_TRUE(main.Fields(kArticleAuthor).IsNull());
}

TEST_F(CursorTest, DeleteStandsOnTheFollowingRecord) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp), ArticleRecord(2, "Б"_cp), ArticleRecord(3, "В"_cp)}), reporter_);
  Cursor& main = data.tblMain();
  ASSERT_TRUE(FindArticle(data, "Б"_cp));
  // With a record behind it, Delete moves forward and Eof stays false. Deleting the last one in
  // order falls back to the record before and sets Eof; deleting the only one leaves Bof and Eof
  // both true.
  main.Delete();
  EXPECT_EQ(Id(main), 3);
  EXPECT_FALSE(main.Eof());
  main.Delete();
  EXPECT_TRUE(main.Eof());
  EXPECT_EQ(Id(main), 1);
  main.Delete();
  EXPECT_TRUE(main.Eof());
  EXPECT_TRUE(main.Bof());
  EXPECT_TRUE(main.IsEmpty());
  EXPECT_THROW(main.Delete(), Error);
  EXPECT_FALSE(FindArticle(data, "А"_cp));
}

TEST_F(CursorTest, EditMovesTheRecordAndKeepsItsText) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp), ArticleRecord(2, "Б"_cp)}), reporter_);
  Cursor& main = data.tblMain();
  ASSERT_TRUE(FindArticle(data, "А"_cp));
  main.Edit();
  // The new title moves the record behind "Б" and the new ID changes its key. The cursor follows
  // it, so the next step already runs off the end.
  main.Fields(kArticleTitle).SetAsString("Я"_cp);
  main.Fields(kArticleId).SetAsString("7");
  main.Post();
  EXPECT_EQ(Id(main), 7);
  main.Next();
  EXPECT_TRUE(main.Eof());
  main.First();
  EXPECT_EQ(Title(main), Cp("Б"_cp));
  ASSERT_TRUE(FindArticle(data, "я"_cp));
  EXPECT_EQ(main.Fields(kArticleText).AsString(), "text 1");
  main.Edit();
  main.Fields(kArticleTitle).SetAsString("Ю"_cp);
  // Cancel drops the assigned "Ю" and the stored title shows again.
  main.Cancel();
  EXPECT_EQ(Title(main), Cp("Я"_cp));
}

TEST_F(CursorTest, FieldValuesConvertByType) {
  const std::vector<Record> pictures = {{"1", "abc", "x", "", "2001-01-01 00:00", "True"}};
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp)}, pictures), reporter_);
  Cursor& pictures_cursor = data.tblPictures();
  pictures_cursor.First();
  EXPECT_TRUE(pictures_cursor.FieldByName("LOADED").AsBoolean());
  EXPECT_EQ(pictures_cursor.Fields(kPictureLoaded).AsString(), "True");
  EXPECT_EQ(pictures_cursor.FieldName(kPictureKeywords), "KEYWORDS");
  EXPECT_EQ(pictures_cursor.FieldIndex("folder"), kPictureFolder);
  EXPECT_THROW(pictures_cursor.Fields(kPictureTitle).SetAsString("y"), Error);  // not editing
  pictures_cursor.Edit();
  pictures_cursor.FieldByName("LOADED").SetAsBoolean(false);
  // A value that does not fit the field type is refused at the assignment, trailing letters after
  // a number included. The edit survives this, and the Post below still stores the other changes.
  EXPECT_THROW(pictures_cursor.Fields(kPictureLoaded).SetAsString("maybe"), Error);
  EXPECT_THROW(pictures_cursor.Fields(kPictureId).SetAsString("12abc"), Error);
  // An empty string assigned to this field is stored as null.
  pictures_cursor.Fields(kPictureKeywords).SetAsString("");
  pictures_cursor.Post();
  EXPECT_FALSE(pictures_cursor.Fields(kPictureLoaded).AsBoolean());
  EXPECT_TRUE(pictures_cursor.Fields(kPictureKeywords).IsNull());

  Cursor& main = data.tblMain();
  main.First();
  main.Edit();
  // Leading blanks are skipped and "$" marks a hexadecimal number: 1F is 1 * 16 + 15 = 31.
  main.Fields(kArticleVer).SetAsString(" $1F");
  main.Post();
  EXPECT_EQ(main.Fields(kArticleVer).AsInteger(), 31);

  // The word list cursor is for reading only and refuses both ways of starting a change.
  EXPECT_THROW(data.tblSlovnik().Edit(), Error);
  EXPECT_THROW(data.tblSlovnik().Insert(), Error);
}

TEST_F(CursorTest, EveryByteValueSurvivesStorage) {
  std::string all_bytes;
  // The counter is an int, since a char could not reach 256 to end the loop. The bytes are not
  // valid UTF-8 and include 0x98, which CP1251 leaves unassigned, so a lossy conversion on the way
  // to storage would show here.
  for (int b = 1; b < 256; ++b) all_bytes += static_cast<char>(b);
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp)}), reporter_);
  Cursor& main = data.tblMain();
  main.First();
  main.Edit();
  main.Fields(kArticleText).SetAsString(all_bytes);
  main.Fields(kArticleAuthor).SetAsString(all_bytes);
  main.Post();
  main.Refresh();
  EXPECT_EQ(main.Fields(kArticleText).AsString(), all_bytes);
  EXPECT_EQ(main.Fields(kArticleAuthor).AsString(), all_bytes);
}

TEST_F(CursorTest, DuplicateKeyIsRefused) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp)}), reporter_);
  Cursor& main = data.tblMain();
  main.Insert();
  main.Fields(kArticleId).SetAsInteger(1);
  EXPECT_THROW(main.Post(), Error);
  // A refused Post discards the pending record and returns to browsing, so the next Insert starts
  // afresh.
  EXPECT_EQ(main.GetState(), Cursor::State::kBrowse);
  main.Insert();
  EXPECT_THROW(main.Post(), Error);  // no ID
  EXPECT_EQ(main.RecordCount(), 1);
  // The refusal reaches the caller as an exception only; nothing goes to the reporter as well.
  EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(CursorTest, BookmarksReturnToTheRecord) {
  const auto records = ManyArticles();
  ProgramFolder data(MakeProgramFolder(records), reporter_);
  Cursor& main = data.tblMain();
  main.First();
  // A hundred steps from the first record lead to number 101, titled with 100, well away from the
  // end that Last jumps to.
  for (int i = 0; i < 100; ++i) main.Next();
  const std::string title = Title(main);
  const Cursor::Bookmark mark = main.GetBookmark();
  main.Last();
  ASSERT_TRUE(main.GotoBookmark(mark));
  EXPECT_EQ(Title(main), title);
  main.Next();
  EXPECT_GT(Title(main), title);
  ASSERT_TRUE(main.GotoBookmark(mark));
  main.Delete();
  // The bookmark of a deleted record and an empty bookmark both give false instead of an
  // exception.
  EXPECT_FALSE(main.GotoBookmark(mark));
  EXPECT_FALSE(main.GotoBookmark(std::nullopt));
}

TEST_F(CursorTest, ViewSeesChangesAfterRefresh) {
  ProgramFolder data(MakeProgramFolder({ArticleRecord(1, "А"_cp), ArticleRecord(3, "В"_cp)}), reporter_);
  Cursor& words = data.tblSlovnik();
  words.First();
  Cursor& main = data.tblMain();
  main.Insert();
  main.Fields(kArticleId).SetAsInteger(2);
  main.Fields(kArticleTitle).SetAsString("Б"_cp);
  main.Fields(kArticlePrefixType).SetAsInteger(0);
  main.Post();
  // The insertion went through another cursor on the same articles; after Refresh the word list
  // counts it and still stands on "А".
  words.Refresh();
  EXPECT_EQ(words.RecordCount(), 3);
  EXPECT_EQ(Title(words), Cp("А"_cp));
  EXPECT_EQ(words.Fields(kArticleStatus).AsString(), "1");  // a field read when asked for
  EXPECT_EQ(words.Fields(kArticleText).AsString(), "text 1");
  words.Next();
  EXPECT_EQ(Title(words), Cp("Б"_cp));
  // The status of the new record was never assigned, so it is null here, unlike the "1" of the
  // first record.
  EXPECT_TRUE(words.Fields(kArticleStatus).IsNull());
}

TEST_F(CursorTest, FilterTextsAreCheckedWhenSwitchedOn) {
  ProgramFolder data(MakeProgramFolder(), reporter_);
  Cursor& pictures = data.tblPictures();
  // In turn: no comparison, an unknown field, no value, and letters for a numeric field. SetFilter
  // accepts each text; SetFiltered throws and the filter stays off.
  for (const char* bad : {"LOADED", "NOPE = 1", "LOADED = ", "ID = abc"}) {
    pictures.SetFilter(bad);
    EXPECT_THROW(pictures.SetFiltered(true), Error) << bad;
    EXPECT_FALSE(pictures.Filtered());
  }
  pictures.SetFilter("loaded = true and FOLDER = \"abc\"");
  pictures.SetFiltered(true);
  EXPECT_TRUE(pictures.Filtered());
}

}  // namespace
}  // namespace kalvoro
