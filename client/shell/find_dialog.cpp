/*
 * Builds the find window and keeps the search choices in its own widgets. It does no searching:
 * pressing the button emits Find, and the receiver reads the text, case and direction through the
 * getters, which give the state at the moment of the call.
 */
#include "shell/find_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "text/cp1251_literal.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace literals;

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      text_(new QLineEdit(this)),
      match_case_(new QCheckBox(ToQ("С учетом регистра"_cp), this)),
      up_(new QRadioButton(ToQ("Вверх"_cp), this)) {
  setWindowTitle(ToQ("Найти"_cp));
  setModal(false);
  auto* down = new QRadioButton(ToQ("Вниз"_cp), this);
  // One direction is set from the start. Both buttons end up in the same group box, where radio
  // buttons exclude each other, so Backwards needs to ask only up_.
  down->setChecked(true);
  auto* direction = new QGroupBox(ToQ("Направление"_cp), this);
  auto* directionLayout = new QHBoxLayout(direction);
  directionLayout->addWidget(up_);
  directionLayout->addWidget(down);

  auto* findNext = new QPushButton(ToQ("Найти далее"_cp), this);
  findNext->setDefault(true);
  // The field starts empty and textChanged comes only with a change, so the initial state must be
  // set by hand.
  findNext->setEnabled(false);
  auto* cancel = new QPushButton(ToQ("Отмена"_cp), this);
  // Only an empty text disables the button; a single space can be searched for.
  connect(text_, &QLineEdit::textChanged, findNext, [findNext](const QString& text) { findNext->setEnabled(!text.isEmpty()); });
  connect(findNext, &QPushButton::clicked, this, &FindDialog::Find);
  // Hiding keeps the widgets, so the last text and options are still there when the dialog is
  // shown again.
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);

  auto* what = new QHBoxLayout;
  auto* label = new QLabel(ToQ("Что:"_cp), this);
  label->setBuddy(text_);
  what->addWidget(label);
  what->addWidget(text_);
  auto* options = new QHBoxLayout;
  options->addWidget(match_case_);
  options->addWidget(direction);
  auto* left = new QVBoxLayout;
  left->addLayout(what);
  left->addLayout(options);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findNext);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);
}

QString FindDialog::FindText() const { return text_->text(); }
bool FindDialog::MatchCase() const { return match_case_->isChecked(); }
bool FindDialog::Backwards() const { return up_->isChecked(); }

}  // namespace kalvoro
