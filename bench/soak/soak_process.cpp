/*
 * Starts child processes, waits for them with a limit, and runs a server on top of that.
 * Server::Start ends any earlier server, spawns a new one with its output in a file, and polls
 * that file for the line that names the port. The log folder carries the other link: the server's
 * request log there is what RequestCount counts.
 */
#include "bench/soak/soak_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace kalvoro::soak {
namespace {

// A file that cannot be opened gives an empty string, so Start can poll before the output file
// exists.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& output_file) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    close(out);
    // The pointers lead into the strings of args, which stay alive until execv replaces the
    // process; execv needs the closing null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, so its pending output is not written twice.
    _exit(127);
  }
  return pid;
}

int WaitFor(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    // A finished process is reaped here, so its PID must not be used afterwards. With a limit of 0
    // this is a single poll.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool Server::Start(int port, const std::vector<std::string>& options) {
  Kill();
  const std::string output = log_folder_ + "server.out";
  std::vector<std::string> args = {"--port", std::to_string(port), "--request-log", log_folder_ + "requests.log",
                                   "--batch-texts", "25", "--batch-index", "30", "--batch-pictures", "4"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(folder_);
  // Emptied before the server is spawned, so that RequestCount starts from zero for this start.
  std::ofstream(log_folder_ + "requests.log", std::ios::trunc);
  // A port just left by a killed server may take a moment to be free again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::remove(output.c_str());  // so the last start's line is not read for this one
    pid_ = Spawn(program_, args, output);
    for (int wait = 0; wait < 400; ++wait) {
      const std::string text = ReadText(output);
      const size_t at = text.find("listening on http://127.0.0.1:");
      // Waiting for the line's end keeps a half-written port number from being read.
      if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
        port_ = std::stoi(text.substr(text.rfind(':') + 1));
        return true;
      }
      if (WaitFor(pid_, 0) != -1) {  // it could not listen
        // The process is already reaped; forgetting its PID keeps Kill from signalling an
        // unrelated process that got the same number.
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void Server::Kill() {
  // To kill(), a PID of -1 means every process the caller may signal and 0 its own group, so
  // neither may get through.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int Server::RequestCount() const {
  const std::string log = ReadText(log_folder_ + "requests.log");
  int lines = 0;
  for (const char c : log) lines += c == '\n';
  return lines;
}

}  // namespace kalvoro::soak
