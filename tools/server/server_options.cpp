/*
 * Turns the command line into ServerOptions in one pass, or gives nothing and a message in error.
 * Each option takes the next argument as its value, and a single argument without "--" names the
 * program folder. Values are checked as they are read, and one shared test at the end of the loop
 * reports a bad one. Faults keep their command-line order, which decides which one wins when
 * several match a path.
 */
#include "tools/server/server_options.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace kalvoro {

// Shown for --help and after a command-line error. The batch defaults repeat those of BatchSizes,
// so change both together.
const char kServerUsage[] =
    "usage: kalvoro-server [options] DIR\n"
    "       kalvoro-server --help | --version\n"
    "Serves the encyclopedia of the program folder DIR (DIR/DB, DIR/Images) over HTTP.\n"
    "  --address A          listen address (default 127.0.0.1)\n"
    "  --port N             port, 0 for any free one (default 8080)\n"
    "  --batch-texts N      article records per new-texts reply (default 500)\n"
    "  --batch-index N      index records per reply (default 2000)\n"
    "  --batch-pictures N   picture records per reply (default 500)\n"
    "                       (at least 2: a reply starts at the last record of the one before)\n"
    "  --protocol TEXT      reply of /client/protocol (default 3)\n"
    "faults, for tests (PATH is a prefix of the request path):\n"
    "  --error PATH=STATUS  answer with this status\n"
    "  --drop PATH          send half the reply, then close the connection\n"
    "  --drop-reply PATH    announce the reply, then close the connection before its body\n"
    "  --slow PATH=MS       spread the reply over MS milliseconds\n"
    "  --raw PATH=FILE      send the bytes of FILE as the reply\n"
    "  --fault-at N         the faults hit only the N-th request each matches\n"
    "  --refuse-after N     stop accepting connections after N replies\n"
    "  --proxy USER:PASS    act as an HTTP proxy that demands these credentials\n"
    "  --request-log FILE   append every request's path and query to FILE\n"
    "  --update-folder DIR  offer the program update of DIR (kalvoro.inf and its files) under /client/;\n"
    "                       without it /client/kalvoro.inf offers no update\n";

namespace {

// The whole text must be a number that fits an int. On failure value may already be changed ("80x"
// leaves 80), so callers must look at the result.
bool ReadNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ReadPathValue(const std::string& text, PathFault& fault) {
  // Splits at the last '=', so the path may hold one itself: "/client/info=503" gives the prefix
  // "/client/info" and 503. An empty path is refused, as it would match each request.
  const size_t eq = text.rfind('=');
  if (eq == std::string::npos || eq == 0) return false;
  fault.path_prefix = text.substr(0, eq);
  return ReadNumber(text.substr(eq + 1), fault.value) && fault.value >= 0;
}

}  // namespace

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      if (!options.folder.empty()) {
        error = "more than one folder given: " + arg;
        return std::nullopt;
      }
      options.folder = arg;
      continue;
    }
    // Checked before the name is looked at, so an unknown option in last place is reported as
    // lacking a value.
    if (i + 1 >= args.size()) {
      error = "option " + arg + " needs a value";
      return std::nullopt;
    }
    // Skips the value for the loop and takes it as it stands, even when it begins with "--".
    const std::string& value = args[++i];
    bool ok = true;
    if (arg == "--address") {
      options.address = value;
    } else if (arg == "--port") {
      ok = ReadNumber(value, options.port) && options.port >= 0 && options.port <= 65535;
    } else if (arg == "--batch-texts") {
      ok = ReadNumber(value, options.batches.texts) && options.batches.texts > 0;
    } else if (arg == "--batch-index") {
      // Index and picture replies start at the ID asked for, which a client continuing from its
      // last record already has. A batch of 1 would repeat that record and get nowhere; texts
      // resume after a version, so 1 is enough there.
      ok = ReadNumber(value, options.batches.index) && options.batches.index > 1;
    } else if (arg == "--batch-pictures") {
      ok = ReadNumber(value, options.batches.pictures) && options.batches.pictures > 1;
    } else if (arg == "--protocol") {
      options.protocol = value;
    } else if (arg == "--error" || arg == "--slow") {
      PathFault fault{arg == "--error" ? PathFault::Kind::kErrorStatus : PathFault::Kind::kSlow, "", 0};
      ok = ReadPathValue(value, fault);
      // A fault that failed to parse is added too, but the check below then drops the whole
      // options object.
      options.faults.push_back(fault);
    } else if (arg == "--raw") {
      // Splits at the first '=', unlike ReadPathValue, so here the file name may hold one:
      // "/client/read=a=b.bin" reads a=b.bin.
      const size_t eq = value.find('=');
      std::ifstream file(eq == std::string::npos ? "" : value.substr(eq + 1), std::ios::binary);
      std::ostringstream content;
      content << file.rdbuf();
      // Reading through rdbuf leaves the state of file alone, so good() tells whether it opened.
      // An empty file is accepted and gives an empty reply.
      ok = eq != std::string::npos && eq > 0 && file.good();
      if (ok) options.faults.push_back({PathFault::Kind::kRaw, value.substr(0, eq), 0, content.str()});
    } else if (arg == "--request-log") {
      options.request_log = value;
    } else if (arg == "--update-folder") {
      options.update_folder = value;
    } else if (arg == "--drop" || arg == "--drop-reply") {
      options.faults.push_back({arg == "--drop" ? PathFault::Kind::kDrop : PathFault::Kind::kDropReply, value, 0});
    } else if (arg == "--fault-at") {
      // 0 is refused because TakeFault reads it as "hit every match".
      ok = ReadNumber(value, options.fault_at) && options.fault_at > 0;
    } else if (arg == "--refuse-after") {
      ok = ReadNumber(value, options.refuse_after) && options.refuse_after >= 0;
    } else if (arg == "--proxy") {
      options.proxy_credentials = value;
      // Basic credentials need the colon between user and password. It also keeps the value from
      // being empty, which would switch the proxy mode off.
      ok = value.find(':') != std::string::npos;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    if (!ok) {
      error = "bad value for " + arg + ": " + value;
      return std::nullopt;
    }
  }
  // Also catches a folder given as an empty argument.
  if (options.folder.empty()) {
    error = "no program folder given";
    return std::nullopt;
  }
  return options;
}

}  // namespace kalvoro
