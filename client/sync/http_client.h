// A blocking HTTP GET over libcurl for the synchronization: the transfer runs on a
// worker thread while the calling thread waits, calling a hook so that a user
// interface can keep processing its events; Abort() stops a transfer at any moment.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kalvoro {

// The proxy record shared with the settings: direct access unless `use` is set.
// Texts are cp1251, as everywhere in the client.
struct ProxyRecord {
  bool use = false;
  std::string server;
  int port = 8080;
  std::string user;
  std::string password;
};

// Time limits of one request. A limit of 0 means none.
struct HttpLimits {
  long connect_seconds = 30;  // establishing the connection
  long stall_seconds = 120;   // the longest time without a received byte
};

enum class HttpOutcome {
  kCompleted,        // a successful status; the body is complete
  kHostUnreachable,  // name lookup, connection or secure handshake failed
  kConnectionLost,   // the server closed or broke the connection during the reply
  kErrorStatus,      // the server answered with a status other than 2xx
  kAborted,          // Abort() was called while the request was pending
  kTimedOut,         // one of the limits expired
};

struct HttpReply {
  HttpOutcome outcome = HttpOutcome::kCompleted;
  long status = 0;
  std::string body;
};

class HttpClient {
 public:
  using WaitHook = std::function<void()>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void SetProxy(const ProxyRecord& proxy);
  void SetLimits(const HttpLimits& limits);
  // Called on the waiting thread when Wait begins and repeatedly while the
  // request is pending.
  void SetWaitHook(WaitHook hook);

  // Plain GET with user agent "KalvoroClient", no caching. Blocks until the
  // request has ended. Only one request at a time.
  HttpReply Get(const std::string& url);
  // The two halves of Get: Start sends the request and returns at once, Wait
  // blocks until it has ended and returns its reply.
  void Start(const std::string& url);
  HttpReply Wait();

  // Safe from any thread, including the wait hook: stops the pending request
  // (sent and not yet returned by Wait, even when its reply has arrived), which
  // then reports kAborted. Does nothing when no request is pending.
  void Abort();

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  WaitHook hook_;
};

}  // namespace kalvoro
