// The export windows driven as the user drives them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "shell/export/box_watcher.h"
#include "text/cp1251_literal.h"
#include "shell/export/html_export_window.h"
#include "shell/export/lexicon_export_window.h"
#include "export/export_fixture.h"
#include "shell/path_text.h"
#include "shell/export/zim_export_window.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Every test starts with the same four articles, from which the expected counts below follow.
class ExportWindowsTest : public ExportFixture {
 protected:
  ExportWindowsTest() {
    for (std::string_view title : {"АИСТ"_cp, "БУКВА"_cp, "ВОДА"_cp, "ЯБЛОКО"_cp})
      AddArticle({.title = title, .text = "Текст"_cp});
  }

  // Clicks "OK" and returns the texts of the boxes shown meanwhile.
  static QStringList ClickOk(QDialog& form) {
    // A message box would block the click until answered, so the watcher has to live before it.
    // The export runs inside the click, and the texts are complete when it returns.
    BoxWatcher boxes;
    QTest::mouseClick(Button(form, "bOk"), Qt::LeftButton);
    return boxes.Texts();
  }
  static QPushButton* Button(QDialog& form, const char* name) { return form.findChild<QPushButton*>(name); }
  // The label's text as it reads: paths carry invisible break marks.
  static QString Text(QDialog& form, const char* name) {
    return WithoutPathMarks(form.findChild<QLabel*>(name)->text());
  }
  static QLineEdit* File(QDialog& form) { return form.findChild<QLineEdit*>("edFile"); }

  // The ZIM export needs the logo as a PNG picture: the build's.
  void PrepareZimExport() {
    const fs::path built = std::getenv("KALVORO_APP_DIR");
    fs::copy_file(built / "kalvoro.png", App() / "kalvoro.png", fs::copy_options::overwrite_existing);
  }
};

TEST_F(ExportWindowsTest, HtmlWindowShowsItsFolderAndFinishesWithTheInformationBox) {
  HtmlExportWindow form(Data(), {});
  form.show();
  const QString folder = QString::fromStdString((App() / "HTML").string()) + "/";
  EXPECT_EQ(form.windowTitle(), Utf8("Экспорт в HTML"));
  EXPECT_EQ(Text(form, "lblText"), Utf8("Содержимое энциклопедии будет записано в виде набора HTML файлов в папку ") + folder);
  EXPECT_TRUE(Button(form, "bOk")->isDefault());
  EXPECT_EQ(Button(form, "bCancel")->text(), Utf8("Отмена"));

  EXPECT_EQ(ClickOk(form), QStringList{Utf8("Экспорт в HTML закончен. Смотрите папку ") + folder});
  // The label keeps its last text after the window has closed: all four articles, 100%.
  EXPECT_EQ(Text(form, "lblProgress"), Utf8("Импортировано 4 статей из 4 (100%)"));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::exists(App() / "HTML" / "index.html"));
}

// The cancel click arrives in the middle of the export: the zero timer fires whenever the export
// lets events be processed.
TEST_F(ExportWindowsTest, CancelDuringTheHtmlExportStopsItAndClosesTheWindow) {
  HtmlExportWindow form(Data(), {});
  form.show();
  // Pressed while the first article's progress is shown.
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // The space after the 1 makes the prefix match the first article's count only, not 10 or 12.
    if (Text(form, "lblProgress").startsWith(Utf8("Импортировано 1 "))) QTest::mouseClick(Button(form, "bCancel"), Qt::LeftButton);
  });
  cancel.start(0);
  // A cancelled export closes the window without any box.
  EXPECT_TRUE(ClickOk(form).isEmpty());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  // Exactly one article file shows that the export finished the current article and began no
  // other; the index was not written either.
  EXPECT_EQ(std::distance(fs::directory_iterator(App() / "HTML" / "files"), {}), 1);
  EXPECT_FALSE(fs::exists(App() / "HTML" / "index.html"));
}

