/*
 * Tells whether a database file can be used and, when asked, puts a new empty one in its place.
 * The check goes from plain file system questions to queries on an SQLite connection and returns
 * at the first fault, with a state and a cp1251 message. Replacing does not run the check itself:
 * the caller decides from the state whether it may be done. It builds the new database under a
 * neighbouring name, flushes it, gives the old file another name and only then renames the new one
 * into place; that order must stay as it is.
 */
#include "store/database_check.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cerrno>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/database.h"
#include "store/sqlite_failure_text.h"
#include "text/system_error_text.h"
#include "store/schema.h"

namespace kalvoro {

using namespace literals;
namespace fs = std::filesystem;

namespace {

// The files SQLite keeps beside a database while it is in use.
constexpr std::array<std::string_view, 3> kJournalSuffixes = {"-wal", "-shm", "-journal"};
// The literal holds a zero byte, so the length is given: without it the view would end after 15
// characters.
constexpr std::string_view kHeader("SQLite format 3\0", 16);

std::string Shown(const fs::path& path) { return Utf8ToCp1251Lossy(path.string()); }

DatabaseCheck Damaged(const fs::path& file, std::string_view reason) {
  return {DatabaseState::kDamaged,
          std::string("Файл базы данных "_cp) + Shown(file) + std::string(" повреждён ("_cp) + std::string(reason) +
              std::string("). Можно начать с новой пустой базы и заполнить её синхронизацией с сервером; "
                          "повреждённый файл останется рядом под другим именем."_cp)};
}

DatabaseCheck Unreadable(const fs::path& file, std::string_view reason) {
  return {DatabaseState::kUnreadable, std::string("Не могу прочитать базу данных "_cp) + Shown(file) + ": " +
                                          std::string(reason) +
                                          std::string(". Проверьте права доступа к файлу и диск."_cp)};
}

DatabaseCheck Locked(const fs::path& file) {
  return {DatabaseState::kLocked,
          std::string("База данных "_cp) + Shown(file) +
              std::string(" занята другим процессом. Закройте программу, которая работает с ней, и попробуйте "
                          "снова."_cp)};
}

DatabaseCheck NotWritable(const fs::path& file) {
  return {DatabaseState::kNotWritable,
          std::string("Нет права записи в базу данных "_cp) + Shown(file) +
              std::string(" или в её каталог. Разрешите запись в каталог "_cp) + Shown(file.parent_path()) +
              std::string(" и его файлы или скопируйте программу с каталогом DB туда, где запись разрешена."_cp)};
}

// The first bytes of the file: a database begins with SQLite's header.
std::optional<DatabaseCheck> CheckHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Unreadable(file, SystemErrorText(errno));
  std::string header(kHeader.size(), '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  if (in.bad()) return Unreadable(file, SystemErrorText(errno));
  // A short read sets no bad bit, so the count tells it: a file of 0 bytes is refused here, though
  // SQLite would open it as an empty database.
  if (in.gcount() != static_cast<std::streamsize>(header.size()) || header != kHeader)
    return Damaged(file, "это не файл базы данных"_cp);
  return std::nullopt;
}

// A count SQLite gave as text; 0 when it is none.
uintmax_t CountOf(const std::string& text) {
  uintmax_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The whole text must be digits: "4096" gives 4096, while "12x" and an empty text give 0.
  return error == std::errc() && end == text.data() + text.size() ? count : 0;
}

class Connection {
 public:
  explicit Connection(const fs::path& file) {
    // Without SQLITE_OPEN_CREATE a file that has vanished since it was looked at gives an error
    // instead of a new empty database.
    code_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (code_ == SQLITE_OK) sqlite3_extended_result_codes(db_, 1);
  }
  ~Connection() { sqlite3_close_v2(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int Code() const { return code_; }
  std::string Message() const { return SqliteFailureText(db_, code_); }
  bool DiskFull() const { return IsDiskFull(db_, code_); }
  sqlite3* Handle() const { return db_; }

  // The rows of a query of one column; false with Code() and Message() set
  // when it failed.
  bool Column(const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    code_ = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    // A failed prepare skips the loop, and its code stays for Message(). Otherwise each step gives
    // a row or ends the loop with SQLITE_DONE or an error; rows read before an error stay in
    // `rows`.
    while (code_ == SQLITE_OK || code_ == SQLITE_ROW) {
      code_ = sqlite3_step(statement);
      if (code_ == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.emplace_back(text ? text : "");
      }
    }
    sqlite3_finalize(statement);
    if (code_ == SQLITE_DONE) code_ = SQLITE_OK;
    return code_ == SQLITE_OK;
  }

 private:
  sqlite3* db_ = nullptr;
  int code_ = SQLITE_OK;
};

DatabaseCheck Failed(const fs::path& file, const Connection& connection) {
  if (connection.DiskFull())
    return {DatabaseState::kDiskFull,
            std::string("На диске с базой данных "_cp) + Shown(file) +
                std::string(" не осталось места. Освободите место на диске и попробуйте снова."_cp)};
  // Extended codes keep the primary code in their low byte: 261, a kind of busy, gives 261 & 0xFF
  // = 5, SQLITE_BUSY.
  switch (connection.Code() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Locked(file);
    // Of the codes sorted here, these two alone give a state that lets the file be replaced; a
    // code not listed ends as unreadable, which does not.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Damaged(file, connection.Message());
    case SQLITE_READONLY:
      return NotWritable(file);
    default:
      return Unreadable(file, connection.Message());
  }
}

uintmax_t SizeOf(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  return error ? 0 : size;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

// Journal names count as well, since a journal moved to a taken name would overwrite what is
// there. Links are not followed, so a link to nowhere takes a name too.
bool NamesNothing(const fs::path& file) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(file, error))) return false;
  for (const std::string_view suffix : kJournalSuffixes)
    if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), error))) return false;
  return true;
}

