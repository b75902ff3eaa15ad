/*
 * Answers the synchronization's questions about stored values by passing them on to the settings
 * store, the address settings and the proxy settings. The resume points alone have two possible
 * homes: with a file name given they are read from and written to that file, otherwise to the
 * store. The mode choices go to the store in both cases. Nothing is cached here, so each call sees
 * the values as they are at that moment.
 */
#include "shell/sync/store_sync_settings.h"

#include "shell/net/address_settings.h"
#include "text/integer_text.h"
#include "shell/net/proxy_settings.h"
#include "shell/settings_store.h"
#include "shell/stored_values.h"
#include "sync/file_sync_settings.h"
#include "sync/sync_modes.h"

namespace kalvoro {

namespace {

constexpr const char* kTypeChoice = "TfrmUpgrade.rgType";
constexpr const char* kTextsChoice = "TfrmUpgrade.rgTexts";
constexpr const char* kPicturesChoice = "TfrmUpgrade.rgPictures";

// A missing value and one that is not a number both read as 0, the same as a resume point that was
// never set.
int64_t ReadNumber(const SettingsStore& store, const std::string& name) {
  const auto stored = store.ReadValue(name);
  return stored ? TryReadInteger(*stored).value_or(0) : 0;
}

// Gives -1 for a missing or unreadable index. toInt returns 0 on failure, so without the ok flag a
// damaged value would pass for the first choice.
int ReadIndex(const SettingsStore& store, const char* property) {
  const auto stored = store.ReadProperty(property);
  bool ok = false;
  const int index = stored ? stored->toInt(&ok) : -1;
  return ok ? index : -1;
}

}  // namespace

StoreSyncSettings::StoreSyncSettings(SettingsStore& store, const ProxySettings& proxy,
                                     std::optional<std::string> resume_points_file)
    : store_(store), proxy_(proxy), resume_points_file_(std::move(resume_points_file)) {}

std::string StoreSyncSettings::SiteAddress() { return ReadAddresses(store_).site_address; }

ProxyRecord StoreSyncSettings::Proxy() { return proxy_.Record(); }

int64_t StoreSyncSettings::UpdateLastID() { return ResumePoint(kUpdateLastID, &FileSyncSettings::UpdateLastID); }

void StoreSyncSettings::SetUpdateLastID(int64_t id) {
  SetResumePoint(kUpdateLastID, &FileSyncSettings::SetUpdateLastID, id);
}

int64_t StoreSyncSettings::PicLastID() { return ResumePoint(kPicLastID, &FileSyncSettings::PicLastID); }

void StoreSyncSettings::SetPicLastID(int64_t id) { SetResumePoint(kPicLastID, &FileSyncSettings::SetPicLastID, id); }

// The file is read afresh each time: kalvoro-tool may have moved the points meanwhile.
int64_t StoreSyncSettings::ResumePoint(const std::string& name, int64_t (FileSyncSettings::*read)()) {
  // The member pointer picks which of the two points is read, so both share this one choice
  // between file and store.
  if (resume_points_file_) return (FileSyncSettings(*resume_points_file_).*read)();
  return ReadNumber(store_, name);
}

void StoreSyncSettings::SetResumePoint(const std::string& name, void (FileSyncSettings::*write)(int64_t), int64_t id) {
  // The store's own point is left untouched when a file is in use, which keeps the points of
  // different folders apart.
  if (resume_points_file_) return (FileSyncSettings(*resume_points_file_).*write)(id);
  store_.WriteValue(name, std::to_string(id));
}

ModeChoices StoreSyncSettings::StoredModes() {
  return ModesFromIndexes(ReadIndex(store_, kTypeChoice), ReadIndex(store_, kTextsChoice),
                          ReadIndex(store_, kPicturesChoice));
}

void StoreSyncSettings::StoreModes(const ModeChoices& modes) {
  // The enum values are written as plain numbers and come back through ReadIndex, so renumbering
  // an enum would change the meaning of choices already stored.
  store_.WriteProperty(kTypeChoice, QString::number(static_cast<int>(modes.type)));
  store_.WriteProperty(kTextsChoice, QString::number(static_cast<int>(modes.texts)));
  store_.WriteProperty(kPicturesChoice, QString::number(static_cast<int>(modes.pictures)));
}

}  // namespace kalvoro