TEST_F(ExportWindowsTest, HtmlFailureIsShownAndTheWindowStaysWithOkDisabled) {
  // A plain file of that name keeps the folder from being created.
  WriteFile(App() / "HTML", "a file where the folder belongs");
  HtmlExportWindow form(Data(), {});
  form.show();
  EXPECT_EQ(ClickOk(form), QStringList{Utf8("Не могу создать папку!")});
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(Button(form, "bOk")->isEnabled());
  // "OK" stays disabled after a failure, so the window can only be left through a cancel.
  QTest::mouseClick(Button(form, "bCancel"), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ExportWindowsTest, VqWindowKeepsTheTextWhenTheCheckBoxIsSet) {
  LexiconExportWindow form(Data(), {}, Programs());
  form.show();
  EXPECT_EQ(form.windowTitle(), Utf8("Экспорт в vq"));
  EXPECT_EQ(Text(form, "lblText"), Utf8("Экспорт в формат популярного словаря Tolkar (для КПК)."));
  auto* keep = form.findChild<QCheckBox*>("cbKeepText");
  EXPECT_EQ(keep->text(), Utf8("После экспорта не удалять промежуточный текстовый файл"));
  EXPECT_FALSE(keep->isChecked());
  keep->setChecked(true);

  EXPECT_EQ(ClickOk(form),
            QStringList{Utf8("Экспорт в vq закончен. Смотрите файл kalvoro.vq в папке ") +
                        QString::fromStdString(Data().AppFolder())});
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::exists(App() / "kalvoro.vq"));
  const std::string text = ReadFile(App() / "kalvoro.txt");
  // The text file holds one line for each of the four articles.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST_F(ExportWindowsTest, PackerThatCannotStartIsShownAndEscapeClosesTheWindow) {
  // Without the packer the export fails only at its second step, after the text file has been
  // written.
  fs::remove(fs::path(Programs()) / "vqpack");
  LexiconExportWindow form(Data(), {}, Programs());
  form.show();
  EXPECT_EQ(ClickOk(form), QStringList{Utf8("Ошибка запуска: vqpack kalvoro.txt kalvoro.vq")});
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(Button(form, "bOk")->isEnabled());
  // The text file stays after the failure, although the check box is not set.
  EXPECT_TRUE(fs::exists(App() / "kalvoro.txt"));
  // QDialog turns Escape into reject(), the same way out as "Отмена".
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ExportWindowsTest, ZimWindowExportsToTheFileGivenAndFinishesWithTheInformationBox) {
  PrepareZimExport();
  ZimExportWindow form(Data(), {}, Programs());
  form.show();
  EXPECT_EQ(form.windowTitle(), Utf8("Экспорт в формат ZIM"));
  EXPECT_TRUE(Text(form, "lblText").startsWith(Utf8("Энциклопедия будет записана в один файл формата ZIM")));
  // The window suggests kalvoro.zim in the encyclopedia's folder until the user enters another
  // file.
  EXPECT_EQ(File(form)->text(), QString::fromStdString((App() / "kalvoro.zim").string()));
  EXPECT_EQ(Button(form, "bChoose")->text(), Utf8("Обзор..."));
  // A Cyrillic name shows that the path survives the way from the input field to the file system
  // and into the closing message.
  const fs::path archive = App() / "Энциклопедия.zim";
  File(form)->setText(QString::fromStdString(archive.string()));

  EXPECT_EQ(ClickOk(form),
            QStringList{Utf8("Экспорт в формат ZIM закончен. Файл ") + QString::fromStdString(archive.string())});
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(Text(form, "lblProgress").isEmpty());
  EXPECT_TRUE(fs::is_regular_file(archive));
}

TEST_F(ExportWindowsTest, CancelInTheZimWindowStopsTheExportAndLeavesNoFile) {
  PrepareZimExport();
  ZimExportWindow form(Data(), {}, Programs());
  form.show();
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // Any progress count will do here, since the archive must be absent however far the export
    // came.
    if (Text(form, "lblProgress").startsWith(Utf8("Импортировано"))) {
      QTest::mouseClick(Button(form, "bCancel"), Qt::LeftButton);
      // One click is enough; the timer must not press the button again while the export winds
      // down.
      cancel.stop();
    }
  });
  cancel.start(0);
  EXPECT_TRUE(ClickOk(form).isEmpty());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  // Neither a finished archive nor a partial file with ".part-" in its name may remain in the
  // folder.
  for (const auto& entry : fs::directory_iterator(App())) EXPECT_NE(entry.path().extension(), ".zim");
  for (const auto& entry : fs::directory_iterator(App()))
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos);
}

TEST_F(ExportWindowsTest, ZimFailureIsShownAndTheWindowStaysWithOkDisabled) {
  PrepareZimExport();
  // The archive's folder does not exist, and the message is expected to begin with the path that
  // failed.
  const QString missing = QString::fromStdString((App() / "нет такой папки" / "kalvoro.zim").string());
  struct Case {
    QString file;
    QString box_start;
  };
  const Case cases[] = {
      {missing, missing},
      {"  ", Utf8("Укажите файл, в который записать энциклопедию.")},
  };
  for (const Case& c : cases) {
    // Each case needs a new window, because a failure leaves "OK" disabled.
    ZimExportWindow form(Data(), {}, Programs());
    form.show();
    File(form)->setText(c.file);
    const QStringList boxes = ClickOk(form);
    // Stops the test here when no box came, since the next line reads the first one.
    ASSERT_EQ(boxes.size(), 1) << c.file.toStdString();
    EXPECT_TRUE(boxes[0].startsWith(c.box_start)) << boxes[0].toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(Button(form, "bOk")->isEnabled());
    QTest::mouseClick(Button(form, "bCancel"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
  }
}

}  // namespace
}  // namespace kalvoro
