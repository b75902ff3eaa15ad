#include "messages.h"

#include <QMessageBox>

#include "cp1251_literal.h"
#include "qt_text.h"

namespace kalvoro {

using namespace literals;

const std::string& ApplicationTitle() {
  static const std::string title("Kalvoro - открытая православная энциклопедия"_cp);
  return title;
}

void ShowError(QWidget* parent, const std::string& cp1251Text) {
  QMessageBox::critical(parent, ToQ(ApplicationTitle()), ToQ(cp1251Text), QMessageBox::Ok);
}

void ShowInformation(QWidget* parent, const std::string& cp1251Text) {
  QMessageBox::information(parent, ToQ(ApplicationTitle()), ToQ(cp1251Text), QMessageBox::Ok);
}

bool Confirm(QWidget* parent, const std::string& cp1251Text) {
  return QMessageBox::question(parent, ToQ(ApplicationTitle()), ToQ(cp1251Text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace kalvoro
