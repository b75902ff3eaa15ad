/*
 * Runs a few requests ahead of the caller, each on its own HttpClient, and sends the others
 * through now_. A client moves between two lists: ReadAhead takes it from spare_ into early_
 * together with its address, and it goes back once its request has ended. The settings are stored
 * too, so that a client created later starts with them.
 */
#include "sync/read_ahead_client.h"

#include <algorithm>

namespace kalvoro {

void ReadAheadClient::SetProxy(const ProxyRecord& proxy) {
  proxy_ = proxy;
  now_.SetProxy(proxy);
  for (auto& early : early_) early.client->SetProxy(proxy);
  for (auto& client : spare_) client->SetProxy(proxy);
}

void ReadAheadClient::SetLimits(const HttpLimits& limits) {
  limits_ = limits;
  now_.SetLimits(limits);
  for (auto& early : early_) early.client->SetLimits(limits);
  for (auto& client : spare_) client->SetLimits(limits);
}

void ReadAheadClient::SetWaitHook(const HttpClient::WaitHook& hook) {
  hook_ = hook;
  now_.SetWaitHook(hook);
  for (auto& early : early_) early.client->SetWaitHook(hook);
  for (auto& client : spare_) client->SetWaitHook(hook);
}

HttpReply ReadAheadClient::Get(const std::string& url) {
  const auto early = std::find_if(early_.begin(), early_.end(), [&url](const Early& e) { return e.url == url; });
  if (early == early_.end()) return now_.Get(url);
  // The entry stays in early_ during the wait, so an Abort from the hook still reaches it.
  HttpReply reply = early->client->Wait();
  spare_.push_back(std::move(early->client));
  early_.erase(early);
  return reply;
}

void ReadAheadClient::ReadAhead(const std::string& url) {
  if (std::any_of(early_.begin(), early_.end(), [&url](const Early& e) { return e.url == url; })) return;
  if (early_.size() == kMaxEarly) Release(early_.begin());
  // The reference outlives the move below, because moving the unique_ptr leaves the client itself
  // in place.
  HttpClient& client = SpareClient();
  early_.push_back({url, std::move(spare_.back())});
  spare_.pop_back();
  client.Start(url);
}

void ReadAheadClient::Drop() {
  while (!early_.empty()) Release(early_.begin());
}

// Aborted early requests stay listed: the next Get of such an address returns kAborted, and the
// one after that sends a new request.
void ReadAheadClient::Abort() {
  now_.Abort();
  for (auto& early : early_) early.client->Abort();
}

void ReadAheadClient::Release(std::vector<Early>::iterator early) {
  early->client->Abort();
  // A client carries one request at a time, so the aborted one must be collected before the client
  // is reused; its reply is discarded.
  early->client->Wait();
  spare_.push_back(std::move(early->client));
  early_.erase(early);
}

HttpClient& ReadAheadClient::SpareClient() {
  if (spare_.empty()) {
    spare_.push_back(std::make_unique<HttpClient>());
    spare_.back()->SetProxy(proxy_);
    spare_.back()->SetLimits(limits_);
    spare_.back()->SetWaitHook(hook_);
  }
  return *spare_.back();
}

}  // namespace kalvoro
