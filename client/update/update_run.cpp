/*
 * Turns the outcome of an update check into the one result of the whole run, asking the user in
 * between. UpdateProgram checks and hands over to FinishUpdate, which reaches InstallUpdate only
 * for a newer version the user has accepted; its other paths return without writing a file.
 */
#include "update/update_run.h"

#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

UpdateResult FinishUpdate(const UpdateCheckResult& check, HttpClient& http, const UpdateSource& source,
                          const std::string& app_folder, const UpdateConfirmation& confirm) {
  switch (check.outcome) {
    case UpdateCheckOutcome::kNoUpdate:
      return {UpdateOutcome::kUpToDate, check.info.version, 0,
              std::string("Обновлений программы не найдено: у вас последняя версия."_cp)};
    case UpdateCheckOutcome::kFailed:
      // A failed check leaves the version empty, and the message made by the check goes to the
      // user unchanged.
      return {UpdateOutcome::kFailed, {}, 0, check.message};
    case UpdateCheckOutcome::kUpdateAvailable:
      break;
  }
  const std::string question = std::string("Доступна новая версия программы "_cp) + check.info.version +
                               std::string(" (у вас версия "_cp) + source.current_version +
                               std::string("). Загрузить и установить её сейчас?"_cp);
  // Declining returns the offered version but no message, as there is nothing to tell a user who
  // has just said no.
  if (!confirm(question)) return {UpdateOutcome::kDeclined, check.info.version, 0, {}};
  return InstallUpdate(http, source, check.info, app_folder);
}

UpdateResult PackagedProgramUpdate() {
  return {UpdateOutcome::kPackaged, {}, 0,
          std::string("Программа установлена из пакета, и обновляет её менеджер пакетов системы вместе с другими "
                      "программами, а не сама программа. Чтобы обновить её, выполните в терминале команду\n\n"
                      "sudo apt install --only-upgrade kalvoro\n\n"
                      "или установите новую версию пакета так же, как устанавливали эту."_cp)};
}

UpdateResult UpdateProgram(HttpClient& http, const UpdateSource& source, const std::string& app_folder,
                           const UpdateConfirmation& confirm) {
  return FinishUpdate(CheckForUpdate(http, source), http, source, app_folder, confirm);
}

}  // namespace kalvoro
