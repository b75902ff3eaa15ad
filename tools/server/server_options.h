// Command line of kalvoro-server.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/server/protocol_replies.h"

namespace kalvoro {

// A fault injected into the replies whose path starts with `path_prefix`.
struct PathFault {
  enum class Kind { kErrorStatus, kDrop, kDropReply, kSlow, kRaw };
  Kind kind;
  std::string path_prefix;
  int value = 0;        // the status, or the milliseconds a slow reply takes
  std::string content;  // the body sent instead of the real reply (kRaw)
};

struct ServerOptions {
  std::string folder;              // program folder with DB/ and Images/
  std::string address = "127.0.0.1";
  int port = 8080;                 // 0 picks a free port
  BatchSizes batches;
  std::string protocol = "3";
  std::vector<PathFault> faults;
  int fault_at = 0;                // a fault hits only its N-th matching request; 0: every one
  int refuse_after = -1;           // stop listening after this many replies
  std::string proxy_credentials;   // "user:password": act as a proxy demanding them
  std::string request_log;         // file that receives every request's path and query
  std::string update_folder;       // a program update to offer under /client/
};

// Parses argv; on bad input returns nothing and sets `error`.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);

extern const char kServerUsage[];

}  // namespace kalvoro
