// The main window's command table, toolbar, context menu and main menu.
#include <QMenuBar>
#include <cstdlib>
#include <QToolBar>
#include <QToolButton>

#include "text/cp1251_literal.h"
#include "shell/main_window.h"
#include "shell/menu_accelerators.h"
#include "shell/qt_text.h"
#include "shell/shell_test_fixture.h"

namespace kalvoro {
namespace {

using namespace literals;

// One expected row of the command table. The command is a pointer to a member of MainCommands, so
// a row names it without a window and the test resolves it against the running one. An empty hint
// means that the tips are not compared.
struct CommandRow {
  QAction* MainCommands::*command;
  std::string_view caption;
  std::string_view hint;
  QList<QKeySequence> shortcuts;
  bool keys_in_tooltip = false;  // the tooltip names the keys after the hint
};

class CommandsTest : public ShellWindowTest {
 protected:
  // The base set-up has to run before StartWindow; after both, each test of this class finds
  // window_ open.
  void SetUp() override {
    ShellWindowTest::SetUp();
    StartWindow();
  }
  // Captions of a menu's entries as shown (without the mark of the underlined
  // letter), "-" for a separator.
  static QStringList Entries(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) entries << (action->isSeparator() ? "-" : ShownCaption(action->text()));
    return entries;
  }
  // Builds the expected list in the form Entries returns: captions converted to QString, with "-"
  // standing for a separator.
  static QStringList Q(std::initializer_list<std::string_view> captions) {
    QStringList list;
    for (auto caption : captions) list << (caption == "-" ? QString("-") : ToQ(caption));
    return list;
  }
};

TEST_F(CommandsTest, CaptionsHintsAndShortcutsAreExact) {
  // Find is also expected on Ctrl with key 0x0410, the Cyrillic capital А, which shares a key with
  // F on the Russian layout. Without it the shortcut would depend on the active layout.
  const CommandRow rows[] = {
      {&MainCommands::home, "Содержание"_cp, "Открыть начальную страницу"_cp, {}},
      {&MainCommands::back, "Назад"_cp, "Предыдущая статья"_cp,
       {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)}, true},
      {&MainCommands::forward, "Вперед"_cp, "Следующая статья"_cp, {QKeySequence(Qt::ALT | Qt::Key_Right)}, true},
      {&MainCommands::refresh, "Обновить страницу"_cp, "Повторить загрузку данной статьи из Интернета"_cp,
       {QKeySequence(Qt::Key_F5)}},
      {&MainCommands::find, "Поиск"_cp, "Поиск"_cp,
       {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key(0x0410))}},
      {&MainCommands::copy, "Копировать"_cp, "Копировать"_cp,
       {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)}},
      {&MainCommands::font_plus, "Увеличить шрифт"_cp, "", {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)}},
      {&MainCommands::font_minus, "Уменьшить шрифт"_cp, "", {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)}},
      {&MainCommands::preview, "Предварительный просмотр..."_cp, "Предварительный просмотр"_cp, {}},
      {&MainCommands::print, "Печать..."_cp, "Печать"_cp, {}},
      {&MainCommands::synchronize, "Cинхронизировать энциклопедию..."_cp, "Обновление энциклопедии"_cp,
       {QKeySequence(Qt::CTRL | Qt::Key_F5)}},
      {&MainCommands::add_bookmark, "Добавить закладку"_cp, "", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
      {&MainCommands::delete_bookmark, "Удалить закладку"_cp, "", {}},
      {&MainCommands::random_article, "Случайная статья"_cp, "Открыть случайную статью"_cp,
       {QKeySequence(Qt::CTRL | Qt::Key_R)}},
      {&MainCommands::normal_zoom, "Обычный масштаб"_cp, "", {QKeySequence(Qt::CTRL | Qt::Key_0)}},
  };
  for (const auto& row : rows) {
    const QAction* action = window_->Commands().*row.command;
    EXPECT_EQ(ShownCaption(action->text()), ToQ(row.caption));
    // QAction falls back to its own text when no tooltip is set, so for a command without a hint
    // there is no empty tooltip to compare with.
    if (!row.hint.empty()) {
      EXPECT_EQ(action->statusTip(), ToQ(row.hint));
      QStringList keys;
      // NativeText follows the platform's spelling of keys, so the expected text is built here and
      // not written out. For back it is the hint followed by both shortcuts in brackets, joined by
      // ", ".
      for (const QKeySequence& key : row.shortcuts) keys << key.toString(QKeySequence::NativeText);
      EXPECT_EQ(action->toolTip(), ToQ(row.hint) + (row.keys_in_tooltip ? " (" + keys.join(", ") + ")" : QString()));
    }
    // The order matters in this comparison: Qt takes the first shortcut of the list as the primary
    // one.
    EXPECT_EQ(action->shortcuts(), row.shortcuts) << action->text().toStdString();
  }
  // The Cyrillic letter that looks the same is another character, U+0421, so a caption retyped
  // wholly in Cyrillic would fail here although it looks right.
  EXPECT_EQ(ShownCaption(window_->Commands().synchronize->text()).at(0), QChar('C'));  // the Latin letter
}

