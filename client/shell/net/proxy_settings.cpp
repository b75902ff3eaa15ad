/*
 * Moves the proxy values between the settings store, the secret store and the record. Saving
 * writes both stores and then refreshes the record from the settings store alone. At start
 * LoadPassword must therefore run before ApplyProxySettings, or the record gets no password.
 */
#include "shell/net/proxy_settings.h"

#include "text/integer_text.h"
#include "shell/qt_text.h"
#include "shell/net/secret_store.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"

namespace kalvoro {

ProxySettings::ProxySettings(SettingsStore& store, SecretStore& secrets) : store_(store), secrets_(secrets) {}

// One password per settings file, so that two installations keep their own.
std::string ProxySettings::SecretKey() const { return kProxyPassword + ":" + FromQ(store_.FileName()); }

void ProxySettings::LoadPassword() {
  // When no secret is found, the stored value stays as it was.
  if (const auto password = secrets_.ReadSecret(SecretKey())) store_.WriteValue(kProxyPassword, *password);
}

bool ProxySettings::SaveProxySettings(bool use, const std::string& server, const std::string& password,
                                      const std::string& login, const std::string& portText) {
  WriteFlag(store_, kProxyUse, use);
  store_.WriteValue(kProxyServer, server);
  // Text that is not a whole number leaves the port stored before: "31a8" after 3128 keeps 3128.
  if (const auto port = TryReadInteger(portText)) store_.WriteValue(kProxyPort, std::to_string(*port));
  store_.WriteValue(kProxyLogin, login);
  // Written whether or not the secret store takes it, since ApplyProxySettings reads the password
  // from here.
  store_.WriteValue(kProxyPassword, password);
  // A password that no request uses needs no store to last.
  const bool kept = secrets_.WriteSecret(SecretKey(), password) || !use || password.empty();
  ApplyProxySettings();
  return kept;
}

void ProxySettings::ApplyProxySettings() {
  record_.use = StoredUse();
  record_.server = Stored(kProxyServer);
  record_.port = StoredPort();
  record_.user = Stored(kProxyLogin);
  record_.password = Stored(kProxyPassword);
}

bool ProxySettings::StoredUse() const { return ReadFlag(store_, kProxyUse); }

std::string ProxySettings::Stored(const std::string& name) const { return store_.ReadValue(name).value_or(""); }

int ProxySettings::StoredPort() const {
  const auto stored = store_.ReadValue(kProxyPort);
  // A missing port and an unreadable one both give 8080.
  return stored ? TryReadInteger(*stored).value_or(kDefaultProxyPort) : kDefaultProxyPort;
}

}  // namespace kalvoro
