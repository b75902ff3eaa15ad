#include "update/update_check.h"

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {

using namespace literals;

std::string DescribeFailure(const HttpReply& reply, const std::string& url) {
  switch (reply.outcome) {
    case HttpOutcome::kHostUnreachable:
      return std::string("Нет доступа к серверу обновлений: "_cp) + Utf8ToCp1251Lossy(url);
    case HttpOutcome::kConnectionLost:
      return std::string("Сервер обновлений прервал соединение."_cp);
    case HttpOutcome::kErrorStatus:
      return std::string("Сервер обновлений не выдал файл "_cp) + Utf8ToCp1251Lossy(url) + " (HTTP " +
             std::to_string(reply.status) + ").";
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
    result.info = ReadUpdateInfo(reply.body, source.public_key_hex);
    result.outcome = CompareVersions(result.info.version, source.current_version) > 0
                         ? UpdateCheckOutcome::kUpdateAvailable
                         : UpdateCheckOutcome::kNoUpdate;
  } catch (const Error& error) {
    result.message = error.what();
  }
  return result;
}

}  // namespace kalvoro
