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

// Opened modal over a settings store. The accessors hand out the live widgets, so that a caller
// can read and work the dialog as a reader would; the dialog still owns them.
class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // Gives a new word-list font at once to the word list and the history list.
  using FontChanged = std::function<void(const QFont&)>;

  OptionsDialog(SettingsStore& store, const QFont& wordListFont, FontChanged fontChanged, QWidget* parent);

  QLabel* FontSample() const { return font_sample_; }
  QPushButton* FontButton() const { return font_button_; }
  ColourBox* LinkColourBox() const { return link_colour_box_; }
  ColourBox* RedirectColourBox() const { return redirect_colour_box_; }
  QCheckBox* RestorePageBox() const { return restore_page_box_; }
  QCheckBox* ConfirmQuitBox() const { return confirm_quit_box_; }
  QCheckBox* CheckArticlesBox() const { return check_articles_box_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_button_; }

 private:
  void ChooseWordListFont();
  void SaveAndClose();

  // Not owned; written only by SaveAndClose.
  SettingsStore& store_;
  // Must hold a callable: it is called without a test, and an empty std::function throws.
  FontChanged font_changed_;
  // Shows the chosen font by being drawn in it, and is the dialog's only record of that font.
  QLabel* font_sample_;
  QPushButton* font_button_;
  ColourBox* link_colour_box_;
  ColourBox* redirect_colour_box_;
  QCheckBox* restore_page_box_;
  QCheckBox* confirm_quit_box_;
  QCheckBox* check_articles_box_;
  QPushButton* ok_;
  QPushButton* cancel_button_;
};

}  // namespace kalvoro
