/*
 * Builds records and files for the synchronization tests and runs real programs as child
 * processes. StartProgram hands the caller a process ID and the read end of a pipe; WaitForLines
 * may read from that pipe while the program works, and FinishProgram must come last, since it
 * closes the pipe and reaps the child. ServerProcess uses the same start but reads only the
 * announced port, then closes the pipe and keeps the process until its destructor. What the server
 * was asked is read from its log file, afresh on each call.
 */
#include "sync/sync_test_support.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "text/error.h"
#include "store/article_fields.h"
#include "store/record_text.h"
#include "store/store.h"

namespace kalvoro::sync_testing {
namespace fs = std::filesystem;

Record ArticleRecord(int id, int ver, std::string_view title, std::string time) {
  // The default time is `ver` counted in minutes, so a higher version gets a later time: 75 gives
  // "2020-01-01 01:15". It wraps at 1440, which gives 00:00 again.
  if (time.empty()) {
    char minute[64];
    std::snprintf(minute, sizeof minute, "2020-01-01 %02d:%02d", ver / 60 % 24, ver % 60);
    time = minute;
  }
  const std::string number = std::to_string(id);
  return {number, std::to_string(ver), "0", std::string(title), time, "1", "0", "author", "text of " + number};
}

Record PictureRecord(int id, std::string_view folder, std::string_view title, std::string_view time) {
  return {std::to_string(id), std::string(folder), std::string(title), "keys", std::string(time), ""};
}

Record StoredArticle(ProgramFolder& data, int id) {
  Record record;
  if (const std::optional<Article> article = data.GetStore().ById(id))
    for (int field = 0; field < kArticleFieldCount; ++field) record.push_back(ArticleFieldText(*article, field));
  return record;
}

Record StoredPicture(ProgramFolder& data, int id) {
  Record record;
  if (const std::optional<Picture> picture = data.GetStore().PictureById(id))
    for (int field = 0; field < kPictureFieldCount; ++field) record.push_back(PictureFieldText(*picture, field));
  return record;
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened gives an empty string, not an error, so Requests returns an empty
// list while there is no log.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

bool Exists(const std::string& path) { return fs::exists(path); }

pid_t StartProgram(const std::string& name, const std::vector<std::string>& arguments, int& out) {
  const char* app_dir = std::getenv("KALVORO_APP_DIR");
  const std::string program = std::string(app_dir ? app_dir : ".") + "/" + name;
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw Error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers or
    // flushing the stream buffers copied from the test process; FinishProgram then reports 127.
    _exit(127);
  }
  // The parent has to drop its copy of the write end, or reading would never reach the end of the
  // output after the child exits.
  close(pipe_ends[1]);
  out = pipe_ends[0];
  return pid;
}

int FinishProgram(pid_t pid, int out, std::string* rest) {
  char buffer[4096];
  // The output is drained before waiting, even when nobody wants it: a child blocked on a full
  // pipe would never exit, and waitpid would hang.
  for (ssize_t size; (size = read(out, buffer, sizeof buffer)) > 0;)
    if (rest) rest->append(buffer, static_cast<size_t>(size));
  close(out);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitForLines(int out, const std::string& prefix, int count) {
  std::string line;
  char c;
  // Reading one byte at a time takes nothing beyond the line that completes the count, so the rest
  // is left for FinishProgram. A last line without a newline is not counted.
  while (count > 0 && read(out, &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.rfind(prefix, 0) == 0) --count;
    line.clear();
  }
  return count == 0;
}

ServerProcess::ServerProcess(const std::string& folder, const std::vector<std::string>& options) {
  log_path_ = NewTestFolder("requests") + "requests.log";
  // Port 0 lets the system choose a free port, so servers of parallel tests do not collide; the
  // real number comes from the server's first output line.
  std::vector<std::string> args = {"--port", "0", "--request-log", log_path_};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(folder);
  int out = -1;
  pid_ = StartProgram("kalvoro-server", args, out);
  std::string line;
  char c;
  while (read(out, &c, 1) == 1 && c != '\n') line += c;
  close(out);
  // The port is what follows the last colon, so earlier colons, as in an address with a scheme, do
  // no harm.
  const size_t colon = line.rfind(':');
  if (line.find("listening") == std::string::npos || colon == std::string::npos)
    throw Error("kalvoro-server did not start: " + line);
  port_ = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaps the killed server, which would otherwise remain as a zombie until the test process ends.
  waitpid(pid_, nullptr, 0);
}

std::vector<std::string> ServerProcess::Requests() const {
  std::vector<std::string> lines;
  std::istringstream log(ReadFile(log_path_));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

int ClosedPort() {
  // Bind a free port and close it again: nothing listens there afterwards.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroing the address leaves its port at 0, so bind picks a free one and getsockname below
  // writes the chosen number back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// Matches the whole line exactly and returns its first occurrence, so tests can compare two
// positions to check the order of messages.
int RecordingDisplay::Line(std::string_view text) const {
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace kalvoro::sync_testing
