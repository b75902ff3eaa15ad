// The synchronization's stored values on the program's settings store: the
// resume points (or in the encyclopedia folder), the window's mode choices,
// the site address and the shared proxy record.
#pragma once

#include <optional>
#include <string>

#include "sync/sync_settings.h"

namespace kalvoro {

class FileSyncSettings;
class ProxySettings;
class SettingsStore;

class StoreSyncSettings : public SyncSettings {
 public:
  // With `resume_points_file`, the resume points are kept in that file (the
  // encyclopedia folder's, which kalvoro-tool keeps them in too) instead of
  // the settings store.
  StoreSyncSettings(SettingsStore& store, const ProxySettings& proxy,
                    std::optional<std::string> resume_points_file = std::nullopt);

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
  int64_t ResumePoint(const std::string& name, int64_t (FileSyncSettings::*read)());
  void SetResumePoint(const std::string& name, void (FileSyncSettings::*write)(int64_t), int64_t id);

  SettingsStore& store_;
  const ProxySettings& proxy_;
  std::optional<std::string> resume_points_file_;
};

}  // namespace kalvoro
