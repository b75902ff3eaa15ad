// Stored values of the synchronization kept in a small text file of
// "Name=value" lines, for programs without the desktop's settings store (the
// headless kalvoro-tool sync). Every change is written through at once, by
// replacing the file, so a killed run leaves the last resume point behind.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "sync/sync_settings.h"

namespace kalvoro {

// The file's name in an encyclopedia folder.
inline constexpr std::string_view kSyncStateFile = "sync-state.txt";

class FileSyncSettings : public SyncSettings {
 public:
  // Reads `path` when it exists; throws Error (cp1251) on a line that is not
  // Name=value. A change that cannot be written throws Error (cp1251) too.
  explicit FileSyncSettings(std::string path);

  void SetSiteAddress(std::string site) { site_ = std::move(site); }
  void SetProxy(const ProxyRecord& proxy) { proxy_ = proxy; }
  void SetLimits(const HttpLimits& limits) { limits_ = limits; }

  std::string SiteAddress() override { return site_; }
  ProxyRecord Proxy() override { return proxy_; }
  HttpLimits Limits() override { return limits_; }
  int64_t UpdateLastID() override { return Number("UpdateLastID"); }
  void SetUpdateLastID(int64_t id) override { Store("UpdateLastID", std::to_string(id)); }
  int64_t PicLastID() override { return Number("PicLastID"); }
  void SetPicLastID(int64_t id) override { Store("PicLastID", std::to_string(id)); }
  ModeChoices StoredModes() override;
  void StoreModes(const ModeChoices& modes) override;

 private:
  int64_t Number(const std::string& name) const;
  template <typename Choice>
  Choice Item(const std::string& name, Choice fallback, int count) const;
  void Store(const std::string& name, const std::string& value);
  void Write() const;

  std::string path_;
  std::map<std::string, std::string> values_;
  std::string site_;
  ProxyRecord proxy_;
  HttpLimits limits_;
};

}  // namespace kalvoro
