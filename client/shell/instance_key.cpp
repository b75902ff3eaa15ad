/*
 * Copies the path and overwrites both kinds of separator in place, whatever the platform.
 */
#include "shell/instance_key.h"

namespace kalvoro {

std::string InstanceKey(std::string_view programFolder) {
  std::string key(programFolder);
  for (char& c : key)
    if (c == '\\' || c == '/') c = '*';
  return key;
}

}  // namespace kalvoro
