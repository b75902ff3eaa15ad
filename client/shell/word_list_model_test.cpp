#include "shell/word_list_model.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "text/cp1251_literal.h"
#include "shell/shell_test_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;

class QuietReporter : public FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string&) override {}
};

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
  QuietReporter reporter;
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

}  // namespace
}  // namespace kalvoro
