/*
 * Runs one HTTP GET at a time on a worker thread, so the calling thread can keep handling events
 * while it waits. Start puts the address in the worker's single slot; the worker copies it out,
 * performs the transfer with libcurl and leaves the reply; Wait collects it, calling the hook
 * meanwhile. The mutex guards the slot and its flags, and the curl handles belong to the worker
 * while it runs, apart from the wakeup call. Each Start needs its Wait before the next Start, as
 * there is room for one request and one reply.
 */
#include "sync/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "text/cp1251.h"

namespace kalvoro {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The reply body as it arrives, grown once to the length the server announced
// (up to a bound: the announcement is the server's word) instead of doubling
// and copying as it grows.
struct BodySink {
  // 64 MiB; a longer body is still taken whole, growing as it is appended.
  static constexpr curl_off_t kMaxReserve = 64 << 20;

  CURL* easy;
  std::string* body;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  const BodySink& sink = *static_cast<BodySink*>(target);
  if (sink.body->empty()) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(sink.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      sink.body->reserve(static_cast<size_t>(std::min(length, BodySink::kMaxReserve)));
  }
  sink.body->append(data, size * count);
  // Any other count would make libcurl fail the transfer.
  return size * count;
}

HttpOutcome OutcomeOf(CURLcode code, long status, CURL* easy) {
  switch (code) {
    case CURLE_OK:
      return status >= 200 && status < 300 ? HttpOutcome::kCompleted : HttpOutcome::kErrorStatus;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return HttpOutcome::kHostUnreachable;
    case CURLE_OPERATION_TIMEDOUT: {
      // A connection that never came up (a reused one counts as up) is an
      // unreachable host, not a slow reply.
      curl_off_t sending = 0;
      curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &sending);
      return sending == 0 ? HttpOutcome::kHostUnreachable : HttpOutcome::kTimedOut;
    }
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpOutcome::kAborted;
    default:
      return HttpOutcome::kConnectionLost;
  }
}

}  // namespace

// Start sets pending, the worker sets done, and Wait clears pending. Between done and Wait both
// are true, which keeps the worker asleep instead of running the same request again.
struct HttpClient::Worker {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
  bool pending = false;
  bool done = false;
  std::string url;
  HttpReply reply;
  ProxyRecord proxy;
  HttpLimits limits;
  // Atomic because Perform reads it without the mutex.
  std::atomic<bool> abort_requested{false};

  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::thread thread;

  Worker() {
    InitCurlOnce();
    multi = curl_multi_init();
    easy = curl_easy_init();
    headers = curl_slist_append(headers, "Pragma: no-cache");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    // Started last, when the handles and headers that Run uses exist.
    thread = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      abort_requested = true;
    }
    changed.notify_all();
    // The notify wakes an idle worker, this wakes one polling in a transfer; the handles may be
    // freed only after the join.
    curl_multi_wakeup(multi);
    thread.join();
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
  }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stopping || (pending && !done); });
      if (stopping) return;
      // Copies let the transfer run unlocked; a proxy or limit set meanwhile applies from the next
      // request.
      const std::string target = url;
      const ProxyRecord job_proxy = proxy;
      const HttpLimits job_limits = limits;
      lock.unlock();
      HttpReply result = Perform(target, job_proxy, job_limits);
      lock.lock();
      reply = std::move(result);
      done = true;
      changed.notify_all();
    }
  }

  void Configure(const std::string& target, const ProxyRecord& p, const HttpLimits& l, BodySink* sink) {
    // Clears the previous request's options, such as proxy credentials, while open connections
    // stay available for reuse.
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, target.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "KalvoroClient");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect fails the transfer, which OutcomeOf reports as kConnectionLost.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, l.connect_seconds);
    if (l.stall_seconds > 0) {
      // Less than 1 byte a second for stall_seconds ends the transfer as a timeout; zero sets no
      // such limit.
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, l.stall_seconds);
    }
    if (p.use) {
      const std::string server = Cp1251ToUtf8(p.server);
      const std::string user = Cp1251ToUtf8(p.user);
      const std::string password = Cp1251ToUtf8(p.password);
      curl_easy_setopt(easy, CURLOPT_PROXY, server.c_str());
      curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(p.port));
      curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
      if (!user.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, user.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, password.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
      }
    } else {
      // Direct access means direct: no proxy taken from the environment either.
      curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
  }

  HttpReply Perform(const std::string& target, const ProxyRecord& p, const HttpLimits& l) {
    HttpReply result;
    BodySink sink{easy, &result.body};
    Configure(target, p, l, &sink);
    curl_multi_add_handle(multi, easy);
    CURLcode code = CURLE_OK;
    bool aborted = false;
    for (;;) {
      if (abort_requested) {
        aborted = true;
        break;
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      if (running == 0) break;
      // Sleeps until there is network activity, a wakeup from Abort or the destructor, or one
      // second has passed.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE) code = message->data.result;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.outcome = aborted ? HttpOutcome::kAborted : OutcomeOf(code, result.status, easy);
    // Detaches the handle even from an unfinished transfer, so that the next request can add it
    // again.
    curl_multi_remove_handle(multi, easy);
    return result;
  }
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::SetProxy(const ProxyRecord& proxy) {
  std::lock_guard lock(worker_->mutex);
  worker_->proxy = proxy;
}

void HttpClient::SetLimits(const HttpLimits& limits) {
  std::lock_guard lock(worker_->mutex);
  worker_->limits = limits;
}

void HttpClient::SetWaitHook(WaitHook hook) { hook_ = std::move(hook); }

HttpReply HttpClient::Get(const std::string& url) {
  Start(url);
  return Wait();
}

void HttpClient::Start(const std::string& url) {
  Worker& w = *worker_;
  std::lock_guard lock(w.mutex);
  w.url = url;
  w.abort_requested = false;
  w.done = false;
  w.pending = true;
  w.changed.notify_all();
}

HttpReply HttpClient::Wait() {
  Worker& w = *worker_;
  // The hook runs at least once a request, so the caller's events (an abort
  // among them) are seen even when every reply is there before it is asked for.
  if (hook_) hook_();
  std::unique_lock lock(w.mutex);
  // The wait ends at once when done is set; otherwise the hook runs about every 20 ms. The lock is
  // released around it because the hook may call Abort, which takes the same mutex.
  while (!w.changed.wait_for(lock, std::chrono::milliseconds(20), [&w] { return w.done; })) {
    if (!hook_) continue;
    lock.unlock();
    hook_();
    lock.lock();
  }
  w.pending = false;
  // A reply that arrived before the abort but was not yet collected is dropped too.
  if (w.abort_requested) return {HttpOutcome::kAborted, w.reply.status, {}};
  return std::move(w.reply);
}

// Only requests the end: Wait still waits for the worker to leave the transfer and then returns
// kAborted. With no request between its Start and the end of its Wait this does nothing, and Start
// clears the flag, so an abort does not carry over to a later request.
void HttpClient::Abort() {
  Worker& w = *worker_;
  std::lock_guard lock(w.mutex);
  if (!w.pending) return;
  w.abort_requested = true;
  curl_multi_wakeup(w.multi);
}

}  // namespace kalvoro
