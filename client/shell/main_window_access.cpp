// What a screen reader says of the main window's controls: a Russian name and
// description for each, and which article the article view shows.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "shell/article_view.h"
#include "shell/first_page.h"
#include "shell/main_window.h"
#include "shell/menu_accelerators.h"
#include "shell/outline_panel.h"
#include "shell/qt_text.h"
#include "shell/search_panel.h"
#include "shell/title_find_field.h"
#include "shell/word_list_view.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

void Name(QWidget* widget, std::string_view name, std::string_view description) {
  widget->setAccessibleName(ToQ(name));
  widget->setAccessibleDescription(ToQ(description));
}

// A caption as a voice reads it: the Latin "C" that begins one caption
// becomes the Cyrillic letter it stands for.
QString Spoken(const QString& caption) {
  QString spoken = ShownCaption(caption);
  if (spoken.startsWith('C') && spoken.size() > 1 && spoken[1].script() == QChar::Script_Cyrillic)
    spoken[0] = QChar(0x0421);
  return spoken.remove("...");
}

}  // namespace

void MainWindow::NameControls() {
  auto* toolBar = findChild<QToolBar*>();
  Name(toolBar, "Панель инструментов"_cp, "Команды над статьей"_cp);
  for (QAction* action : toolBar->actions()) {
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    if (!button) continue;
    const QAction* command = button->defaultAction() ? button->defaultAction() : action;
    button->setAccessibleName(Spoken(command->text()));
    button->setAccessibleDescription(command->statusTip());
  }
  // The button that shows the commands a narrow window has no room for.
  if (auto* more = toolBar->findChild<QToolButton*>("qt_toolbar_ext_button"))
    Name(more, "Другие команды"_cp, "Команды, которым не хватило места на панели"_cp);
  for (auto* clear : search_panel_->Field()->findChildren<QToolButton*>())
    Name(clear, "Очистить поле"_cp, "Стереть слова поиска"_cp);
  for (auto* clear : title_find_->Field()->findChildren<QToolButton*>())
    Name(clear, "Очистить поле"_cp, "Стереть набранное название"_cp);
  Name(article_view_, "Статья"_cp, "Текст открытой статьи; Tab переходит по ее ссылкам"_cp);
  Name(markup_view_, "Разметка статьи"_cp, "Исходный текст открытой статьи, только для чтения"_cp);
  Name(view_mode_tabs_, "Вид статьи"_cp, "Обычный вид или разметка"_cp);
  Name(list_pages_->tabBar(), "Боковая панель"_cp, "Словник, история, содержание статьи и поиск"_cp);
  Name(title_list_, "Словник"_cp, "Названия статей; наберите первые буквы, чтобы найти статью, Enter открывает ее"_cp);
  Name(list_tabs_, "Порядок словника"_cp, "По алфавиту или по времени изменения"_cp);
  Name(history_list_, "История"_cp, "Открытые статьи, последняя сверху"_cp);
  Name(outline_, "Содержание статьи"_cp, "Заголовки открытой статьи; выбор переходит к заголовку"_cp);
  Name(search_panel_->Field(), "Поиск по тексту статей"_cp, FromQ(search_panel_->Field()->toolTip()));
  Name(search_panel_->Results(), "Найденные статьи"_cp, "Enter открывает статью; под названием отрывок текста"_cp);
  Name(status_progress_, "Загрузка статьи"_cp, "Сколько статьи загружено"_cp);

  // The view says which article it shows once the page is there.
  connect(article_view_, &QWebEngineView::loadFinished, this, [this] {
    const bool start = CurrentTitle().empty() || CurrentTitle() == StartPageTitle;
    article_view_->setAccessibleName(ToQ(start ? std::string("Начальная страница"_cp)
                                               : std::string("Статья: "_cp) + CurrentTitle()));
  });
}

}  // namespace kalvoro
