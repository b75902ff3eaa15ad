/*
 * Answers HTTP requests through one catch-all handler. Handle checks proxy credentials, logs the
 * request, looks for a fault to inject, gets a reply from the fault or from Route, and passes it
 * to Send, which may delay or cut it. Handlers can run on several threads, so database access,
 * fault counters and the log file each have their own mutex. Bind must succeed before Listen is
 * called.
 */
#include "tools/server/protocol_server.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "text/error.h"
#include "tools/server/update_files.h"

namespace kalvoro {
namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit digits; missing bytes at the end
// become '='. "Ma" gives "TWE=".
std::string Base64(const std::string& text) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    uint32_t group = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size()) group |= static_cast<unsigned char>(text[i + 1]) << 8;
    if (i + 2 < text.size()) group |= static_cast<unsigned char>(text[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < text.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < text.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// A whole number query parameter; nothing when missing or not a number.
std::optional<int64_t> NumberParam(const httplib::Request& request, const char* name) {
  if (!request.has_param(name)) return std::nullopt;
  const std::string value = request.get_param_value(name);
  int64_t number = 0;
  auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
  // Both checks are needed: from_chars stops quietly at the first foreign character, so "12x"
  // would otherwise pass as 12. An empty or overflowing value fails through ec.
  if (ec != std::errc() || ptr != value.data() + value.size()) return std::nullopt;
  return number;
}

}  // namespace

// Options and replies are kept by reference and must outlive the server. Each fault gets its own
// match counter, at the same index as in the options.
ProtocolServer::ProtocolServer(const ServerOptions& options, ProtocolReplies& replies, std::string images_folder)
    : options_(options),
      replies_(replies),
      images_folder_(std::move(images_folder)),
      fault_matches_(options.faults.size(), 0) {
  server_.set_keep_alive_max_count(1000000);
  server_.set_tcp_nodelay(true);
  server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
  });
}

int ProtocolServer::Bind() {
  // For port 0 the system picks a free port, and that number is returned so the caller can
  // announce it.
  if (options_.port == 0) return server_.bind_to_any_port(options_.address);
  return server_.bind_to_port(options_.address, options_.port) ? options_.port : -1;
}

void ProtocolServer::Listen() { server_.listen_after_bind(); }

bool ProtocolServer::ProxyAllows(const httplib::Request& request, std::string& path) const {
  // A proxy receives the absolute address: "http://host:port/path".
  const size_t scheme = path.find("://");
  if (scheme == std::string::npos || path.compare(0, scheme, "http") != 0) return false;
  const size_t slash = path.find('/', scheme + 3);
  path = slash == std::string::npos ? "/" : path.substr(slash);
  return request.get_header_value("Proxy-Authorization") == "Basic " + Base64(options_.proxy_credentials);
}

void ProtocolServer::Handle(const httplib::Request& request, httplib::Response& response) {
  std::string path = request.path;
  // Without configured credentials the server is an ordinary one and uses the path as it came. A
  // refused request ends here: it is not logged, matches no fault and does not count towards the
  // refuse-after limit.
  if (!options_.proxy_credentials.empty() && !ProxyAllows(request, path)) {
    response.status = 407;
    response.set_header("Proxy-Authenticate", "Basic realm=\"kalvoro\"");
    response.set_content("proxy credentials required", "text/plain");
    return;
  }
  LogRequest(path, request);
  Reply reply;
  // Call this once per request, since each call advances a counter.
  const PathFault* fault = TakeFault(path);
  if (fault && fault->kind == PathFault::Kind::kErrorStatus) {
    reply.status = fault->value;
    reply.body = "error";
  } else if (fault && fault->kind == PathFault::Kind::kRaw) {
    reply.body = fault->content;
  } else {
    reply = Route(path, request);
  }
  Send(std::move(reply), fault, response);
  // A negative limit means none. The counter is atomic because handlers run side by side.
  if (options_.refuse_after >= 0 && ++served_ >= options_.refuse_after) server_.stop();
}

// The first fault whose prefix matches decides, and later ones are neither tried nor counted. With
// fault_at 2 the first matching request passes, the second is hit and the third passes again; 0
// hits each match. The pointer leads into the options, which must stay unchanged meanwhile.
const PathFault* ProtocolServer::TakeFault(const std::string& path) {
  std::lock_guard lock(fault_mutex_);
  for (size_t i = 0; i < options_.faults.size(); ++i) {
    const PathFault& fault = options_.faults[i];
    if (path.rfind(fault.path_prefix, 0) != 0) continue;
    const int match = ++fault_matches_[i];
    return options_.fault_at == 0 || match == options_.fault_at ? &fault : nullptr;
  }
  return nullptr;
}

void ProtocolServer::LogRequest(const std::string& path, const httplib::Request& request) {
  if (options_.request_log.empty()) return;
  std::string line = path;
  const size_t query = request.target.find('?');
  // The query comes from the raw target, because the path holds none and may have been cut by
  // ProxyAllows.
  if (query != std::string::npos) line += request.target.substr(query);
  std::lock_guard lock(log_mutex_);
  std::ofstream(options_.request_log, std::ios::app) << line << "\n";
}

