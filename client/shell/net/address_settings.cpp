#include "shell/net/address_settings.h"

#include "shell/settings_store.h"

namespace kalvoro {

namespace {

void ReadInto(const SettingsStore& store, const std::string& name, std::string& value, bool isBase) {
  if (const auto stored = store.ReadValue(name); stored && !stored->empty()) value = *stored;
  while (isBase && value.ends_with('/')) value.pop_back();
}

}  // namespace

ProgramAddresses ReadAddresses(const SettingsStore& store) {
  ProgramAddresses addresses;
  ReadInto(store, kSiteAddress, addresses.siteAddress, true);
  ReadInto(store, kUpdateServerAddress, addresses.updateServerAddress, true);
  ReadInto(store, kForumAddress, addresses.forumAddress, false);
  ReadInto(store, kCommunityAddress, addresses.communityAddress, false);
  ReadInto(store, kAuthorMailAddress, addresses.authorMailAddress, false);
  return addresses;
}

std::string ReadUpdatePublicKey(const SettingsStore& store) {
  return store.ReadValue(kUpdatePublicKey).value_or(kReleasePublicKey);
}

}  // namespace kalvoro
