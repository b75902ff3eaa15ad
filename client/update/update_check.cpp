/*
 * Asks the site for the update information file and turns the answer into one result: no update,
 * an update or a failure with a message. A failed request is worded by DescribeFailure. A
 * completed one is read first for its version alone, and only a newer version leads to the
 * signature check and the full reading of the file.
 */
#include "update/update_check.h"

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {

using namespace literals;

namespace {

// What an error status means to the user, in parentheses; nothing for the rare ones.
std::string StatusMeaning(long status) {
  std::string_view meaning;
  if (status == 400) meaning = "сервер не понял запрос"_cp;
  else if (status == 401 || status == 403) meaning = "доступ к файлу запрещён"_cp;
  else if (status == 404 || status == 410) meaning = "такого файла на сервере нет"_cp;
  else if (status == 407) meaning = "прокси-сервер требует имя пользователя и пароль"_cp;
  else if (status >= 500 && status <= 599) meaning = "сбой на сервере, повторите попытку позже"_cp;
  // The leading space and the parentheses come with the meaning, so a status without one, such as
  // 418, leaves the sentence around it intact.
  return meaning.empty() ? std::string() : " (" + std::string(meaning) + ")";
}

}  // namespace

std::string DescribeFailure(const HttpReply& reply, const std::string& url) {
  switch (reply.outcome) {
    case HttpOutcome::kHostUnreachable:
      return std::string("Нет доступа к серверу обновлений: "_cp) + Utf8ToCp1251Lossy(url);
    case HttpOutcome::kConnectionLost:
      return std::string("Сервер обновлений прервал соединение."_cp);
    case HttpOutcome::kErrorStatus:
      // The status is used for this outcome alone. The address is UTF-8 while the messages are
      // cp1251, hence the conversion.
      return std::string("Сервер обновлений ответил ошибкой "_cp) + std::to_string(reply.status) +
             StatusMeaning(reply.status) + std::string(" на запрос файла "_cp) + Utf8ToCp1251Lossy(url) + ".";
    case HttpOutcome::kTimedOut:
      return std::string("Время ожидания ответа сервера обновлений превышено."_cp);
    case HttpOutcome::kAborted:
      return std::string("Проверка обновления прервана."_cp);
    case HttpOutcome::kCompleted:
      break;
  }
  return {};
}

UpdateCheckResult CheckForUpdate(HttpClient& http, const UpdateSource& source) {
  UpdateCheckResult result;
  const std::string url = Cp1251ToUtf8(source.site_address) + "/client/" + std::string(kInfoFileName);
  const HttpReply reply = http.Get(url);
  if (reply.outcome != HttpOutcome::kCompleted) {
    result.message = DescribeFailure(reply, url);
    return result;
  }
  try {
    // A version that is not newer needs no signature: nothing is downloaded.
    const std::string announced = AnnouncedVersion(reply.body);
    // An equal version counts as no update: "1.3.0" announced to a running "1.3" compares as 0.
    // Only the version is filled in then, and the file list stays empty.
    if (CompareVersions(announced, source.current_version) <= 0) {
      result.info.version = announced;
      result.outcome = UpdateCheckOutcome::kNoUpdate;
      return result;
    }
    // The signed text names the same version: its first version line is this one.
    result.info = ReadUpdateInfo(reply.body, source.public_key_hex);
    // Set only after ReadUpdateInfo has returned. When it or an earlier call throws Error, the
    // outcome keeps its initial kFailed and the message is the error's own.
    result.outcome = UpdateCheckOutcome::kUpdateAvailable;
  } catch (const Error& error) {
    result.message = error.what();
  }
  return result;
}

}  // namespace kalvoro
