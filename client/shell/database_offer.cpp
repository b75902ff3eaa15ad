/*
 * Opens the program's data at start and turns each failure into a message box. The inner try
 * handles a database problem that a new empty database can cure; whatever else is thrown reaches
 * the outer handler, which shows the error and returns empty data.
 */
#include "shell/database_offer.h"

#include <QApplication>
#include <QWidget>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "shell/messages.h"
#include "store/database_check.h"
#include "store/database_file.h"

namespace kalvoro {

using namespace literals;

namespace {

// The question after the check's message; names the file the damaged one becomes.
std::string Offer(const DatabaseCheck& check, const std::filesystem::path& file) {
  std::string offer = check.message + "\n\n" + std::string("Создать новую пустую базу данных и синхронизировать её с сервером?"_cp);
  if (check.state == DatabaseState::kDamaged)
    offer += std::string(" Повреждённый файл будет сохранён как "_cp) + Utf8ToCp1251Lossy(DamagedFileName(file).string()) + ".";
  return offer;
}

// The start's wait cursor and splash window make way for a message box.
void Leave(QWidget* splash) {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  if (splash) splash->hide();
}

}  // namespace

ProgramData OpenProgramData(QWidget* splash, const std::string& appFolder, const std::string& cacheFolder,
                            FlushFailureReporter& reporter) {
  try {
    try {
      return {std::make_unique<ProgramFolder>(appFolder, cacheFolder, reporter), false};
    } catch (const DatabaseProblem& problem) {
      Leave(splash);
      const DatabaseCheck& check = problem.Check();
      // A problem that a new database would not cure goes on to the outer handler and its error
      // box.
      if (!check.Replaceable()) throw;
      const std::filesystem::path file = DatabaseFileOf(appFolder);
      // The question has already explained the problem, so a refusal returns without a second
      // message.
      if (!Confirm(nullptr, Offer(check, file))) return {};
      ReplaceWithEmptyDatabase(file);
      // A failure of this second opening also ends in the outer handler.
      return {std::make_unique<ProgramFolder>(appFolder, cacheFolder, reporter), true};
    }
  } catch (const std::exception& error) {
    Leave(splash);
    ShowError(nullptr, error.what());
    return {};
  }
}

}  // namespace kalvoro
