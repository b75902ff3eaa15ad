#include "shell/menu_accelerators.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

namespace kalvoro {
namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

QStringList U(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << U(text);
  return list;
}

TEST(MenuAcceleratorsTest, ChoosesOneFreeLetterPerCaption) {
  const struct {
    QStringList captions;
    QStringList marked;
  } cases[] = {
      // A word's first letter where it is free, then any Cyrillic letter.
      {U({"Содержание", "Случайная статья", "Печать...", "Предварительный просмотр..."}),
       U({"&Содержание", "С&лучайная статья", "&Печать...", "П&редварительный просмотр..."})},
      // Every word's first letter comes before other letters.
      {U({"Увеличить шрифт", "Уменьшить шрифт"}), U({"&Увеличить шрифт", "Уменьшить &шрифт"})},
      // Cyrillic before Latin, even where the Latin letter starts the caption.
      {U({"Cинхронизировать энциклопедию...", "в HTML...", "в формат ZIM..."}),
       U({"Cинхронизировать &энциклопедию...", "&в HTML...", "в &формат ZIM..."})},
      // A letter already marked stays and is taken; "&&" is a shown "&".
      {U({"Вы&ход", "Вход", "A && B"}), U({"Вы&ход", "&Вход", "&A && B"})},
      // The keys after a tab are no caption; an empty caption stays empty.
      {U({"Ф\tCtrl+F", "", "Фа\tAlt+1"}), U({"&Ф\tCtrl+F", "", "Ф&а\tAlt+1"})},
      // Letters of every kind taken: a digit, then nothing left to choose.
      {U({"аб", "аб", "аб1", "аб"}), U({"&аб", "а&б", "аб&1", "аб"})},
      // Case does not tell letters apart.
      {U({"Опции", "обновление"}), U({"&Опции", "о&бновление"})},
  };
  for (const auto& c : cases) EXPECT_EQ(WithAccelerators(c.captions), c.marked) << c.captions.join('|').toStdString();
}

TEST(MenuAcceleratorsTest, ShownCaptionDropsTheMarkAndTheKeys) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"&Содержание", "Содержание"},
      {"С&лучайная статья", "Случайная статья"},
      {"&A && B", "A & B"},
      {"&Добавить закладку\tCtrl+D", "Добавить закладку"},
      {"Конец &", "Конец &"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownCaption(U(c.text)), U(c.shown)) << c.text;
}

// Submenus get their letters too; a second call changes only new entries.
TEST(MenuAcceleratorsTest, MarksMenusAndSubmenusOnceEach) {
  QMenuBar bar;
  QMenu* file = bar.addMenu(U("Энциклопедия"));
  file->addAction(U("Печать..."));
  file->addSeparator();
  QMenu* exports = file->addMenu(U("Экспорт"));
  exports->addAction(U("в HTML..."));
  QMenu* help = bar.addMenu(U("Помощь"));
  AddAccelerators(&bar);
  EXPECT_EQ(file->menuAction()->text(), U("&Энциклопедия"));
  EXPECT_EQ(help->menuAction()->text(), U("&Помощь"));
  EXPECT_EQ(file->actions()[0]->text(), U("&Печать..."));
  EXPECT_EQ(file->actions()[1]->text(), QString());
  EXPECT_EQ(exports->menuAction()->text(), U("&Экспорт"));
  EXPECT_EQ(exports->actions()[0]->text(), U("&в HTML..."));

  file->addAction(U("Предварительный просмотр..."));
  AddAccelerators(&bar);
  EXPECT_EQ(file->actions()[0]->text(), U("&Печать..."));
  EXPECT_EQ(file->actions()[3]->text(), U("П&редварительный просмотр..."));
}

}  // namespace
}  // namespace kalvoro
