/*
 * Runs a child process with its standard output and error joined in one pipe. RunWatching spawns
 * it, reads the pipe to its end and only then collects the exit status; both RunAndWait forms lead
 * there without callbacks. The order matters: a child blocked on a full pipe would never end if it
 * were waited for first.
 */
#include "export/run_and_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

class Pipe {
 public:
  Pipe() {
    // Close-on-exec keeps both ends out of other programs started meanwhile; the copies that dup2
    // makes in the child do not carry the flag. After a failure both ends are -1, which Ok()
    // reports.
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseWriteEnd();
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool Ok() const { return fds_[0] >= 0; }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }
  // May be called twice: the -1 keeps the destructor from closing a number that may by then belong
  // to another file.
  void CloseWriteEnd() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Reads the output until the program closes it, handing on whole lines and
// calling `between` whenever 50 ms pass without output or after each read.
std::string ReadWatching(int fd, pid_t child, const std::function<void(std::string_view)>& onLine,
                         const std::function<bool()>& between) {
  std::string text;
  size_t lineStart = 0;
  bool stopSent = false;
  char buffer[4096];
  for (;;) {
    // Once SIGTERM is sent, `between` is not asked again, but the reading goes on, so the last
    // words of the stopping program are still collected.
    if (between && !stopSent && between()) {
      ::kill(child, SIGTERM);
      stopSent = true;
    }
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 50) == 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
    // An unfinished line waits in `text` for the next read: "ab\ncd" hands on "ab" and leaves
    // lineStart at 3, then "e\n" completes "cde". The view is valid only during the call, as a
    // later append may move the text.
    for (size_t end = text.find('\n', lineStart); end != std::string::npos; end = text.find('\n', lineStart)) {
      if (onLine) onLine(std::string_view(text).substr(lineStart, end - lineStart));
      lineStart = end + 1;
    }
  }
  // Output that does not end with a line break still hands on its last line.
  if (onLine && lineStart < text.size()) onLine(std::string_view(text).substr(lineStart));
  return text;
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return std::string("код завершения "_cp) + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("сигнал "_cp) + std::to_string(WTERMSIG(status));
  return std::string("состояние "_cp) + std::to_string(status);
}

}  // namespace

std::optional<ProcessResult> RunAndWait(const std::string& programs, const std::string& working_folder,
                                        const std::vector<std::string>& arguments) {
  return RunWatching(programs, working_folder, arguments, nullptr, nullptr);
}

std::optional<ProcessResult> RunAndWait(const std::string& folder, const std::vector<std::string>& arguments) {
  return RunAndWait(folder, folder, arguments);
}

std::optional<ProcessResult> RunWatching(const std::string& programs, const std::string& working_folder,
                                         const std::vector<std::string>& arguments,
                                         const std::function<void(std::string_view line)>& onLine,
                                         const std::function<bool()>& between) {
  // Absolute, as the child changes its folder before the program is looked up.
  const std::string working = std::filesystem::absolute(working_folder).string();
  Pipe output;
  SpawnActions actions;
  // The child runs these in the order they were added. Closing everything from descriptor 3 up has
  // to come last, as the dup2 steps still need the pipe's write end.
  if (!output.Ok() || posix_spawn_file_actions_addchdir_np(actions.Get(), working.c_str()) != 0 ||
      posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDOUT_FILENO) != 0 ||
      posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDERR_FILENO) != 0 ||
      posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1) != 0)
    return std::nullopt;

  // The pointers lead into `arguments`, which outlives the spawn; the null pointer ends the list.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Plain joining, so `programs` must end with "/": "/opt/x/" and "vqpack" give "/opt/x/vqpack".
  // PATH is not searched, and an empty argument list throws here.
  const std::string program = std::filesystem::absolute(programs).string() + arguments.at(0);
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), actions.Get(), nullptr, argv.data(), ::environ) != 0) return std::nullopt;

  // While the parent held its own write end open, reading would never reach the end of the output.
  output.CloseWriteEnd();
  ProcessResult result;
  result.output = ReadWatching(output.ReadEnd(), child, onLine, between);
  int status = 0;
  pid_t waited = -1;
  do waited = ::waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  // After a signal exitCode stays -1, so `succeeded` is false as well.
  if (waited == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.succeeded = result.exitCode == 0;
  result.status = waited == child ? StatusText(status) : std::string("нет кода завершения"_cp);
  return result;
}

}  // namespace kalvoro
