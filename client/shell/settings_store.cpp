/*
 * Holds the settings in three maps that Load fills from the INI file and Save writes back; the
 * read and write methods touch only the maps. Text is cp1251 in memory and is converted at the
 * file boundary, except for properties, which pass through unchanged. Some values are obscured on
 * the way out and revealed on the way in, while the proxy password stays in memory only. Load must
 * run before the reads that expect stored settings, and changes last only once Save has run.
 */
#include "shell/settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <array>

#include "text/cp1251.h"

namespace kalvoro {

namespace {

constexpr const char* kSection = "TfrmMain";
// Properties lie beside the values, named component + "." + property; no
// value name has a dot.
constexpr const char* kPasswordName = "ProxyPassword";

// A name added here makes Load drop a value stored earlier as plain text, since RevealValue
// accepts only marked text.
constexpr std::array kObscuredNames = {"UpdateLastID", "PicLastID",   "ProxyUse", "ProxyServer",
                                       "ProxyPort",    "ProxyLogin",  "MesQuit"};
// Repeated over the bytes of a value; with another key, values already stored would be revealed as
// different text.
constexpr std::string_view kObscureKey = "Kalvoro/TfrmMain";
// Must stay one character long, because RevealValue strips exactly one.
constexpr const char* kObscuredMark = "~";

QString ToQString(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }
std::string FromQString(const QString& text) { return Utf8ToCp1251Lossy(text.toStdString()); }

// "listHistory.Items" -> "TfrmMain.listHistory_Items"
QString ListSection(const std::string& property) {
  // Only the last dot changes, and Load turns the last underscore back, so the part after the dot
  // must not contain an underscore.
  std::string section = property;
  const size_t dot = section.rfind('.');
  if (dot != std::string::npos) section[dot] = '_';
  return QString(kSection) + "." + QString::fromStdString(section);
}

// The name follows the program file, so a renamed copy of the program keeps separate settings.
QString DefaultIniPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return folder + "/" + program + ".ini";
}

}  // namespace

bool IsObscuredValue(const std::string& name) {
  for (const char* obscured : kObscuredNames)
    if (name == obscured) return true;
  return false;
}

// XORs each byte with the repeated key, then encodes as Base64 so that any byte fits in the INI
// text. "True" becomes the bytes 1F 13 19 13 and is stored as "~HxMZEw==".
QString ObscureValue(const std::string& cp1251) {
  QByteArray bytes(cp1251.data(), static_cast<qsizetype>(cp1251.size()));
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ kObscureKey[i % kObscureKey.size()]);
  return kObscuredMark + QString::fromLatin1(bytes.toBase64());
}

std::optional<std::string> RevealValue(const QString& stored) {
  if (!stored.startsWith(kObscuredMark)) return std::nullopt;
  // Strict decoding turns a damaged value into nothing instead of into wrong text.
  const auto decoded = QByteArray::fromBase64Encoding(stored.mid(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  std::string text(decoded.decoded.constData(), static_cast<size_t>(decoded.decoded.size()));
  // XOR with the same key undoes ObscureValue.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kObscureKey[i % kObscureKey.size()]);
  return text;
}

SettingsStore::SettingsStore() : SettingsStore(DefaultIniPath()) {}

SettingsStore::SettingsStore(QString iniPath) : ini_path_(std::move(iniPath)) {}

// Entries read replace those of the same name in memory; others already there stay.
void SettingsStore::Load() {
  QSettings file(ini_path_, QSettings::IniFormat);
  file.beginGroup(kSection);
  for (const QString& key : file.childKeys()) {
    const QString stored = file.value(key).toString();
    if (key.contains('.')) {
      properties_[key.toStdString()] = stored;
      continue;
    }
    const std::string name = key.toStdString();
    if (name == kPasswordName) continue;  // never kept in this file
    if (IsObscuredValue(name)) {
      // An unreadable value is left out, so ReadValue answers as if it had never been stored.
      if (auto revealed = RevealValue(stored)) values_[name] = *revealed;
    } else {
      values_[name] = FromQString(stored);
    }
  }
  // Back to the top level, where the list sections lie beside the main one.
  file.endGroup();
  for (const QString& group : file.childGroups()) {
    if (!group.startsWith(QString(kSection) + ".")) continue;
    file.beginGroup(group);
    // A missing or non-numeric count gives 0, and the list is skipped even if items follow.
    const int count = file.value("Count").toInt();
    if (count > 0) {
      std::vector<std::string> items;
      for (int i = 0; i < count; ++i) items.push_back(FromQString(file.value(QString("Item%1").arg(i)).toString()));
      // "TfrmMain.listHistory_Items" -> "listHistory.Items"
      std::string property = group.mid(int(strlen(kSection)) + 1).toStdString();
      const size_t underscore = property.rfind('_');
      if (underscore != std::string::npos) property[underscore] = '.';
      lists_[property] = std::move(items);
    }
    file.endGroup();
  }
}

void SettingsStore::Save() const {
  QSettings file(ini_path_, QSettings::IniFormat);
  file.beginGroup(kSection);
  for (const auto& [name, value] : values_) {
    if (name == kPasswordName) continue;
    file.setValue(QString::fromStdString(name), IsObscuredValue(name) ? ObscureValue(value) : ToQString(value));
  }
  for (const auto& [property, value] : properties_) file.setValue(QString::fromStdString(property), value);
  file.endGroup();
  for (const auto& [property, items] : lists_) {
    // Clears the old section first: a list that shrank from three items to one would otherwise
    // leave Item1 and Item2 behind.
    file.remove(ListSection(property));
    file.beginGroup(ListSection(property));
    file.setValue("Count", static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) file.setValue(QString("Item%1").arg(i), ToQString(items[i]));
    file.endGroup();
  }
  file.sync();
}

std::optional<std::string> SettingsStore::ReadValue(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void SettingsStore::WriteValue(const std::string& name, const std::string& value) { values_[name] = value; }

std::optional<std::vector<std::string>> SettingsStore::ReadList(const std::string& property) const {
  const auto found = lists_.find(property);
  // An empty list written in this session reads as nothing too, just as it would after a restart.
  if (found == lists_.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

void SettingsStore::WriteList(const std::string& property, const std::vector<std::string>& items) {
  lists_[property] = items;
}

std::optional<QString> SettingsStore::ReadProperty(const std::string& property) const {
  const auto found = properties_.find(property);
  if (found == properties_.end()) return std::nullopt;
  return found->second;
}

void SettingsStore::WriteProperty(const std::string& property, const QString& value) { properties_[property] = value; }

}  // namespace kalvoro
