#include "shell/focus_areas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <map>
#include <string>

namespace kalvoro {
namespace {

// A window of four areas: a field, a panel (its list, first in Tab order,
// takes the focus) with a field inside it, and a hidden field.
class FocusAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    page_ = new QLineEdit(&window_);
    panel_ = new QWidget(&window_);
    auto* panelLayout = new QVBoxLayout(panel_);
    list_ = new QListWidget(panel_);
    inner_ = new QLineEdit(panel_);
    panelLayout->addWidget(list_);
    panelLayout->addWidget(inner_);
    hidden_ = new QLineEdit(&window_);
    outside_ = new QLineEdit(&window_);
    layout->addWidget(page_);
    layout->addWidget(panel_);
    layout->addWidget(hidden_);
    layout->addWidget(outside_);
    areas_.Add([this] { return page_; });
    areas_.Add([this] { return panel_; });
    areas_.Add([this] { return inner_; });
    areas_.Add([this] { return hidden_; });
    window_.show();
    hidden_->hide();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  QWidget window_;
  QLineEdit* page_;
  QWidget* panel_;
  QListWidget* list_;
  QLineEdit* inner_;
  QLineEdit* hidden_;
  QLineEdit* outside_;
  FocusAreas areas_;
};

TEST_F(FocusAreasTest, GoesRoundTheShownAreasBothWays) {
  const std::map<std::string, QWidget*> widgets = {
      {"page", page_}, {"list", list_}, {"inner", inner_}, {"outside", outside_}};
  const struct {
    const char* from;
    int step;
    const char* to;
  } cases[] = {
      {"page", 1, "list"},
      {"list", 1, "inner"},
      // The hidden area is passed over, and the round begins again.
      {"inner", 1, "page"},
      {"page", -1, "inner"},
      {"inner", -1, "list"},
      // From outside every area: the first, or the last shown.
      {"outside", 1, "page"},
      {"outside", -1, "inner"},
  };
  for (const auto& c : cases) {
    widgets.at(c.from)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), widgets.at(c.from));
    areas_.Move(c.step);
    EXPECT_EQ(QApplication::focusWidget(), widgets.at(c.to)) << c.from << " " << c.step;
  }
}

// The field inside the panel is an area of its own, not the panel.
TEST_F(FocusAreasTest, TheInnermostAreaHasTheFocus) {
  inner_->setFocus();
  EXPECT_EQ(areas_.Current(), 2);
  list_->setFocus();
  EXPECT_EQ(areas_.Current(), 1);
  outside_->setFocus();
  EXPECT_EQ(areas_.Current(), -1);
}

}  // namespace
}  // namespace kalvoro
