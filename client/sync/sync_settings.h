// The stored values the synchronization reads and writes, kept between program
// runs by the program's settings store.
#pragma once

#include <cstdint>
#include <string>

#include "sync/http_client.h"
#include "sync/sync_display.h"

namespace kalvoro {

struct ModeChoices {
  UpdateType type = UpdateType::kAutomatic;
  TextMode texts = TextMode::kFull;
  PictureMode pictures = PictureMode::kNone;
};

class SyncSettings {
 public:
  virtual ~SyncSettings() = default;

  // Scheme and host of the encyclopedia's web server, no trailing "/".
  virtual std::string SiteAddress() = 0;
  virtual ProxyRecord Proxy() = 0;
  virtual HttpLimits Limits() = 0;

  // Resume points of the article index and the picture index (0: from the start).
  virtual int64_t UpdateLastID() = 0;
  virtual void SetUpdateLastID(int64_t id) = 0;
  virtual int64_t PicLastID() = 0;
  virtual void SetPicLastID(int64_t id) = 0;

  // The window's three mode choices as last stored.
  virtual ModeChoices StoredModes() = 0;
  virtual void StoreModes(const ModeChoices& modes) = 0;
};

}  // namespace kalvoro
