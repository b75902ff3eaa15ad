// The processes of the fault soak: kalvoro-server and kalvoro-tool sync,
// started from the build's program folder, waited for with a limit, killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kalvoro::soak {

// Starts `program` with the arguments, its standard output and error going to
// `output_file`.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& output_file);

// Waits up to `seconds` for the process; its exit status, or -1 when it is
// still running, or the negative signal number that ended it.
int WaitFor(pid_t pid, double seconds);

// kalvoro-server on loopback with the given options; port 0 picks one.
class Server {
 public:
  Server(std::string program, std::string folder, std::string log_folder)
      : program_(std::move(program)), folder_(std::move(folder)), log_folder_(std::move(log_folder)) {}
  ~Server() { Kill(); }

  // Starts on `port` (0: any free one); false when it does not come up.
  bool Start(int port, const std::vector<std::string>& options);
  void Kill();
  int Port() const { return port_; }
  // Requests served since the last start.
  int RequestCount() const;

 private:
  std::string program_, folder_, log_folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace kalvoro::soak
