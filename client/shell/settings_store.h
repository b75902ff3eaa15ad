// The main window's per-user settings store: named values, string lists and a
// few control properties, read once when the main window is created and
// written back when it closes. Values live in memory in between.
//
// The file is an INI file in the user's configuration folder named after the
// program file. Values lie in the section "TfrmMain"; a stored string list in
// a section "TfrmMain." + component + "_" + property ("TfrmMain.listHistory_Items")
// with "Count" and "Item0", "Item1", ...
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kalvoro {

class SettingsStore {
 public:
  // The store of this program for the current user.
  SettingsStore();
  // A store in the given INI file.
  explicit SettingsStore(QString iniPath);

  // Reads every value and list from the file into memory.
  void Load();
  // Writes the memory copy back to the file.
  void Save() const;

  // cp1251 text of a value, or nothing for a name the store does not know.
  std::optional<std::string> ReadValue(const std::string& name) const;
  // Changes the memory copy; a new name is added.
  void WriteValue(const std::string& name, const std::string& value);

  // A stored string list ("listHistory.Items"): nothing when its stored
  // "Count" is 0 or missing, so that the list in memory stays as it was.
  std::optional<std::vector<std::string>> ReadList(const std::string& property) const;
  void WriteList(const std::string& property, const std::vector<std::string>& items);

  // Opaque control properties: fonts ("cxGrid1.Font") and the window placement.
  std::optional<QString> ReadProperty(const std::string& property) const;
  void WriteProperty(const std::string& property, const QString& value);

  const QString& FileName() const { return ini_path_; }

 private:
  QString ini_path_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::vector<std::string>> lists_;
  std::map<std::string, QString> properties_;
};

// Values written in a reversible obscured form rather than as plain text.
bool IsObscuredValue(const std::string& name);
QString ObscureValue(const std::string& cp1251);
std::optional<std::string> RevealValue(const QString& stored);

}  // namespace kalvoro
