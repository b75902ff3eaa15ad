#include "shell/net/net_options_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/cp1251_literal.h"
#include "shell/messages.h"
#include "shell/net/proxy_settings.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace literals;

namespace {

// Typed password characters show as "*".
class StarPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

const std::string& SessionOnlyPasswordText() {
  static const std::string text(
      "Хранилище паролей рабочего стола недоступно, поэтому пароль прокси-сервера не сохранён: "
      "он будет действовать только до закрытия программы."_cp);
  return text;
}

NetOptionsDialog::NetOptionsDialog(ProxySettings& proxy, QWidget* parent)
    : QDialog(parent),
      proxy_(proxy),
      cbUseProxy_(new QCheckBox(ToQ("Использовать прокси"_cp), this)),
      edProxy_(new QLineEdit(ToQ(proxy.Stored(kProxyServer)), this)),
      edPort_(new QLineEdit(QString::number(proxy.StoredPort()), this)),
      edUser_(new QLineEdit(ToQ(proxy.Stored(kProxyLogin)), this)),
      edPassword_(new QLineEdit(ToQ(proxy.Stored(kProxyPassword)), this)),
      bOK_(new QPushButton("OK", this)),
      bCancel_(new QPushButton(ToQ("Отмена"_cp), this)) {
  setWindowTitle(ToQ("Настройки соединения"_cp));
  setModal(true);
  auto* starStyle = new StarPasswordStyle;
  starStyle->setParent(edPassword_);
  edPassword_->setStyle(starStyle);
  edPassword_->setEchoMode(QLineEdit::Password);
  cbUseProxy_->setChecked(proxy.StoredUse());

  auto* group = new QGroupBox(ToQ(" Настройка прокси "_cp), this);
  auto* form = new QFormLayout(group);
  form->addRow(cbUseProxy_);
  form->addRow(ToQ("Прокси-сервер"_cp), edProxy_);
  form->addRow(ToQ("Порт"_cp), edPort_);
  form->addRow(ToQ("Имя пользователя"_cp), edUser_);
  form->addRow(ToQ("Пароль"_cp), edPassword_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(bOK_);
  buttons->addWidget(bCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  bOK_->setDefault(true);

  connect(cbUseProxy_, &QCheckBox::clicked, this, &NetOptionsDialog::UpdateProxyFields);
  connect(bOK_, &QPushButton::clicked, this, &NetOptionsDialog::SaveAndClose);
  connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);
  UpdateProxyFields();
}

void NetOptionsDialog::UpdateProxyFields() {
  const bool use = cbUseProxy_->isChecked();
  for (QLineEdit* field : {edProxy_, edPort_, edUser_, edPassword_}) {
    field->setEnabled(use);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, palette().color(use ? QPalette::Base : QPalette::Button));
    field->setPalette(colours);
  }
}

void NetOptionsDialog::SaveAndClose() {
  const bool kept = proxy_.SaveProxySettings(cbUseProxy_->isChecked(), FromQ(edProxy_->text()),
                                             FromQ(edPassword_->text()), FromQ(edUser_->text()),
                                             FromQ(edPort_->text()));
  if (!kept && proxy_.TakeSessionOnlyNotice()) ShowWarning(this, SessionOnlyPasswordText());
  accept();
}

}  // namespace kalvoro
