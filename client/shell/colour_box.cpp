/*
 * Fills a combo box with named colours, each entry holding a swatch, a name and the colour number
 * as its data. Setting and reading a colour both go through that data, not through the name.
 */
#include "shell/colour_box.h"

#include <QPixmap>
#include <array>

#include "text/cp1251_literal.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace literals;

namespace {

struct NamedColour {
  int number;
  std::string_view name;
};

const std::array<NamedColour, 16> kStandardColours = {{
    {0x000000, "Черный"_cp},     {0x000080, "Бордовый"_cp},  {0x008000, "Зеленый"_cp},
    {0x008080, "Оливковый"_cp},  {0x800000, "Темно-синий"_cp}, {0x800080, "Фиолетовый"_cp},
    {0x808000, "Сине-зеленый"_cp}, {0x808080, "Серый"_cp},   {0xC0C0C0, "Серебристый"_cp},
    {0x0000FF, "Красный"_cp},    {0x00FF00, "Салатовый"_cp}, {0x00FFFF, "Желтый"_cp},
    {0xFF0000, "Синий"_cp},      {0xFF00FF, "Розовый"_cp},   {0xFFFF00, "Голубой"_cp},
    {0xFFFFFF, "Белый"_cp},
}};

QPixmap Swatch(int number) {
  QPixmap swatch(16, 12);
  swatch.fill(ColourFromNumber(number));
  return swatch;
}

}  // namespace

// The low byte is red, so 0x000080 gives a dark red and 0xFF0000 a pure blue.
QColor ColourFromNumber(int number) { return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF); }

ColourBox::ColourBox(QWidget* parent) : QComboBox(parent) {
  for (const auto& colour : kStandardColours) addItem(Swatch(colour.number), ToQ(colour.name), colour.number);
}

void ColourBox::SetColourNumber(int number) {
  int at = findData(number);
  if (at < 0) {
    // The label shows the number itself, padded to six hexadecimal digits: 0x1234 becomes
    // "$001234". Selecting it again finds this entry.
    addItem(Swatch(number), QString("$%1").arg(number, 6, 16, QChar('0')), number);
    at = count() - 1;
  }
  setCurrentIndex(at);
}

int ColourBox::ColourNumber() const { return currentData().toInt(); }

}  // namespace kalvoro
