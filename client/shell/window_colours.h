// The program's window colours for the day and night modes.
#pragma once

#include <QColor>

#include "shell/colour_mode.h"

namespace kalvoro {

// Whether the desktop asked for dark colours when the program started: its
// colour scheme where Qt reports one, else the lightness of its window colour.
bool DesktopIsDark();

// By night the Fusion style with a dark palette; by day the style and palette
// the program started with.
void ApplyWindowColours(ColourMode mode);

// A colour the user chose for the titles of a list, as the night list shows
// it: the chosen one where it reads on the dark base (4.5:1), else the night
// text colour (the link colour for redirects).
QColor NightListColour(const QColor& chosen, bool redirect);

}  // namespace kalvoro
