#include "shell/word_list_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "shell/shell_test_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;

std::string Cp(std::string_view text) { return std::string(text); }

// Typed letters find the first row, in the list's order, whose title begins
// with them: letter case ignored, Ё and Е apart, in either order.
TEST(WordListModelTest, TypedLettersFindTheFirstRowThatBeginsWithThem) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  // Newest first: ЕЛЬ, ЁЖ, ЕЖ, then the others.
  MakeProgramFolder(folder, {{Cp("1812 ГОД"_cp), "", "0", "0", "2001-01-01 00:00"},
                             {Cp("ЕЖ"_cp), "", "0", "0", "2003-01-01 00:00"},
                             {Cp("ЁЖ"_cp), "", "0", "0", "2004-01-01 00:00"},
                             {Cp("ЕЖЕВИКА"_cp), "", "0", "0", "2001-01-01 00:00"},
                             {Cp("ЁЛКА"_cp), "", "0", "0", "2001-01-01 00:00"},
                             {Cp("ЕЛЬ"_cp), "", "0", "0", "2005-01-01 00:00"},
                             {Cp("ЖУК"_cp), "", "0", "0", "2001-01-01 00:00"},
                             {"ABC", "", "0", "0", "2001-01-01 00:00"}});
  testing::RecordingReporter reporter;
  ProgramFolder data(folder, reporter);
  WordListModel model(data, [](bool) { return QColor(); }, nullptr);
  struct Case {
    std::string typed;
    std::string byTitle;  // the row found in title order, "" for none
    std::string byTime;   // and newest first
  };
  const Case cases[] = {
      {"", Cp("1812 ГОД"_cp), Cp("ЕЛЬ"_cp)},
      {Cp("е"_cp), Cp("ЕЖ"_cp), Cp("ЕЛЬ"_cp)},
      {Cp("ё"_cp), Cp("ЁЖ"_cp), Cp("ЁЖ"_cp)},
      {Cp("Ёл"_cp), Cp("ЁЛКА"_cp), Cp("ЁЛКА"_cp)},
      {Cp("ел"_cp), Cp("ЕЛЬ"_cp), Cp("ЕЛЬ"_cp)},
      {Cp("ежев"_cp), Cp("ЕЖЕВИКА"_cp), Cp("ЕЖЕВИКА"_cp)},
      {Cp("еж"_cp), Cp("ЕЖ"_cp), Cp("ЕЖ"_cp)},
      {"18", Cp("1812 ГОД"_cp), Cp("1812 ГОД"_cp)},
      {"ab", "ABC", "ABC"},
      {Cp("жуки"_cp), "", ""},
      {Cp("я"_cp), "", ""},
      {"abcd", "", ""},
  };
  for (const WordListModel::Order order : {WordListModel::kByTitle, WordListModel::kByTimeDesc}) {
    model.SetOrder(order);
    for (const Case& c : cases) {
      const int row = model.FindPrefix(c.typed);
      EXPECT_EQ(row < 0 ? "" : model.Title(row), order == WordListModel::kByTitle ? c.byTitle : c.byTime)
          << c.typed << " in order " << order;
    }
  }
}

std::vector<std::pair<std::string, bool>> Rows(const WordListModel& model) {
  std::vector<std::pair<std::string, bool>> rows;
  for (int row = 0; row < model.rowCount(); ++row) rows.emplace_back(model.Title(row), model.IsRedirect(row));
  return rows;
}

// The rows read on a thread of their own are those of a read on the window's
// thread; a read asked for meanwhile (another order) wins over them.
TEST(WordListModelTest, RowsReadInTheBackgroundAreTheRowsReadAtOnce) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  MakeProgramFolder(folder, {{Cp("БЕТА"_cp), "", "0", "0", "2003-01-01 00:00"},
                             {Cp("АЛЬФА"_cp), "", "1", "0", "2001-01-01 00:00"},
                             {Cp("ГАММА"_cp), "", "0", "0", "2002-01-01 00:00"}});
  testing::RecordingReporter reporter;
  ProgramFolder data(folder, reporter);
  const auto colour = [](bool) { return QColor(); };
  WordListModel atOnce(data, colour, nullptr);
  atOnce.Reload();
  ASSERT_EQ(atOnce.rowCount(), 3);

  WordListModel background(data, colour, nullptr);
  QSignalSpy ended(&background, &WordListModel::BackgroundReadEnded);
  background.ReadInBackground();
  ASSERT_TRUE(ended.wait(10000));
  EXPECT_EQ(background.rowCount(), 0);  // taken in when asked
  background.TakeBackgroundRead();
  EXPECT_EQ(Rows(background), Rows(atOnce));

  background.ReadInBackground();
  background.SetOrder(WordListModel::kByTimeDesc);
  background.TakeBackgroundRead();  // nothing left to take
  atOnce.SetOrder(WordListModel::kByTimeDesc);
  EXPECT_EQ(Rows(background), Rows(atOnce));
  EXPECT_EQ(background.Title(0), Cp("БЕТА"_cp));
}

}  // namespace
}  // namespace kalvoro
