/*
 * Tests the settings store through real INI files in a temporary folder. A restart is imitated by
 * saving one store and loading a second from the same path, so values can reach the second only
 * through the file. Other tests check the raw text of the file, or write it by hand to give Load
 * input that Save does not produce.
 */
#include "shell/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "text/cp1251_literal.h"

namespace kalvoro {
namespace {

using namespace literals;

class SettingsStoreTest : public ::testing::Test {
 protected:
  QString Path() const { return dir_.filePath("kalvoro.ini"); }
  QString FileText() const {
    QFile file(Path());
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
  }
  // Each test gets a fresh fixture, and so an empty folder of its own.
  QTemporaryDir dir_;
};

// MesQuit takes the obscured path and FontSize the plain one; RestorePage was never written and
// must read as nothing.
TEST_F(SettingsStoreTest, ValuesListsAndPropertiesSurviveARestart) {
  SettingsStore store(Path());
  store.Load();
  store.WriteValue("FontSize", "15");
  store.WriteValue("MesQuit", "True");
  store.WriteList("listHistory.Items", {std::string("СОДЕРЖАНИЕ"_cp), "B"});
  store.WriteProperty("cxGrid1.Font", "Arial,13,-1,5,400,0,0,0,0,0");
  store.Save();

  SettingsStore again(Path());
  again.Load();
  EXPECT_EQ(again.ReadValue("FontSize"), "15");
  EXPECT_EQ(again.ReadValue("MesQuit"), "True");
  EXPECT_EQ(again.ReadValue("RestorePage"), std::nullopt);
  EXPECT_EQ(again.ReadList("listHistory.Items"), (std::vector<std::string>{std::string("СОДЕРЖАНИЕ"_cp), "B"}));
  EXPECT_EQ(again.ReadProperty("cxGrid1.Font"), QString("Arial,13,-1,5,400,0,0,0,0,0"));
}

// Pins the layout on disk, including the dot of the list name turned into an underscore.
TEST_F(SettingsStoreTest, FileHasSectionsCountAndItems) {
  SettingsStore store(Path());
  store.WriteValue("FontSize", "14");
  store.WriteList("listHistory.Items", {"A", "B"});
  store.Save();
  const QString text = FileText();
  EXPECT_TRUE(text.contains("[TfrmMain]\nFontSize=14\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("[TfrmMain.listHistory_Items]\nCount=2\nItem0=A\nItem1=B\n")) << text.toStdString();
}

// The raw text must show neither the server nor the password, not even the password's name, yet
// the server comes back after loading.
TEST_F(SettingsStoreTest, MarkedValuesAreObscuredAndPasswordNeverWritten) {
  SettingsStore store(Path());
  store.WriteValue("ProxyServer", "proxy.example.org");
  store.WriteValue("ProxyPassword", "secret-word");
  store.Save();
  const QString text = FileText();
  EXPECT_FALSE(text.contains("proxy.example.org"));
  EXPECT_FALSE(text.contains("secret-word"));
  EXPECT_FALSE(text.contains("ProxyPassword"));
  SettingsStore again(Path());
  again.Load();
  EXPECT_EQ(again.ReadValue("ProxyServer"), "proxy.example.org");
}

TEST_F(SettingsStoreTest, ListWithCountZeroOrMissingReadsAsNothing) {
  QFile file(Path());
  file.open(QIODevice::WriteOnly);
  // The first list has an item but a count of 0, the second an item and no count; neither may be
  // loaded.
  file.write("[TfrmMain.listHistory_Items]\nCount=0\nItem0=A\n[TfrmMain.listBookmarks_Strings]\nItem0=B\n");
  file.close();
  SettingsStore store(Path());
  store.Load();
  EXPECT_EQ(store.ReadList("listHistory.Items"), std::nullopt);
  EXPECT_EQ(store.ReadList("listBookmarks.Strings"), std::nullopt);
}

TEST(ObscuredValue, RoundTripsAnyBytes) {
  // The explicit length 3 keeps the leading zero byte, which would otherwise end the string at
  // once.
  const std::string bytes = std::string("\0\x01\xFF", 3) + std::string("Прокси"_cp);
  EXPECT_EQ(RevealValue(ObscureValue(bytes)), bytes);
  // Text without the mark is refused, not returned as it stands.
  EXPECT_EQ(RevealValue("plain"), std::nullopt);
}

}  // namespace
}  // namespace kalvoro
