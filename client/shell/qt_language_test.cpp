// Qt's own dialogs and menus speak Russian once the translations are installed (see the test main).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

namespace kalvoro {
namespace {

// A caption may hold '&' before its shortcut letter, and "&Да" would not equal "Да". Only the copy
// that text() returns is changed.
QString Caption(const QAbstractButton* button) { return button->text().remove('&'); }

TEST(QtLanguageTest, QuestionButtonsReadDaAndNet) {
  QMessageBox box(QMessageBox::Question, "Kalvoro", "?", QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(Caption(box.button(QMessageBox::Yes)), QString::fromUtf8("Да"));
  EXPECT_EQ(Caption(box.button(QMessageBox::No)), QString::fromUtf8("Нет"));
  // A second box is needed because button() gives null for a standard button the box was not made
  // with.
  QMessageBox ok(QMessageBox::Information, "Kalvoro", "!", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(Caption(ok.button(QMessageBox::Cancel)), QString::fromUtf8("Отмена"));
}

TEST(QtLanguageTest, FontDialogIsInRussian) {
  QFontDialog dialog;
  // A native dialog would not show its texts through Qt's widgets, which the searches below go
  // through.
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Выбор шрифта"));
  QStringList groups;
  for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) groups << group->title();
  // The dialog gives no access to its inner widgets, so the texts of all of one type are gathered,
  // and the whole list is printed when the wanted one is missing.
  EXPECT_TRUE(groups.contains(QString::fromUtf8("Эффекты"))) << groups.join(", ").toStdString();
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text().remove('&');
  EXPECT_TRUE(labels.contains(QString::fromUtf8("Шрифт"))) << labels.join(", ").toStdString();
  QStringList buttons;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << Caption(button);
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("Отмена"))) << buttons.join(", ").toStdString();
}

TEST(QtLanguageTest, TextFieldMenuIsInRussian) {
  QLineEdit field("text");
  // The caller owns the menu that the field creates, hence the unique_ptr.
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList captions;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) captions << action->text().remove('&').section('\t', 0, 0);  // without the shortcut
  // With no captions the loop below would check nothing and pass.
  ASSERT_FALSE(captions.isEmpty());
  const QRegularExpression cyrillic("[А-Яа-я]");
  // One Cyrillic letter anywhere is enough here, which finds entries left in English without
  // fixing the wording of each.
  for (const QString& caption : captions) EXPECT_TRUE(caption.contains(cyrillic)) << caption.toStdString();
  EXPECT_TRUE(captions.contains(QString::fromUtf8("Копировать"))) << captions.join(", ").toStdString();
}

}  // namespace
}  // namespace kalvoro
