// Message boxes of the program, captioned with the application title.
#pragma once

#include <string>

class QWidget;

namespace kalvoro {

// "Kalvoro - открытая православная энциклопедия" (cp1251).
const std::string& ApplicationTitle();

// A failure: an error box with one OK button.
void ShowError(QWidget* parent, const std::string& cp1251Text);
// A result: an information box with one OK button.
void ShowInformation(QWidget* parent, const std::string& cp1251Text);
// A question with Yes and No; true for Yes.
bool Confirm(QWidget* parent, const std::string& cp1251Text);

}  // namespace kalvoro