// Captions are compared as whole lists, so an entry that is added, missing or moved fails the
// test. A new command on the toolbar or in a listed menu has to be entered here at its place.
TEST_F(CommandsTest, ToolbarAndMainMenuInOrder) {
  const auto* toolBar = window_->findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  QStringList tools;
  for (QAction* action : toolBar->actions()) {
    if (action->isSeparator()) { tools << "-"; continue; }
    auto* widget = toolBar->widgetForAction(action);
    auto* button = qobject_cast<QToolButton*>(widget);
    // A button may carry its command as default action, in which case the bar's own entry need not
    // have the caption. Without a default action the entry is itself the command.
    tools << ShownCaption(button && button->defaultAction() ? button->defaultAction()->text() : action->text());
  }
  EXPECT_EQ(tools, Q({"Назад"_cp, "Вперед"_cp, "Содержание"_cp, "Случайная статья"_cp, "-", "Копировать"_cp, "Поиск"_cp, "-",
                      "Cинхронизировать энциклопедию..."_cp, "Обновить страницу"_cp, "-",
                      "Предварительный просмотр..."_cp, "Печать..."_cp}));

  const QList<QAction*> menus = window_->menuBar()->actions();
  QStringList titles;
  for (QAction* menu : menus) titles << ShownCaption(menu->text());
  EXPECT_EQ(titles, Q({"Энциклопедия"_cp, "Вид"_cp, "Закладки"_cp, "Обновление"_cp, "Опции"_cp, "Помощь"_cp}));
  EXPECT_EQ(Entries(menus[0]->menu()),
            Q({"Содержание"_cp, "Назад"_cp, "Вперед"_cp, "Случайная статья"_cp, "Обновить страницу"_cp, "-", "Поиск"_cp, "Копировать"_cp, "-", "Увеличить шрифт"_cp,
               "Уменьшить шрифт"_cp, "Обычный масштаб"_cp, "-", "Предварительный просмотр..."_cp, "Печать..."_cp, "-", "Экспорт"_cp, "-",
               "Выход"_cp}));
  // The export submenu is found by its caption, not by its position, so entries around it can move
  // without breaking the search. The pointer stays null when no entry has that caption or the
  // entry opens no menu.
  const QMenu* exports = nullptr;
  for (const QAction* entry : menus[0]->menu()->actions())
    if (ShownCaption(entry->text()) == ToQ("Экспорт"_cp)) exports = entry->menu();
  ASSERT_NE(exports, nullptr);
  EXPECT_EQ(Entries(exports), Q({"в HTML..."_cp, "в формат vq (словарь Tolkar)..."_cp, "в формат ZIM..."_cp}));
  EXPECT_EQ(Entries(menus[1]->menu()),
            Q({"Словник"_cp, "История"_cp, "Содержание статьи"_cp, "Поиск"_cp, "Найти статью"_cp,
               "Поиск по тексту статей"_cp, "-",
               "Следующая область окна"_cp, "Предыдущая область окна"_cp, "-", "Следующее найденное слово"_cp}));
  EXPECT_EQ(Entries(menus[3]->menu()), Q({"Cинхронизировать энциклопедию..."_cp, "Что нового..."_cp, "Обновить программу..."_cp}));
  EXPECT_EQ(Entries(menus[4]->menu()), Q({"Настройки программы..."_cp, "Параметры соединения..."_cp, "-", "Ночной режим"_cp}));
  EXPECT_EQ(Entries(menus[5]->menu()),
            Q({"Официальный сайт"_cp, "Форум \"Kalvoro\""_cp, "ЖЖ-сообщество"_cp, "Написать автору..."_cp,
               "Материальная поддержка"_cp, "-", "О программе..."_cp}));
}

