// kalvoro-server: serves a program folder's encyclopedia to synchronizing clients.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "store/program_folder.h"
#include "tools/server/protocol_server.h"
#include "tools/server/server_options.h"
#include "version/program_version.h"

namespace {

class PrintFlushFailures : public kalvoro::FlushFailureReporter {
 public:
  void ReportFlushFailure(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

}  // namespace

// Exit codes: 2 for a command line that cannot be used, 1 for a failed start or an exception, 0
// otherwise.
int main(int argc, char** argv) {
  // Handled before the parser, which expects a value after each option and would refuse a lone
  // --version.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("kalvoro-server %s\n", kalvoro::kProgramVersion);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kalvoro::kServerUsage, stdout);
    return 0;
  }
  std::string error;
  const auto options = kalvoro::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "kalvoro-server: %s\n%s", error.c_str(), kalvoro::kServerUsage);
    return 2;
  }
  try {
    std::string folder = options->folder;
    // The parser refuses an empty folder, so back() has a character to read.
    if (folder.back() != '/') folder += '/';
    // Each object here is handed to a later one, so this order also destroys the server before the
    // replies and data it uses.
    PrintFlushFailures reporter;
    kalvoro::ProgramFolder data(folder, reporter);
    kalvoro::ProtocolReplies replies(data, options->batches);
    kalvoro::ProtocolServer server(*options, replies, data.ImagesFolder());
    const int port = server.Bind();
    if (port < 0) {
      std::fprintf(stderr, "kalvoro-server: cannot listen on %s:%d\n", options->address.c_str(), options->port);
      return 1;
    }
    std::printf("kalvoro-server: listening on http://%s:%d\n", options->address.c_str(), port);
    // Listen blocks, and a piped stdout is buffered, so without the flush a waiting reader would
    // not see the port.
    std::fflush(stdout);
    server.Listen();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kalvoro-server: %s\n", e.what());
    return 1;
  }
}
