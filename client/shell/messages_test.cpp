// Every message box of the program: the application's title, its buttons in
// Russian, the answer handed back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "text/cp1251_literal.h"
#include "shell/messages.h"
#include "shell/path_text.h"
#include "shell/qt_text.h"

namespace kalvoro {
namespace {

using namespace literals;

// A copy of what the box showed, since the box itself is gone once the call that showed it
// returns.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Shows a box through `show`, answers it with `answer` and returns what it showed.
SeenBox Answer(const std::function<void()>& show, QMessageBox::StandardButton answer) {
  SeenBox seen;
  // The call to show blocks until the box is answered, so the timer has to be running before it.
  // Its ticks arrive through the box's own event loop.
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A tick that comes before the box is on screen does nothing; the next one, 10 ms later, tries
    // again.
    if (!box || !box->isVisible()) return;
    // Everything is read before the click, because the click ends the box. The "&" of a button's
    // letter is removed so that the plain captions can be compared.
    seen = {box->windowTitle(), box->text(), box->icon(), {}};
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text().remove('&');
    // The answer must be one of the box's buttons; for another one button() returns null.
    box->button(answer)->click();
  });
  timer.start();
  show();
  return seen;
}

TEST(MessagesTest, EveryBoxCarriesTheApplicationTitle) {
  const std::string text("Текст"_cp);
  struct Case {
    std::function<void()> show;
    QMessageBox::Icon icon;
  } cases[] = {
      {[&] { ShowError(nullptr, text); }, QMessageBox::Critical},
      {[&] { ShowWarning(nullptr, text); }, QMessageBox::Warning},
      {[&] { ShowInformation(nullptr, text); }, QMessageBox::Information},
  };
  for (const Case& c : cases) {
    const SeenBox seen = Answer(c.show, QMessageBox::Ok);
    EXPECT_EQ(seen.title, ToQ(ApplicationTitle()));
    EXPECT_EQ(seen.text, ToQ(text));
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
  }
}

TEST(MessagesTest, QuestionAsksYesOrNoInRussian) {
  for (const bool yes : {true, false}) {
    // Starts as the opposite of the expected answer, so the check cannot pass unless Confirm's
    // result arrives.
    bool answer = !yes;
    const SeenBox seen =
        Answer([&] { answer = Confirm(nullptr, std::string("Выйти?"_cp)); }, yes ? QMessageBox::Yes : QMessageBox::No);
    EXPECT_EQ(answer, yes);
    EXPECT_EQ(seen.title, ToQ(ApplicationTitle()));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    QStringList buttons = seen.buttons;
    // The order of the buttons depends on the platform's style, so they are sorted; "Да" comes
    // before "Нет".
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("Да"), QString::fromUtf8("Нет")}));
  }
}

TEST(MessagesTest, PathsInTheTextWrapAtSlashes) {
  const std::string text("Смотрите папку /tmp/gui-audit/app/HTML/"_cp);
  const SeenBox seen = Answer([&] { ShowInformation(nullptr, text); }, QMessageBox::Ok);
  // The first check shows that the box received the wrapping form of the text, the second that the
  // marks added for wrapping leave the path itself unchanged.
  EXPECT_EQ(seen.text, PathsWrapAtSlashes(ToQ(text)));
  EXPECT_EQ(WithoutPathMarks(seen.text), ToQ(text));
}

}  // namespace
}  // namespace kalvoro
