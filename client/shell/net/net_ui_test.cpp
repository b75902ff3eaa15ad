// The connection dialog and the proxy settings on a real settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "shell/net/address_settings.h"
#include "text/cp1251_literal.h"
#include "shell/net/net_options_dialog.h"
#include "shell/net/proxy_settings.h"
#include "shell/qt_text.h"
#include "shell/net/secret_store.h"
#include "shell/settings_store.h"
#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace literals;

// A secret store in memory. With available set to false it acts like a desktop without one: reads
// give nothing and writes report failure, while entries already held stay in the map.
class MemorySecrets : public SecretStore {
 public:
  std::optional<std::string> ReadSecret(const std::string& key) override {
    if (!available || !secrets.contains(key)) return std::nullopt;
    return secrets[key];
  }
  bool WriteSecret(const std::string& key, const std::string& secret) override {
    if (available) secrets[key] = secret;
    return available;
  }
  bool available = true;
  std::map<std::string, std::string> secrets;
};

class NetOptionsTest : public ::testing::Test {
 protected:
  // Closes the next message box, recording its text.
  void AnswerBoxes() {
    // The timer has to run before the click that opens a box, because it fires in the event loop
    // that runs while the box is open. It keeps polling, so one call answers every later box of
    // the test as well. The cast passes over other modal widgets, such as the connection dialog
    // itself.
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes_.push_back(box->text());
        box->accept();
      }
    });
    timer->start();
    timers_.push_back(timer);
  }
  void TearDown() override {
    // The timers belong to qApp, which outlives the fixture, and their handler writes to boxes_;
    // one left running would reach into a destroyed test object.
    for (QTimer* timer : timers_) delete timer;
  }

  // Members are built in the order of declaration: the path comes before the store that opens it,
  // and both stores come before proxy_, which holds references to them.
  std::string ini_ = sync_testing::NewTestFolder("net") + "kalvoro.ini";
  SettingsStore store_{QString::fromStdString(ini_)};
  MemorySecrets secrets_;
  ProxySettings proxy_{store_, secrets_};
  std::vector<QString> boxes_;
  std::vector<QTimer*> timers_;
};

TEST_F(NetOptionsTest, FieldsAreUsableOnlyWhileTheBoxIsTicked) {
  NetOptionsDialog dialog(proxy_);
  EXPECT_EQ(dialog.windowTitle(), ToQ("Настройки соединения"_cp));
  EXPECT_FALSE(dialog.UseProxyBox()->isChecked());
  EXPECT_EQ(dialog.PortField()->text(), "8080");
  // A usable field has the dialog's Base colour as its background, a disabled one the Button
  // colour.
  const QColor window = dialog.palette().color(QPalette::Base);
  const QColor face = dialog.palette().color(QPalette::Button);
  const auto fields = {dialog.ProxyField(), dialog.PortField(), dialog.UserField(), dialog.PasswordField()};
  for (QLineEdit* field : fields) {
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->palette().color(QPalette::Base), face);
  }
  // click() emits clicked and so runs UpdateProxyFields; setChecked would leave the fields
  // disabled.
  dialog.UseProxyBox()->click();
  for (QLineEdit* field : fields) {
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->palette().color(QPalette::Base), window);
  }
  dialog.UseProxyBox()->click();
  for (QLineEdit* field : fields) EXPECT_FALSE(field->isEnabled());
  EXPECT_EQ(dialog.PasswordField()->echoMode(), QLineEdit::Password);
}

TEST_F(NetOptionsTest, PortWithALetterKeepsThePreviousPort) {
  // The entries build on each other: "31a8" and "" are not whole numbers, so 3128 from the first
  // save stays until "8000" replaces it.
  const std::pair<const char*, int> entries[] = {{"3128", 3128}, {"31a8", 3128}, {"", 3128}, {"8000", 8000}};
  for (const auto& [text, port] : entries) {
    proxy_.SaveProxySettings(true, "proxy.local", "", "user", text);
    EXPECT_EQ(proxy_.Record().port, port) << text;
  }
  EXPECT_TRUE(proxy_.Record().use);
  EXPECT_EQ(proxy_.Record().server, "proxy.local");
  EXPECT_EQ(proxy_.Record().user, "user");
}

// Ticks the box and types a proxy with its user and password.
void Fill(NetOptionsDialog& dialog) {
  // click() toggles, so the dialog must come with the box off; on a stored ticked proxy this would
  // untick it.
  dialog.UseProxyBox()->click();
  dialog.ProxyField()->setText("10.0.0.1");
  dialog.PortField()->setText("3128");
  dialog.UserField()->setText(ToQ("Иван"_cp));
  dialog.PasswordField()->setText("pw");
}

TEST_F(NetOptionsTest, OkStoresAndAppliesCancelChangesNothing) {
  {
    NetOptionsDialog dialog(proxy_);
    Fill(dialog);
    dialog.CancelButton()->click();
  }
  EXPECT_FALSE(proxy_.Record().use);
  // No value at all is stored, not even an empty one, since Cancel never reaches
  // SaveProxySettings.
  EXPECT_FALSE(store_.ReadValue(kProxyServer));
  NetOptionsDialog dialog(proxy_);
  Fill(dialog);
  dialog.OkButton()->click();
  EXPECT_TRUE(proxy_.Record().use);
  EXPECT_EQ(proxy_.Record().server, "10.0.0.1");
  EXPECT_EQ(proxy_.Record().port, 3128);
  EXPECT_EQ(proxy_.Record().user, std::string("Иван"_cp));
  EXPECT_EQ(proxy_.Record().password, "pw");
  // A second dialog reads the stored values afresh, and its enabled password field shows that the
  // constructor already applied the ticked state.
  NetOptionsDialog again(proxy_);
  EXPECT_TRUE(again.UseProxyBox()->isChecked());
  EXPECT_EQ(again.PortField()->text(), "3128");
  EXPECT_TRUE(again.PasswordField()->isEnabled());
}

