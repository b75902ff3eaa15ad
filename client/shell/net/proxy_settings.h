// The stored proxy values and the proxy record that every HTTP request of the
// program uses (synchronization, refresh, update checks). The password never
// goes into the settings file: it is kept in the desktop's secret store.
#pragma once

#include <string>
#include <utility>

#include "sync/http_client.h"

namespace kalvoro {

class SecretStore;
class SettingsStore;

inline const std::string kProxyUse = "ProxyUse";
inline const std::string kProxyServer = "ProxyServer";
inline const std::string kProxyPort = "ProxyPort";
inline const std::string kProxyLogin = "ProxyLogin";
inline const std::string kProxyPassword = "ProxyPassword";
inline constexpr int kDefaultProxyPort = 8080;

class ProxySettings {
 public:
  ProxySettings(SettingsStore& store, SecretStore& secrets);

  // At start: the password kept in the secret store joins the stored values.
  void LoadPassword();
  // Stores the values (the port only when its text is a whole number), then
  // ApplyProxySettings. False when the secret store did not take the password
  // of a proxy in use: it is then kept for this session only.
  bool SaveProxySettings(bool use, const std::string& server, const std::string& password, const std::string& login,
                         const std::string& portText);
  // True the first time it is asked in a session: the user is told once that
  // the password lasts the session only.
  bool TakeSessionOnlyNotice() { return !std::exchange(session_only_notice_given_, true); }
  // Copies the stored values into the shared proxy record.
  void ApplyProxySettings();
  const ProxyRecord& Record() const { return record_; }

  // The stored values as the connection dialog shows them.
  bool StoredUse() const;
  std::string Stored(const std::string& name) const;
  int StoredPort() const;

 private:
  std::string SecretKey() const;

  SettingsStore& store_;
  SecretStore& secrets_;
  ProxyRecord record_;
  bool session_only_notice_given_ = false;
};

}  // namespace kalvoro
