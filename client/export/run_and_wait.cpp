#include "run_and_wait.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "cp1251_literal.h"

namespace kalvoro {

using namespace literals;

namespace {

class Pipe {
 public:
  Pipe() {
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

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<size_t>(got));
  }
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return std::string("код завершения "_cp) + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("сигнал "_cp) + std::to_string(WTERMSIG(status));
  return std::string("состояние "_cp) + std::to_string(status);
}

}  // namespace

std::optional<ProcessResult> RunAndWait(const std::string& folder, const std::vector<std::string>& arguments) {
  // Absolute, as the child changes its folder before the program is looked up.
  const std::string base = std::filesystem::absolute(folder).string();
  Pipe output;
  SpawnActions actions;
  if (!output.Ok() || posix_spawn_file_actions_addchdir_np(actions.Get(), base.c_str()) != 0 ||
      posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDOUT_FILENO) != 0 ||
      posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDERR_FILENO) != 0 ||
      posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1) != 0)
    return std::nullopt;

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string program = base + arguments.at(0);
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), actions.Get(), nullptr, argv.data(), ::environ) != 0) return std::nullopt;

  output.CloseWriteEnd();
  ProcessResult result;
  result.output = ReadAll(output.ReadEnd());
  int status = 0;
  pid_t waited = -1;
  do waited = ::waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  result.succeeded = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.status = waited == child ? StatusText(status) : std::string("нет кода завершения"_cp);
  return result;
}

}  // namespace kalvoro