// Without a desktop icon theme (the offscreen platform has none) every toolbar
// command shows the built-in icon of its freedesktop name, greyed while disabled.
TEST_F(CommandsTest, ToolbarCommandsShowTheirIconsAndGreyWhenDisabled) {
  // Pairs each toolbar command with the file name of its built-in icon.
  const struct {
    QAction* MainCommands::*command;
    const char* icon;
  } rows[] = {
      {&MainCommands::back, "go-previous"}, {&MainCommands::forward, "go-next"},
      {&MainCommands::home, "go-home"}, {&MainCommands::random_article, "media-playlist-shuffle"},
      {&MainCommands::copy, "edit-copy"},
      {&MainCommands::find, "edit-find"}, {&MainCommands::synchronize, "network-transmit-receive"},
      {&MainCommands::refresh, "view-refresh"}, {&MainCommands::preview, "document-print-preview"},
      {&MainCommands::print, "document-print"},
  };
  for (const auto& row : rows) {
    // The brackets are needed because "->" binds tighter than ".*" and would otherwise apply to
    // row.command.
    const QIcon icon = (window_->Commands().*row.command)->icon();
    // QImage compares the format along with the pixels, so both pictures are converted to the same
    // one. Premultiplying also makes all fully transparent pixels equal, whatever colour they
    // carried.
    const QImage shown = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage builtIn = QImage(QString(":/icons/24x24/%1.png").arg(row.icon)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Two null images compare equal, so a missing resource has to stop the test before the
    // comparison.
    ASSERT_FALSE(builtIn.isNull()) << row.icon;
    EXPECT_EQ(shown, builtIn) << row.icon;
    EXPECT_NE(icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), shown)
        << row.icon;
  }
}

// How far a picture stands out from a background: the mean distance of its
// pixels' grey from the background's.
double Contrast(const QImage& picture, const QColor& background) {
  // The picture must not be empty, since its area is the divisor below. As a mean, the result does
  // not grow with the size: four pixels, one of them 100 grey levels away and the rest equal to
  // the background, give 25.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb()));
  return sum / (image.width() * image.height());
}

// A disabled command is told apart from an enabled one at a glance: its
// toolbar button shows its icon faint, with under two fifths of the contrast.
TEST_F(CommandsTest, DisabledToolbarButtonsLookFaint) {
  auto* toolBar = window_->findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  const QColor background = toolBar->palette().color(QPalette::Window);
  int buttons = 0;
  for (QAction* entry : toolBar->actions()) {
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(entry));
    // Separators and other entries without a tool button are passed over and not counted.
    if (!button) continue;
    QAction* command = button->defaultAction() ? button->defaultAction() : entry;
    // Both states are forced, because a command may start out disabled, and the state found is put
    // back afterwards.
    const bool was_enabled = command->isEnabled();
    command->setEnabled(true);
    // grab() renders the button during the call, so the picture shows the state set just before.
    const double enabled = Contrast(button->grab().toImage(), background);
    command->setEnabled(false);
    const double disabled = Contrast(button->grab().toImage(), background);
    command->setEnabled(was_enabled);
    // Icons are drawn at 35 per cent opacity when disabled (kDisabledOpacityPercent), which leaves
    // a small margin under 0.4: an enabled contrast of 20 has to fall below 8. Raising that
    // constant to 40 or more would use the margin up.
    EXPECT_LT(disabled, enabled * 0.4) << command->text().toStdString() << ": " << disabled << " of " << enabled;
    ++buttons;
  }
  // Guards against a loop that compared nothing. The number matches the ten commands of the
  // toolbar order tested above and changes with it.
  EXPECT_EQ(buttons, 10);
}

}  // namespace
}  // namespace kalvoro
