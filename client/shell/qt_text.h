// The edge between the client's cp1251 texts and Qt's strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace kalvoro {

inline QString ToQ(std::string_view cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }
inline std::string FromQ(const QString& text) { return Utf8ToCp1251Lossy(text.toStdString()); }

}  // namespace kalvoro