ProtocolServer::Reply ProtocolServer::Route(const std::string& path, const httplib::Request& request) {
  Reply reply;
  if (path == "/client/protocol") {
    reply.body = options_.protocol;
    return reply;
  }
  // Must come before the /client/ branches below, which would answer an update file's path with
  // 400.
  if (IsUpdateFilePath(path)) {
    if (auto update = UpdateFileContent(options_.update_folder, path)) {
      reply.body = std::move(*update);
      reply.content_type = "application/octet-stream";
    } else {
      reply.status = 404;
      reply.body = "no such file";
    }
    return reply;
  }
  if (path.rfind("/pictures/thumbs/", 0) == 0 || path.rfind("/images/", 0) == 0) return PictureFile(path);

  const auto number = [&](const char* name) { return NumberParam(request, name); };
  // Taken after the protocol, update and picture replies, so those do not wait for a database
  // query.
  std::lock_guard lock(data_mutex_);
  try {
    // A missing or malformed number makes the condition false, and the request falls through to
    // the last branch: 400 under /client/, 404 elsewhere.
    if (path == "/client/info" && number("lastver") && number("lastpic")) {
      reply.body = replies_.Info(*number("lastver"), *number("lastpic"));
    } else if (path == "/client/read" && number("lastver")) {
      reply.body = replies_.NewTexts(*number("lastver"));
    } else if (path == "/client/refresh" && number("id")) {
      reply.body = replies_.Refresh(*number("id"));
    } else if (path == "/client/index" && number("lastid")) {
      reply.body = replies_.Index(*number("lastid"));
    } else if (path == "/client/readpic" && number("lastpic")) {
      reply.body = replies_.Pictures(*number("lastpic"));
    } else {
      reply.status = path.rfind("/client/", 0) == 0 ? 400 : 404;
      reply.body = "unknown request";
    }
  } catch (const Error& error) {
    reply.status = 500;
    reply.body = error.what();
  }
  return reply;
}

// The pattern allows one folder name and a numeric .jpg name. "." and ".." fit the folder part but
// would name the Images folder itself or its parent, so they are refused. Full pictures carry an
// "a" on disk: /images/12/34.jpg reads 12/a34.jpg, the thumbnail 12/34.jpg.
ProtocolServer::Reply ProtocolServer::PictureFile(const std::string& path) {
  static const std::regex kPicture(R"(^/(pictures/thumbs|images)/([^/]+)/([0-9]+\.jpg)$)");
  std::smatch match;
  Reply reply;
  // Starts as "not found"; 200 is set once the file has opened.
  reply.status = 404;
  reply.body = "no such picture";
  if (!std::regex_match(path, match, kPicture) || match[2] == "." || match[2] == "..") return reply;
  const bool full = match[1] == "images";
  std::ifstream file(images_folder_ + match[2].str() + "/" + (full ? "a" : "") + match[3].str(), std::ios::binary);
  if (!file) return reply;
  std::ostringstream content;
  content << file.rdbuf();
  reply.status = 200;
  reply.body = content.str();
  reply.content_type = "image/jpeg";
  return reply;
}

void ProtocolServer::Send(Reply reply, const PathFault* fault, httplib::Response& response) {
  response.status = reply.status;
  // An empty reply has no body to spread or cut: a slow one is only late.
  const bool plain = !fault || fault->kind == PathFault::Kind::kErrorStatus || fault->kind == PathFault::Kind::kRaw;
  if (plain || reply.body.empty()) {
    if (!plain && fault->kind == PathFault::Kind::kSlow)
      std::this_thread::sleep_for(std::chrono::milliseconds(fault->value));
    response.set_content(std::move(reply.body), reply.content_type.c_str());
    return;
  }
  const size_t size = reply.body.size();
  // The provider runs after Send has returned, so it shares ownership of the body and holds its
  // own copy of the fault.
  const auto body = std::make_shared<std::string>(std::move(reply.body));
  const PathFault kind = *fault;
  response.set_content_provider(
      size, reply.content_type.c_str(),
      [body, kind](size_t offset, size_t length, httplib::DataSink& sink) {
        if (kind.kind == PathFault::Kind::kDrop || kind.kind == PathFault::Kind::kDropReply) {
          // Half of the announced body (or none of it), then the connection breaks.
          const size_t half = kind.kind == PathFault::Kind::kDrop ? body->size() / 2 : 0;
          // A body of 1001 bytes sends 500, then the call at offset 500 returns false, which makes
          // httplib give up the connection. For kDropReply the first call already does so.
          if (offset >= half) return false;
          sink.write(body->data() + offset, std::min(length, half - offset));
          return true;
        }
        constexpr size_t kPieces = 10;
        // Rounded up, so at most ten pieces cover the body: 25 bytes go as eight pieces of 3 and
        // one of 1, each after a tenth of the delay.
        const size_t piece = std::max<size_t>(1, (body->size() + kPieces - 1) / kPieces);
        std::this_thread::sleep_for(std::chrono::milliseconds(kind.value / kPieces));
        sink.write(body->data() + offset, std::min(length, piece));
        return true;
      });
}

}  // namespace kalvoro
