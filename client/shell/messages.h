// Message boxes of the program. Every box, whichever window asks, is titled
// with the application's title, and file paths in its text wrap at "/".
#pragma once

#include <string>

class QWidget;

namespace kalvoro {

// "Kalvoro - открытая православная энциклопедия" (cp1251).
const std::string& ApplicationTitle();

// A failure: an error box with one OK button.
void ShowError(QWidget* parent, const std::string& cp1251Text);
// Something the user should know that is not a failure: a warning box with OK.
void ShowWarning(QWidget* parent, const std::string& cp1251Text);
// A result: an information box with one OK button.
void ShowInformation(QWidget* parent, const std::string& cp1251Text);
// A question with Yes and No; true for Yes.
bool Confirm(QWidget* parent, const std::string& cp1251Text);

}  // namespace kalvoro
