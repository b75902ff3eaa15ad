// A colour picker over the sixteen standard colours. Colours are kept as
// colour numbers with red in the low byte (0x00BBGGRR), as the settings store
// keeps LinkColor and RedirectColor.
#pragma once

#include <QColor>
#include <QComboBox>

namespace kalvoro {

QColor ColourFromNumber(int number);

class ColourBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ColourBox(QWidget* parent);
  // A number outside the standard colours is added as an entry of its own.
  void SetColourNumber(int number);
  int ColourNumber() const;
};

}  // namespace kalvoro
