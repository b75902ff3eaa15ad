// OptionsDialog: the program settings dialog ("Настройки программы").
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kalvoro {

class ColourBox;
class SettingsStore;

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // Gives a new word-list font at once to the word list and the history list.
  using FontChanged = std::function<void(const QFont&)>;

  OptionsDialog(SettingsStore& store, const QFont& wordListFont, FontChanged fontChanged, QWidget* parent);

  QLabel* FontSample() const { return font_sample_; }
  QPushButton* FontButton() const { return font_button_; }
  ColourBox* ccbLink() const { return ccbLink_; }
  ColourBox* ccbRedirect() const { return ccbRedirect_; }
  QCheckBox* cbRestorePage() const { return cbRestorePage_; }
  QCheckBox* cbQuit() const { return cbQuit_; }
  QCheckBox* cbAutoCheckUpdateDB() const { return cbAutoCheckUpdateDB_; }
  QPushButton* OK() const { return ok_; }
  QPushButton* bCancel() const { return bCancel_; }

 private:
  void ChooseWordListFont();
  void SaveAndClose();

  SettingsStore& store_;
  FontChanged fontChanged_;
  QLabel* font_sample_;
  QPushButton* font_button_;
  ColourBox* ccbLink_;
  ColourBox* ccbRedirect_;
  QCheckBox* cbRestorePage_;
  QCheckBox* cbQuit_;
  QCheckBox* cbAutoCheckUpdateDB_;
  QPushButton* ok_;
  QPushButton* bCancel_;
};

}  // namespace kalvoro
