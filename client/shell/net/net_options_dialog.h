// NetOptionsDialog: the connection dialog. The four proxy fields are usable only
// while "Использовать прокси" is ticked; OK stores the values and applies them
// to every request of the program (a ticked proxy without a server is refused,
// the dialog stays); Cancel changes nothing.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kalvoro {

class ProxySettings;

class NetOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  NetOptionsDialog(ProxySettings& proxy, QWidget* parent = nullptr);

  void UpdateProxyFields();
  void SaveAndClose();

  QCheckBox* UseProxyBox() const { return use_proxy_box_; }
  QLineEdit* ProxyField() const { return proxy_field_; }
  QLineEdit* PortField() const { return port_field_; }
  QLineEdit* UserField() const { return user_field_; }
  QLineEdit* PasswordField() const { return password_field_; }
  QPushButton* OkButton() const { return ok_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }

 private:
  ProxySettings& proxy_;
  QCheckBox* use_proxy_box_;
  QLineEdit* proxy_field_;
  QLineEdit* port_field_;
  QLineEdit* user_field_;
  QLineEdit* password_field_;
  QPushButton* ok_button_;
  QPushButton* cancel_button_;
};

// What the user is told when the desktop has no secret store for the password (cp1251).
const std::string& SessionOnlyPasswordText();
// What the user is told when OK finds the proxy ticked without a server (cp1251).
const std::string& MissingProxyServerText();

}  // namespace kalvoro
