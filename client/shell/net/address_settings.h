// The addresses of the Overview and the release key of program updates:
// stored values of the settings store with defaults, so that an installation
// (the demo setup among them) can point the program at another server.
#pragma once

#include <string>

#include "shell/addresses.h"

namespace kalvoro {

class SettingsStore;

inline const std::string kSiteAddress = "SiteAddress";
inline const std::string kUpdateServerAddress = "UpdateServerAddress";
inline const std::string kForumAddress = "ForumAddress";
inline const std::string kCommunityAddress = "CommunityAddress";
inline const std::string kAuthorMailAddress = "AuthorMailAddress";
inline const std::string kUpdatePublicKey = "UpdatePublicKey";

// The public half of the project's release key (Ed25519, hex).
inline constexpr const char* kReleasePublicKey = "517f4f38635d4c9f62bc40fe37633f325cd400a46b4157333810ae6a8510e1c9";

// Each address from the store, or its default; a trailing "/" is dropped.
ProgramAddresses ReadAddresses(const SettingsStore& store);
std::string ReadUpdatePublicKey(const SettingsStore& store);

}  // namespace kalvoro
