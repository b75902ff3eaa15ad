// cp1251 texts of the printing windows handed to Qt.
#pragma once

#include <QString>
#include <string_view>

#include "cp1251.h"

namespace kalvoro {

inline QString ToQt(std::string_view cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

}  // namespace kalvoro
