// Icons of the windows' commands: freedesktop icon names, looked up in the
// desktop's icon theme; where the desktop has none (or lacks a name), the
// Adwaita icons built into the program are used. A disabled command's icon is
// grey and faint, told apart at a glance from one that can run.
#pragma once

#include <QIcon>

namespace kalvoro {

// `name` is a freedesktop icon name built into the program, such as "go-home".
QIcon CommandIcon(const char* name);

}  // namespace kalvoro
