// Where the running program lies beside the encyclopedia folder it opened,
// for the commands that depend on it: the program update and the place of the
// synchronization's resume points.
#pragma once

#include <string>

namespace kalvoro {

struct ProgramPlace {
  // The folder a portable program's update writes to (UTF-8, ending with
  // '/'); empty: the encyclopedia folder, which is the portable program's own.
  std::string program_folder;
  // Installed by the system's package manager, which alone updates it.
  bool packaged = false;
  // The encyclopedia folder is not the portable program's own: the
  // synchronization keeps its resume points in the folder, so that no two
  // folders share them. The portable folder keeps them in the user's settings.
  bool resume_points_in_folder = false;
};

}  // namespace kalvoro
