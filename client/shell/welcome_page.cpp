/*
 * Builds the welcome page as one cp1251 string: the head and greeting, a framed box for each way
 * to get an encyclopedia, and last the folder where it will be kept. Each box links to one of the
 * header's addresses, which the welcome window compares with the clicked link, so page and window
 * must use the same constants.
 */
#include "shell/welcome_page.h"

#include "render/inline_markup.h"
#include "store/database_file.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

// One action: its link as a heading, and what it does.
std::string Action(std::string_view address, std::string_view caption, std::string_view explanation) {
  // The three parts are joined as they are, without escaping, so callers must pass cp1251 text
  // that is fit for HTML.
  return std::string("<table class=\"vrezka\" width=\"95%\"><tr><td>\r\n<h3><a href=\"") + std::string(address) +
         "\">" + std::string(caption) + "</a></h3>\r\n<p>" + std::string(explanation) + "</p>\r\n</td></tr></table>\r\n";
}

}  // namespace

std::string WelcomePageText(std::string_view folder, bool sample_offered) {
  std::string page(
      "<HTML>\r\n<HEAD>\r\n<TITLE>Kalvoro: добро пожаловать</TITLE>\r\n"
      "<link rel=\"stylesheet\" type=\"text/css\" media=\"all\" href=\"../style.css\">\r\n"
      "<META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>\r\n</HEAD>\r\n<BODY>\r\n"
      "<IMG src=\"../kalvoro.png\" class=\"noborder\">\r\n"
      "<h2>Добро пожаловать в Kalvoro</h2>\r\n"
      "<p>Kalvoro — программа для чтения открытой православной энциклопедии \"Kalvoro\" без Интернета. "
      "Энциклопедия хранится на вашем компьютере: статьи и картинки открываются сразу, по словнику, "
      "по ссылкам и поиском по тексту, а с сервера программа загружает только то, что изменилось.</p>\r\n"
      "<p>На этом компьютере энциклопедии пока нет. Откуда её взять:</p>\r\n"_cp);
  // The boxes appear in the order they are added; the window's test expects download, folder,
  // sample.
  page += Action(kWelcomeDownload, "Загрузить энциклопедию с сервера"_cp,
                 "Все статьи и картинки с сервера энциклопедии. Нужен Интернет; позже программа "
                 "загружает только новые и изменённые статьи."_cp);
  page += Action(kWelcomeOpenFolder, "Открыть папку с энциклопедией..."_cp,
                 std::string("Если энциклопедия уже есть на диске или флешке: выберите папку, в которой лежит "_cp) +
                     std::string(kDatabaseFileInFolder) + std::string(". Программа запомнит её."_cp));
  // Without a sample the page has just the first two links.
  if (sample_offered)
    page += Action(kWelcomeSample, "Открыть пробную энциклопедию"_cp,
                   "Небольшая часть энциклопедии, которая идёт с программой: чтобы познакомиться с ней, "
                   "не загружая всю."_cp);
  // The path is UTF-8 while the page is cp1251, so it is converted first and then escaped, to keep
  // a character such as < from being read as markup. This copy is only for display; nothing opens
  // the folder by it.
  page += std::string("<p>Энциклопедия будет храниться в папке "_cp) + EscapeTags(Utf8ToCp1251Lossy(folder)) +
          "</p>\r\n</BODY>\r\n</HTML>\r\n";
  return page;
}

}  // namespace kalvoro
