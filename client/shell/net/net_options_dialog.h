// NetOptionsDialog: the connection dialog. The four proxy fields are usable only
// while "Использовать прокси" is ticked; OK stores the values and applies them
// to every request of the program; Cancel changes nothing.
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

  QCheckBox* cbUseProxy() const { return cbUseProxy_; }
  QLineEdit* edProxy() const { return edProxy_; }
  QLineEdit* edPort() const { return edPort_; }
  QLineEdit* edUser() const { return edUser_; }
  QLineEdit* edPassword() const { return edPassword_; }
  QPushButton* bOK() const { return bOK_; }
  QPushButton* bCancel() const { return bCancel_; }

 private:
  ProxySettings& proxy_;
  QCheckBox* cbUseProxy_;
  QLineEdit* edProxy_;
  QLineEdit* edPort_;
  QLineEdit* edUser_;
  QLineEdit* edPassword_;
  QPushButton* bOK_;
  QPushButton* bCancel_;
};

// What the user is told when the desktop has no secret store for the password (cp1251).
const std::string& SessionOnlyPasswordText();

}  // namespace kalvoro
