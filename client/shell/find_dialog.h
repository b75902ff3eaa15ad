// The modeless find dialog: search text, match case and direction. The
// whole-word option is not offered.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kalvoro {

class FindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FindDialog(QWidget* parent);

  QString FindText() const;
  bool MatchCase() const;
  // The direction "up" searches backwards.
  bool Backwards() const;

  QLineEdit* TextEdit() const { return text_; }
  QCheckBox* MatchCaseBox() const { return match_case_; }
  QRadioButton* UpButton() const { return up_; }

 signals:
  // FindInPage: the "find next" button was pressed.
  void Find();

 private:
  QLineEdit* text_;
  QCheckBox* match_case_;
  QRadioButton* up_;
};

}  // namespace kalvoro