TEST_F(NetOptionsTest, PasswordLivesInTheSecretStoreNeverInTheFile) {
  proxy_.SaveProxySettings(true, "10.0.0.1", "topsecret", "user", "3128");
  // Save puts the values on disk first; without it the searches below could pass on a file that
  // was never written.
  store_.Save();
  EXPECT_EQ(sync_testing::ReadFile(ini_).find("topsecret"), std::string::npos);
  EXPECT_EQ(sync_testing::ReadFile(ini_).find(kProxyPassword), std::string::npos);

  // A second store on the same file plays a restarted program, while secrets_ lives on as the
  // desktop's store would. The path must be the same, because it is part of the key of the secret.
  SettingsStore restarted{QString::fromStdString(ini_)};
  restarted.Load();
  ProxySettings proxy(restarted, secrets_);
  // LoadPassword has to come first: ApplyProxySettings copies the stored values, and would
  // otherwise find no password among them.
  proxy.LoadPassword();
  proxy.ApplyProxySettings();
  EXPECT_EQ(proxy.Record().password, "topsecret");
  EXPECT_EQ(proxy.Record().server, "10.0.0.1");
}

TEST_F(NetOptionsTest, WithoutASecretStoreThePasswordLastsTheSessionAndTheUserIsTold) {
  secrets_.available = false;
  AnswerBoxes();
  NetOptionsDialog dialog(proxy_);
  dialog.UseProxyBox()->click();
  dialog.ProxyField()->setText("10.0.0.1");
  dialog.PasswordField()->setText("topsecret");
  dialog.OkButton()->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], ToQ(SessionOnlyPasswordText()));
  EXPECT_EQ(proxy_.Record().password, "topsecret");
  store_.Save();
  EXPECT_EQ(sync_testing::ReadFile(ini_).find("topsecret"), std::string::npos);

  // Told once a session; and a proxy that is off or has no password needs no store.
  const struct {
    // The first two saves fail to keep the password, but the notice is already used up. The last
    // two count as kept, because the proxy is off or the password is empty.
    bool use;
    const char* password;
  } later[] = {{true, "topsecret"}, {true, "other"}, {false, "topsecret"}, {true, ""}};
  for (const auto& save : later) {
    // The server field is filled from the save above; with an empty one the ticked cases would
    // raise the missing server warning and add boxes.
    NetOptionsDialog other(proxy_);
    other.UseProxyBox()->setChecked(save.use);
    other.PasswordField()->setText(save.password);
    other.OkButton()->click();
  }
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(NetOptionsTest, ProxyOffOrWithoutPasswordNeverWarnsAboutTheSecretStore) {
  secrets_.available = false;
  AnswerBoxes();
  // The fixture is new for each test, so the one notice of the session is still unused here, and
  // an empty boxes_ means that no save asked for it.
  for (const bool use : {false, true}) {
    NetOptionsDialog dialog(proxy_);
    dialog.UseProxyBox()->setChecked(use);
    dialog.ProxyField()->setText("10.0.0.1");
    dialog.PasswordField()->setText(use ? "" : "topsecret");
    dialog.OkButton()->click();
  }
  EXPECT_TRUE(boxes_.empty());
}

// A ticked proxy needs a server: OK without one (or with blanks only) says
// so, keeps the dialog open with what was typed and stores nothing.
TEST_F(NetOptionsTest, ProxyWithoutAServerIsRefusedAndTheDialogStays) {
  AnswerBoxes();
  NetOptionsDialog dialog(proxy_);
  // The dialog must be shown for the visibility checks below to tell a refused OK from an accepted
  // one.
  dialog.show();
  dialog.UseProxyBox()->click();
  dialog.UserField()->setText("user");
  for (const char* server : {"", "   "}) {
    dialog.ProxyField()->setText(server);
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible()) << '"' << server << '"';
  }
  // One warning for each refused click: unlike the notice about the password, this one repeats.
  EXPECT_EQ(boxes_, (std::vector<QString>{ToQ(MissingProxyServerText()), ToQ(MissingProxyServerText())}));
  // The refusal comes before the first write, so not even the flag of the ticked box is stored.
  EXPECT_FALSE(store_.ReadValue(kProxyUse));
  EXPECT_FALSE(proxy_.Record().use);
  EXPECT_EQ(dialog.UserField()->text(), "user");

  dialog.ProxyField()->setText("10.0.0.1");
  dialog.OkButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(proxy_.Record().use);
  EXPECT_EQ(proxy_.Record().server, "10.0.0.1");
}

TEST_F(NetOptionsTest, AddressesAreStoredValuesWithDefaults) {
  ProgramAddresses defaults = ReadAddresses(store_);
  EXPECT_EQ(defaults.site_address, ProgramAddresses{}.site_address);
  EXPECT_EQ(ReadUpdatePublicKey(store_), kReleasePublicKey);
  // The slash at the end is there to be dropped on reading; the forum address is left unstored and
  // must keep its default beside the stored ones.
  store_.WriteValue(kSiteAddress, "http://127.0.0.1:8080/");
  store_.WriteValue(kUpdateServerAddress, "http://updates.local");
  const ProgramAddresses stored = ReadAddresses(store_);
  EXPECT_EQ(stored.site_address, "http://127.0.0.1:8080");
  EXPECT_EQ(stored.update_server_address, "http://updates.local");
  EXPECT_EQ(stored.forum_address, ProgramAddresses{}.forum_address);
}

}  // namespace
}  // namespace kalvoro

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
  // before; "offscreen" lets the widgets work without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