// Where a new database is made before it takes the file's name.
fs::path NewFileName(const fs::path& file) {
  // "kalvoro.db" becomes "kalvoro-new.db" in the same folder, hence normally on the same file
  // system, as the rename at the end requires.
  return file.parent_path() / (file.stem().string() + "-new" + file.extension().string());
}

void RemoveWithJournals(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
  for (const std::string_view suffix : kJournalSuffixes) fs::remove(WithSuffix(file, suffix), ignored);
}

// Flushes a file or a folder's entries to disk; false with errno set on failure.
bool SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // close() may change errno, which the caller reads for the reason.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

}  // namespace

DatabaseCheck CheckDatabase(const fs::path& file, int wait_ms) {
  std::error_code error;
  if (!fs::is_directory(file.parent_path(), error))
    return {DatabaseState::kFolderMissing,
            std::string("Нет каталога базы данных "_cp) + Shown(file.parent_path()) +
                std::string(". Можно начать с новой пустой базы и заполнить её синхронизацией с сервером."_cp)};
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status))
    return {DatabaseState::kFileMissing,
            std::string("Нет файла базы данных "_cp) + Shown(file) +
                std::string(". Можно начать с новой пустой базы и заполнить её синхронизацией с сервером."_cp)};
  // This comes before the header is read, because opening a pipe for reading could block.
  if (!fs::is_regular_file(status)) return Unreadable(file, "это не файл"_cp);
  if (auto header = CheckHeader(file)) return *header;
  // SQLite makes its journal files beside the database, so the folder must be writable as well as
  // the file.
  if (::access(file.c_str(), W_OK) != 0 || ::access(file.parent_path().c_str(), W_OK) != 0) return NotWritable(file);

  Connection connection(file);
  if (connection.Code() != SQLITE_OK) return Failed(file, connection);
  sqlite3_busy_timeout(connection.Handle(), wait_ms);
  std::vector<std::string> tables;
  if (!connection.Column("SELECT name FROM sqlite_schema WHERE type = 'table'", tables))
    return Failed(file, connection);
  const std::set<std::string> present(tables.begin(), tables.end());
  for (const std::string_view table : kStoreTables)
    if (!present.contains(std::string(table))) return Damaged(file, std::string("нет таблицы "_cp) + std::string(table));

  // A file cut short still opens: its header counts more pages than it holds.
  // Pages still in the write-ahead log are not in the file yet.
  std::vector<std::string> pages, page_size;
  if (!connection.Column("PRAGMA page_count", pages) || !connection.Column("PRAGMA page_size", page_size) ||
      pages.empty() || page_size.empty())
    return Failed(file, connection);
  // With 10 pages of 4096 bytes the file must hold at least 40960 bytes; a longer one passes. A
  // count that is no number gives 0, and then nothing counts as cut short.
  const uintmax_t expected = CountOf(pages[0]) * CountOf(page_size[0]);
  if (SizeOf(WithSuffix(file, "-wal")) == 0 && SizeOf(file) < expected) return Damaged(file, "файл обрезан"_cp);
  return {};
}

