// The texts the synchronization shows: log lines, questions and error boxes.
#pragma once

#include <string_view>

#include "text/cp1251_literal.h"

namespace kalvoro::sync_text {

using namespace kalvoro::literals;

// Request outcomes.
inline constexpr std::string_view kNoAccess = "Нет доступа к серверу "_cp;
// Says that the server broke off the connection, as a complete sentence; kNoAccess above ends in a
// space instead, so that further text can follow it directly.
inline constexpr std::string_view kConnectionLost = "Сервер прервал соединение."_cp;
inline constexpr std::string_view kHttpError = "Ошибка HTTP."_cp;
inline constexpr std::string_view kError = "Ошибка!"_cp;
// States the outcome, that the user aborted the update; kAbortRequested below only says that an
// abort was asked for.
inline constexpr std::string_view kAbortedByUser = "Процесс обновления прерван пользователем!"_cp;
inline constexpr std::string_view kTimedOut = "Время ожидания превышено."_cp;
inline constexpr std::string_view kAbortRequested = "Запрос на прерывание операции"_cp;

// Connection and information.
inline constexpr std::string_view kConnecting = "Устанавливается соединение с сервером..."_cp;
// The adjacent pieces are joined before the _cp suffix applies, so one suffix at the end covers
// the whole text, and the space closing the first piece keeps the words apart. The text sends the
// user to a menu item by its path, so it has to change whenever that menu does.
inline constexpr std::string_view kOutdatedProgram =
    "У вас устаревшая версия программы. Перед обновлением базы данных следует обновить саму программу "
    "(Меню: Обновление/Обновить программу...)"_cp;
inline constexpr std::string_view kRequestingInfo = "Получаем информацию о текущей редакции Kalvoro..."_cp;
inline constexpr std::string_view kDone = "Готово."_cp;

// The run and its phases.
inline constexpr std::string_view kFirstPictureRun =
    "Вы впервые запустили обновление с закачкой иллюстраций. Предупреждаем вас, что полный набор "
    "иллюстраций может составлять сотни мегабайт (обновление всегда можно прервать, если потребуется). "
    "Если у вас дорогой интернет, рекомендуем перейти в режим настраиваемого обновления и пометить "
    "опцию \"Не скачивать иллюстрации\".Вы хотите изменить параметры обновления?"_cp;
inline constexpr std::string_view kClearingCache = "Очистка кэша страниц."_cp;
inline constexpr std::string_view kUpdateFinished = "Обновление завершено."_cp;
inline constexpr std::string_view kLookingForTexts = "Смотрим новые редакции текстов..."_cp;
inline constexpr std::string_view kNoNewTexts = "Новых редакций не обнаружено."_cp;
// The article index has its own lines for start, interruption and finish, and the pictures have
// another three, so the log tells which of the two phases stopped early.
inline constexpr std::string_view kIndexStarted = "Начинаем синхронизацию..."_cp;
inline constexpr std::string_view kIndexInterrupted = "Синхронизация прервана"_cp;
inline constexpr std::string_view kIndexFinished = "Синхронизация завершена"_cp;
inline constexpr std::string_view kPicturesStarted = "Скачиваем иллюстрации..."_cp;
inline constexpr std::string_view kPicturesInterrupted = "Синхронизация иллюстраций прервана"_cp;
inline constexpr std::string_view kPicturesFinished = "Синхронизация иллюстраций завершена"_cp;

// The indexes a fill of an empty store leaves to the end of the run.
inline constexpr std::string_view kMakingTitleIndexes = "Построение указателей названий статей..."_cp;
// Tells the user that another program is using the database and that the title indexes will be
// built later.
inline constexpr std::string_view kTitleIndexesPostponed =
    "База данных занята другой программой: указатели названий статей будут построены позже."_cp;
inline constexpr std::string_view kBuildingTextIndex = "Построение указателя для поиска по тексту статей..."_cp;
inline constexpr std::string_view kTextIndexBuilt = "Указатель для поиска по тексту статей построен."_cp;
// Promises that the interrupted building goes on at the next update or program start; if the
// moment of resuming changes, this text has to change too.
inline constexpr std::string_view kTextIndexStopped =
    "Построение указателя для поиска прервано; оно продолжится при следующем обновлении или запуске программы."_cp;

// Stored records.
inline constexpr std::string_view kAdded = "добав.: "_cp;
// Like its two neighbours, the label ends in a colon and a space so that a value can follow
// directly, as in "изм.: 5".
inline constexpr std::string_view kChanged = "изм.: "_cp;
inline constexpr std::string_view kDeleted = "удал.: "_cp;

// Records refused because a name from the server could leave the client's folders.
inline constexpr std::string_view kRefusedTitle = "отклонена статья с недопустимым названием: "_cp;
inline constexpr std::string_view kRefusedFolder = "отклонена иллюстрация с недопустимой папкой: "_cp;
// A reply the protocol does not allow.
inline constexpr std::string_view kBadRecord = "Сервер прислал неверную запись: "_cp;
// A picture file that could not be written.
inline constexpr std::string_view kCannotWrite = "Не удалось записать файл "_cp;

}  // namespace kalvoro::sync_text
