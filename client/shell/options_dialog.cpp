#include "shell/options_dialog.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/colour_box.h"
#include "text/cp1251_literal.h"
#include "text/integer_text.h"
#include "shell/qt_text.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"

namespace kalvoro {

using namespace literals;

OptionsDialog::OptionsDialog(SettingsStore& store, const QFont& wordListFont, FontChanged fontChanged, QWidget* parent)
    : QDialog(parent),
      store_(store),
      fontChanged_(std::move(fontChanged)),
      font_sample_(new QLabel(ToQ("Шрифт словника"_cp), this)),
      font_button_(new QPushButton(ToQ("Изменить..."_cp), this)),
      ccbLink_(new ColourBox(this)),
      ccbRedirect_(new ColourBox(this)),
      cbRestorePage_(new QCheckBox(ToQ("Запоминать страницу при закрытии"_cp), this)),
      cbQuit_(new QCheckBox(ToQ("Подтверждение при закрытии программы"_cp), this)),
      cbAutoCheckUpdateDB_(new QCheckBox(ToQ("Проверять обновление статей энциклопедии при запуске программы"_cp), this)),
      ok_(new QPushButton("OK", this)),
      bCancel_(new QPushButton(ToQ("Отмена"_cp), this)) {
  setWindowTitle(ToQ("Настройки программы"_cp));
  setModal(true);

  auto* group = new QGroupBox(ToQ(" Настройка словника "_cp), this);
  auto* fontRow = new QHBoxLayout;
  font_sample_->setFrameShape(QFrame::StyledPanel);
  fontRow->addWidget(font_sample_, 1);
  fontRow->addWidget(font_button_);
  auto* colours = new QFormLayout;
  colours->addRow(ToQ("Обычная ссылка"_cp), ccbLink_);
  colours->addRow(ToQ("Перенаправление"_cp), ccbRedirect_);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addLayout(fontRow);
  groupLayout->addLayout(colours);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(bCancel_);
  ok_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(cbRestorePage_);
  layout->addWidget(cbQuit_);
  layout->addWidget(cbAutoCheckUpdateDB_);
  layout->addLayout(buttons);

  cbQuit_->setChecked(ReadFlag(store_, kMesQuit));
  font_sample_->setFont(wordListFont);
  ccbLink_->SetColourNumber(ReadColour(store_, kLinkColor));
  ccbRedirect_->SetColourNumber(ReadColour(store_, kRedirectColor));
  cbRestorePage_->setChecked(ReadFlag(store_, kRestorePage));
  cbAutoCheckUpdateDB_->setChecked(ReadFlag(store_, kAutoCheckUpdateDB));

  connect(font_button_, &QPushButton::clicked, this, &OptionsDialog::ChooseWordListFont);
  connect(ok_, &QPushButton::clicked, this, &OptionsDialog::SaveAndClose);
  connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::ChooseWordListFont() {
  QFontDialog dialog(font_sample_->font(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  font_sample_->setFont(dialog.selectedFont());
  fontChanged_(dialog.selectedFont());
}

void OptionsDialog::SaveAndClose() {
  WriteFlag(store_, kMesQuit, cbQuit_->isChecked());
  store_.WriteValue(kLinkColor, std::to_string(ccbLink_->ColourNumber()));
  store_.WriteValue(kRedirectColor, std::to_string(ccbRedirect_->ColourNumber()));
  WriteFlag(store_, kRestorePage, cbRestorePage_->isChecked());
  WriteFlag(store_, kAutoCheckUpdateDB, cbAutoCheckUpdateDB_->isChecked());
  accept();
}

}  // namespace kalvoro
