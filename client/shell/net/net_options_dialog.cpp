/*
 * Shows the stored proxy values in a modal form and hands the typed ones back to ProxySettings.
 * The constructor fills the fields from the stored values, then runs UpdateProxyFields once so
 * that their state fits the check box before the first click. OK goes through SaveAndClose, which
 * either warns and leaves the dialog open or saves and accepts. Cancel rejects without a call to
 * the settings.
 */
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
    // The hint's result is the character code that the line edit draws for each hidden character.
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

const std::string& SessionOnlyPasswordText() {
  // Built on the first call and kept, so the returned reference stays valid while the program
  // runs.
  static const std::string text(
      "Хранилище паролей рабочего стола недоступно, поэтому пароль прокси-сервера не сохранён: "
      "он будет действовать только до закрытия программы."_cp);
  return text;
}

const std::string& MissingProxyServerText() {
  static const std::string text(
      "Не указан прокси-сервер. Впишите его адрес или снимите флажок \"Использовать прокси\"."_cp);
  return text;
}

NetOptionsDialog::NetOptionsDialog(ProxySettings& proxy, QWidget* parent)
    : QDialog(parent),
      proxy_(proxy),
      use_proxy_box_(new QCheckBox(ToQ("Использовать прокси"_cp), this)),
      proxy_field_(new QLineEdit(ToQ(proxy.Stored(kProxyServer)), this)),
      port_field_(new QLineEdit(QString::number(proxy.StoredPort()), this)),
      user_field_(new QLineEdit(ToQ(proxy.Stored(kProxyLogin)), this)),
      password_field_(new QLineEdit(ToQ(proxy.Stored(kProxyPassword)), this)),
      ok_button_(new QPushButton("OK", this)),
      cancel_button_(new QPushButton(ToQ("Отмена"_cp), this)) {
  setWindowTitle(ToQ("Настройки соединения"_cp));
  setModal(true);
  auto* starStyle = new StarPasswordStyle;
  // setStyle does not take ownership; as a child of the field, the style is deleted together with
  // it.
  starStyle->setParent(password_field_);
  password_field_->setStyle(starStyle);
  password_field_->setEchoMode(QLineEdit::Password);
  use_proxy_box_->setChecked(proxy.StoredUse());

  auto* group = new QGroupBox(ToQ(" Настройка прокси "_cp), this);
  auto* form = new QFormLayout(group);
  form->addRow(use_proxy_box_);
  form->addRow(ToQ("Прокси-сервер"_cp), proxy_field_);
  form->addRow(ToQ("Порт"_cp), port_field_);
  form->addRow(ToQ("Имя пользователя"_cp), user_field_);
  form->addRow(ToQ("Пароль"_cp), password_field_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_button_);
  buttons->addWidget(cancel_button_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  ok_button_->setDefault(true);

  // clicked comes from the user or from click(), not from setChecked, so code that ticks the box
  // by setChecked must call UpdateProxyFields itself.
  connect(use_proxy_box_, &QCheckBox::clicked, this, &NetOptionsDialog::UpdateProxyFields);
  connect(ok_button_, &QPushButton::clicked, this, &NetOptionsDialog::SaveAndClose);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
  UpdateProxyFields();
}

void NetOptionsDialog::UpdateProxyFields() {
  const bool use = use_proxy_box_->isChecked();
  for (QLineEdit* field : {proxy_field_, port_field_, user_field_, password_field_}) {
    field->setEnabled(use);
    QPalette colours = field->palette();
    // The colour comes from the dialog's palette, because the field's own Base is overwritten
    // here: once greyed, the field could not give back its normal background.
    colours.setColor(QPalette::Base, palette().color(use ? QPalette::Base : QPalette::Button));
    field->setPalette(colours);
  }
}

void NetOptionsDialog::SaveAndClose() {
  // Blanks alone count as no server. With the box off, an empty server is accepted and saved.
  if (use_proxy_box_->isChecked() && proxy_field_->text().trimmed().isEmpty()) {
    ShowWarning(this, MissingProxyServerText());
    proxy_field_->setFocus();
    return;
  }
  const bool kept = proxy_.SaveProxySettings(use_proxy_box_->isChecked(), FromQ(proxy_field_->text()),
                                             FromQ(password_field_->text()), FromQ(user_field_->text()),
                                             FromQ(port_field_->text()));
  // The order of the two conditions matters: asking TakeSessionOnlyNotice uses the notice up, so
  // it is asked only after a password was really not kept.
  if (!kept && proxy_.TakeSessionOnlyNotice()) ShowWarning(this, SessionOnlyPasswordText());
  accept();
}

}  // namespace kalvoro
