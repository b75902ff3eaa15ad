/*
 * Builds the modal settings dialog, fills its boxes from the settings store and writes them back
 * when OK is pressed. The constructor reads each stored value once; after that the widgets hold
 * the reader's choices, and the store is not touched until SaveAndClose. The word-list font takes
 * another path: it comes in as a parameter and goes out through the callback as soon as the font
 * dialog is accepted, so Cancel does not take it back.
 */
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

// The store is kept by reference and must outlive the dialog. The widgets get the dialog as
// parent, so Qt deletes them with it.
OptionsDialog::OptionsDialog(SettingsStore& store, const QFont& wordListFont, FontChanged fontChanged, QWidget* parent)
    : QDialog(parent),
      store_(store),
      font_changed_(std::move(fontChanged)),
      font_sample_(new QLabel(ToQ("Шрифт словника"_cp), this)),
      font_button_(new QPushButton(ToQ("Изменить..."_cp), this)),
      link_colour_box_(new ColourBox(this)),
      redirect_colour_box_(new ColourBox(this)),
      restore_page_box_(new QCheckBox(ToQ("Запоминать страницу при закрытии"_cp), this)),
      confirm_quit_box_(new QCheckBox(ToQ("Подтверждение при закрытии программы"_cp), this)),
      check_articles_box_(new QCheckBox(ToQ("Проверять обновление статей энциклопедии при запуске программы"_cp), this)),
      ok_(new QPushButton("OK", this)),
      cancel_button_(new QPushButton(ToQ("Отмена"_cp), this)) {
  setWindowTitle(ToQ("Настройки программы"_cp));
  setModal(true);

  auto* group = new QGroupBox(ToQ(" Настройка словника "_cp), this);
  auto* fontRow = new QHBoxLayout;
  font_sample_->setFrameShape(QFrame::StyledPanel);
  // Stretch 1 gives the sample all spare width, while the button keeps its own.
  fontRow->addWidget(font_sample_, 1);
  fontRow->addWidget(font_button_);
  auto* colours = new QFormLayout;
  colours->addRow(ToQ("Обычная ссылка"_cp), link_colour_box_);
  colours->addRow(ToQ("Перенаправление"_cp), redirect_colour_box_);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addLayout(fontRow);
  groupLayout->addLayout(colours);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_button_);
  ok_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(restore_page_box_);
  layout->addWidget(confirm_quit_box_);
  layout->addWidget(check_articles_box_);
  layout->addLayout(buttons);

  confirm_quit_box_->setChecked(ReadFlag(store_, kMesQuit));
  // The sample label also holds the current font: ChooseWordListFont starts from it and puts the
  // new one back there.
  font_sample_->setFont(wordListFont);
  link_colour_box_->SetColourNumber(ReadColour(store_, kLinkColor));
  redirect_colour_box_->SetColourNumber(ReadColour(store_, kRedirectColor));
  restore_page_box_->setChecked(ReadFlag(store_, kRestorePage));
  check_articles_box_->setChecked(ReadFlag(store_, kAutoCheckUpdateDB));

  connect(font_button_, &QPushButton::clicked, this, &OptionsDialog::ChooseWordListFont);
  connect(ok_, &QPushButton::clicked, this, &OptionsDialog::SaveAndClose);
  // reject() closes the dialog without passing through SaveAndClose, so changed boxes and colours
  // are dropped.
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::ChooseWordListFont() {
  QFontDialog dialog(font_sample_->font(), this);
  // A cancelled font dialog leaves both the sample and the word list as they were.
  if (dialog.exec() != QDialog::Accepted) return;
  font_sample_->setFont(dialog.selectedFont());
  font_changed_(dialog.selectedFont());
}

// Stores the boxes and colours, but not the font, which has already gone to the callback. Colours
// are kept as decimal text: 0xFF0000 is written as "16711680".
void OptionsDialog::SaveAndClose() {
  WriteFlag(store_, kMesQuit, confirm_quit_box_->isChecked());
  store_.WriteValue(kLinkColor, std::to_string(link_colour_box_->ColourNumber()));
  store_.WriteValue(kRedirectColor, std::to_string(redirect_colour_box_->ColourNumber()));
  WriteFlag(store_, kRestorePage, restore_page_box_->isChecked());
  WriteFlag(store_, kAutoCheckUpdateDB, check_articles_box_->isChecked());
  // Comes last, so that the store holds the new values by the time the caller's exec() returns.
  accept();
}

}  // namespace kalvoro
