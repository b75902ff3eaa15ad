/*
 * Overlays stored settings on the defaults of a fresh ProgramAddresses, and reads the key for
 * updates with a default of its own.
 */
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
  ReadInto(store, kSiteAddress, addresses.site_address, true);
  ReadInto(store, kUpdateServerAddress, addresses.update_server_address, true);
  ReadInto(store, kForumAddress, addresses.forum_address, false);
  ReadInto(store, kCommunityAddress, addresses.community_address, false);
  ReadInto(store, kAuthorMailAddress, addresses.author_mail_address, false);
  return addresses;
}

std::string ReadUpdatePublicKey(const SettingsStore& store) {
  return store.ReadValue(kUpdatePublicKey).value_or(kReleasePublicKey);
}

}  // namespace kalvoro
