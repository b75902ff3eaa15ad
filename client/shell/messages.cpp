/*
 * Builds the program's modal message boxes from cp1251 text. The public functions differ only in
 * icon and buttons and all pass through ShowBox, which converts the text, sets the title and
 * blocks until the user answers.
 */
#include "shell/messages.h"

#include <QMessageBox>

#include "text/cp1251_literal.h"
#include "shell/path_text.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace literals;

namespace {

QMessageBox::StandardButton ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& cp1251Text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, ToQ(ApplicationTitle()), PathsWrapAtSlashes(ToQ(cp1251Text)), buttons, parent);
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

const std::string& ApplicationTitle() {
  // Made on the first call and kept until the program ends, so the returned reference stays valid.
  static const std::string title("Kalvoro - открытая православная энциклопедия"_cp);
  return title;
}

void ShowError(QWidget* parent, const std::string& cp1251Text) {
  ShowBox(parent, QMessageBox::Critical, cp1251Text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowWarning(QWidget* parent, const std::string& cp1251Text) {
  ShowBox(parent, QMessageBox::Warning, cp1251Text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowInformation(QWidget* parent, const std::string& cp1251Text) {
  ShowBox(parent, QMessageBox::Information, cp1251Text, QMessageBox::Ok, QMessageBox::Ok);
}

// No is the default button, so Enter pressed at once answers No; Escape does too, since No is the
// box's only button with a rejecting role.
bool Confirm(QWidget* parent, const std::string& cp1251Text) {
  return ShowBox(parent, QMessageBox::Question, cp1251Text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace kalvoro
