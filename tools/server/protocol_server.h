// The HTTP side of kalvoro-server: routes the protocol's paths to their replies,
// serves picture files, and injects the faults the options ask for.
#pragma once

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tools/server/protocol_replies.h"
#include "tools/server/server_options.h"

namespace kalvoro {

class ProtocolServer {
 public:
  // `images_folder` is the UTF-8 path of the Images folder, ending with '/'.
  ProtocolServer(const ServerOptions& options, ProtocolReplies& replies, std::string images_folder);

  // Binds the listening socket; returns the port, or -1 on failure.
  int Bind();
  // Serves until Stop() or the refuse-after limit.
  void Listen();
  void Stop() { server_.stop(); }

 private:
  struct Reply {
    int status = 200;
    std::string body;
    std::string content_type = "text/plain; charset=windows-1251";
  };

  void Handle(const httplib::Request& request, httplib::Response& response);
  bool ProxyAllows(const httplib::Request& request, std::string& path) const;
  Reply Route(const std::string& path, const httplib::Request& request);
  Reply PictureFile(const std::string& path);
  // The fault that hits this request, counting it as one more match.
  const PathFault* TakeFault(const std::string& path);
  void Send(Reply reply, const PathFault* fault, httplib::Response& response);
  void LogRequest(const std::string& path, const httplib::Request& request);

  const ServerOptions& options_;
  ProtocolReplies& replies_;
  std::string images_folder_;
  std::mutex data_mutex_;  // the database cursors serve one request at a time
  std::atomic<int> served_{0};
  std::mutex fault_mutex_;
  std::vector<int> fault_matches_;  // requests each fault's path matched so far
  std::mutex log_mutex_;
  httplib::Server server_;
};

}  // namespace kalvoro
