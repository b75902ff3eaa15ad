/*
 * Turns stored texts into flags and colours, putting a default in place of a missing value.
 */
#include "shell/stored_values.h"

#include "shell/first_page.h"
#include "text/integer_text.h"
#include "shell/settings_store.h"

namespace kalvoro {

bool ReadFlag(const SettingsStore& store, const std::string& name) {
  const auto value = store.ReadValue(name);
  if (!value) return name == kAutoCheckUpdateDB;
  return StoredFlag(value);
}

void WriteFlag(SettingsStore& store, const std::string& name, bool value) {
  store.WriteValue(name, value ? "True" : "False");
}

int ReadColour(const SettingsStore& store, const std::string& name) {
  const auto value = store.ReadValue(name);
  if (!value) return 0;
  // Text that is no integer gives 0 here instead of an error, unlike the font size in FontSizeOf.
  return TryReadInteger(*value).value_or(0);
}

}  // namespace kalvoro