fs::path DamagedFileName(const fs::path& file) {
  fs::path name;
  // The empty name forces the first round with n = 1; while that name is taken, n goes on to 2, 3
  // and so on.
  for (int n = 1; name.empty() || !NamesNothing(name); ++n)
    name = file.parent_path() / (file.stem().string() + "-damaged-" + std::to_string(n) + file.extension().string());
  return name;
}

void RequireUsableDatabase(const fs::path& file) {
  DatabaseCheck check = CheckDatabase(file);
  if (!check.Usable()) throw DatabaseProblem(std::move(check));
}

fs::path ReplaceWithEmptyDatabase(const fs::path& file) {
  const fs::path folder = file.parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    throw Error(std::string("Не могу создать каталог "_cp) + Shown(folder) + ": " + SystemErrorText(error));

  // The new database is made whole and on disk under another name first, so
  // that the file's name never stands for a database half made: a process
  // killed meanwhile leaves the old file in place, or the new one.
  const fs::path made = NewFileName(file);
  // A process killed earlier may have left this file, and Create() refuses a path that exists.
  RemoveWithJournals(made);
  Database::Create(made.string(), true, file.string());
  // The bytes must be on disk before the rename, or a power cut could leave the file's name on
  // unwritten content.
  if (!SyncFile(made)) {
    // Kept before the cleanup, whose file calls may change errno.
    const int failure = errno;
    RemoveWithJournals(made);
    throw Error(std::string("Не могу создать базу данных "_cp) + Shown(file) + ": " + SystemErrorText(failure));
  }

  fs::path aside;
  // Finding the file leaves `error` clear, and a successful link() does not touch it, so the loop
  // below sees only the failures of renames.
  if (fs::exists(fs::symlink_status(file, error))) {
    aside = DamagedFileName(file);
    // The old file keeps its name until the new one takes it over; its
    // journal files go along, which the new database must not find.
    if (::link(file.c_str(), aside.c_str()) != 0) fs::rename(file, aside, error);
    for (const std::string_view suffix : kJournalSuffixes) {
      const fs::path journal = WithSuffix(file, suffix);
      // A journal that is not there is no failure, so its result stays out of `error`, where the
      // first failed rename stops the others.
      std::error_code absent;
      if (!error && fs::exists(fs::symlink_status(journal, absent)))
        fs::rename(journal, WithSuffix(aside, suffix), error);
    }
    if (error) {
      RemoveWithJournals(made);
      throw Error(std::string("Не могу переименовать файл базы данных "_cp) + Shown(file) + ": " +
                  SystemErrorText(error));
    }
  }
  fs::rename(made, file, error);
  if (error) {
    RemoveWithJournals(made);
    throw Error(std::string("Не могу создать базу данных "_cp) + Shown(file) + ": " + SystemErrorText(error));
  }
  // Links and renames are entries of the folder, which needs its own flush to outlast a power cut.
  // The new database already has its name here, so an error does not undo the exchange.
  if (!SyncFile(folder))
    throw Error(std::string("Не могу создать базу данных "_cp) + Shown(file) + ": " + SystemErrorText(errno));
  return aside;
}

}  // namespace kalvoro
