// HTTP for a run of requests where the caller often knows its next requests
// before it has dealt with the current reply: those can be sent early, each on
// a connection of its own, so the server prepares them while the current reply
// is being stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/http_client.h"

namespace kalvoro {

class ReadAheadClient {
 public:
  void SetProxy(const ProxyRecord& proxy);
  void SetLimits(const HttpLimits& limits);
  void SetWaitHook(const HttpClient::WaitHook& hook);

  // The reply of `url`: the early request's when one was sent for `url`, a new
  // request's otherwise. Early requests for other addresses stay pending.
  HttpReply Get(const std::string& url);
  // Sends `url` early, unless it is pending already. At most kMaxEarly early
  // requests are pending: the oldest is dropped to make room.
  void ReadAhead(const std::string& url);
  // Drops every early request, when the caller will not ask for them.
  void Drop();
  // Stops every pending request (see HttpClient::Abort).
  void Abort();

  static constexpr size_t kMaxEarly = 2;

 private:
  struct Early {
    std::string url;
    std::unique_ptr<HttpClient> client;
  };
  // Ends the early request and returns its connection to the spares.
  void Release(std::vector<Early>::iterator early);
  HttpClient& SpareClient();

  HttpClient now_;
  std::vector<Early> early_;  // oldest first
  std::vector<std::unique_ptr<HttpClient>> spare_;
  ProxyRecord proxy_;
  HttpLimits limits_;
  HttpClient::WaitHook hook_;
};

}  // namespace kalvoro
