// The synchronization's stored values on the program's settings store: the
// resume points, the window's mode choices, the site address and the shared
// proxy record.
#pragma once

#include "sync/sync_settings.h"

namespace kalvoro {

class ProxySettings;
class SettingsStore;

class StoreSyncSettings : public SyncSettings {
 public:
  StoreSyncSettings(SettingsStore& store, const ProxySettings& proxy);

  std::string SiteAddress() override;
  ProxyRecord Proxy() override;
  HttpLimits Limits() override { return HttpLimits{}; }
  int64_t UpdateLastID() override;
  void SetUpdateLastID(int64_t id) override;
  int64_t PicLastID() override;
  void SetPicLastID(int64_t id) override;
  ModeChoices StoredModes() override;
  void StoreModes(const ModeChoices& modes) override;

 private:
  SettingsStore& store_;
  const ProxySettings& proxy_;
};

}  // namespace kalvoro
