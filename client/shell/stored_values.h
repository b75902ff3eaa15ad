// The named values of the settings store with their defaults, and typed
// access to them.
#pragma once

#include <string>

namespace kalvoro {

class SettingsStore;

inline const std::string kUpdateLastID = "UpdateLastID";
inline const std::string kPicLastID = "PicLastID";
inline const std::string kMesQuit = "MesQuit";
inline const std::string kFontSize = "FontSize";
inline const std::string kLinkColor = "LinkColor";
inline const std::string kRedirectColor = "RedirectColor";
inline const std::string kRestorePage = "RestorePage";
inline const std::string kAutoCheckUpdateDB = "AutoCheckUpdateDB";
inline const std::string kNightMode = "NightMode";
// The article view's zoom in percent.
inline const std::string kPageZoom = "PageZoom";

// Flags are written as "True" or "False"; a missing flag has its default
// (true for AutoCheckUpdateDB, false for the others).
bool ReadFlag(const SettingsStore& store, const std::string& name);
void WriteFlag(SettingsStore& store, const std::string& name, bool value);
// A colour number; 0 (black) when missing or unreadable.
int ReadColour(const SettingsStore& store, const std::string& name);

}  // namespace kalvoro
