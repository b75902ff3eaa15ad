// Qt's own texts in Russian: the standard dialogs (print, font, file), the
// buttons of message boxes ("Да"/"Нет") and the menus of text fields.
#pragma once

class QCoreApplication;

namespace kalvoro {

// Loads Qt's Russian translations into the application. False when they are
// not installed: Qt's texts then stay in English.
bool InstallQtRussian(QCoreApplication& app);

}  // namespace kalvoro
