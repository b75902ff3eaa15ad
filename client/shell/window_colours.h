// The program's window colours for the day and night modes.
#pragma once

#include "shell/colour_mode.h"

namespace kalvoro {

// Whether the desktop asked for dark colours when the program started: its
// colour scheme where Qt reports one, else the lightness of its window colour.
bool DesktopIsDark();

// By night the Fusion style with a dark palette; by day the style and palette
// the program started with.
void ApplyWindowColours(ColourMode mode);

}  // namespace kalvoro
