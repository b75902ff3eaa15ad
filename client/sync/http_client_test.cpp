// The HTTP client against a real kalvoro-server: outcomes, headers, proxy and abort.
#include "sync/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sync/sync_test_support.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

std::string ServerFolder() { return MakeProgramFolder({ArticleRecord(1, 1, "ONE")}); }

// Both requests reach the server. The second fails by its answer alone, so the failure shows as
// kErrorStatus with the code in status, not as a connection outcome.
TEST(HttpClient, CompletesAndReportsErrorStatus) {
  ServerProcess server(ServerFolder());
  HttpClient client;
  HttpReply reply = client.Get(server.Address() + "/client/protocol");
  EXPECT_EQ(reply.outcome, HttpOutcome::kCompleted);
  EXPECT_EQ(reply.body, "3");
  reply = client.Get(server.Address() + "/pictures/thumbs/abc/000001.jpg");
  EXPECT_EQ(reply.outcome, HttpOutcome::kErrorStatus);
  EXPECT_EQ(reply.status, 404);
}

TEST(HttpClient, UnreachableHostAndLostConnection) {
  HttpClient client;
  // The address is numeric, so no name lookup takes part and it is the connection itself that has
  // to fail.
  EXPECT_EQ(client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/").outcome,
            HttpOutcome::kHostUnreachable);
  ServerProcess server(ServerFolder(), {"--drop", "/client/read"});
  EXPECT_EQ(client.Get(server.Address() + "/client/read?lastver=0").outcome, HttpOutcome::kConnectionLost);
}

TEST(HttpClient, StalledTransferHitsTheTimeLimit) {
  ServerProcess server(ServerFolder(), {"--slow", "/client/protocol=30000"});
  HttpClient client;
  // The limits are 5 seconds to connect and 1 second without a received byte, so a reply held back
  // for longer than that second ends as kTimedOut.
  client.SetLimits({5, 1});
  EXPECT_EQ(client.Get(server.Address() + "/client/protocol").outcome, HttpOutcome::kTimedOut);
}

TEST(HttpClient, AbortFromAnotherThreadStopsTheTransfer) {
  ServerProcess server(ServerFolder(), {"--slow", "/client/read=30000"});
  HttpClient client;
  int waits = 0;
  // The counter needs no lock: the hook runs on the thread that waits inside Get, which is the one
  // that reads waits afterwards.
  client.SetWaitHook([&] { ++waits; });
  std::thread aborter([&] {
    // The pause lets Get send its request first. An Abort that came earlier would find nothing
    // pending and do nothing, and Get would go on waiting for the slow reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.Abort();
  });
  const HttpReply reply = client.Get(server.Address() + "/client/read?lastver=0");
  aborter.join();
  EXPECT_EQ(reply.outcome, HttpOutcome::kAborted);
  EXPECT_GT(waits, 0);
  // The client stays usable.
  EXPECT_EQ(client.Get(server.Address() + "/client/protocol").body, "3");
}

TEST(HttpClient, AbortFromTheHookStopsARequestWhoseReplyIsAlreadyThere) {
  ServerProcess server(ServerFolder());
  HttpClient client;
  client.Start(server.Address() + "/client/protocol");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The hook is set only after the pause, when the reply should have arrived. Wait calls it on
  // beginning, and the request counts as pending until Wait returns, so kAborted wins over the
  // finished reply.
  client.SetWaitHook([&client] { client.Abort(); });
  EXPECT_EQ(client.Wait().outcome, HttpOutcome::kAborted);
  // Left in place, the hook would abort the next Get as well.
  client.SetWaitHook(nullptr);
  EXPECT_EQ(client.Get(server.Address() + "/client/protocol").body, "3");
}

TEST(HttpClient, AbortWithoutAPendingRequestDoesNotTouchTheNextOne) {
  ServerProcess server(ServerFolder());
  HttpClient client;
  // An abort that was remembered here would end the following Get as kAborted.
  client.Abort();
  EXPECT_EQ(client.Get(server.Address() + "/client/protocol").outcome, HttpOutcome::kCompleted);
}

TEST(HttpClient, ProxyWithCredentials) {
  ServerProcess proxy(ServerFolder(), {"--proxy", "user:pa:ss"});
  HttpClient client;
  // The password itself holds a colon: "user:pa:ss" is user "user" with password "pa:ss", so only
  // the first colon separates the two.
  client.SetProxy({true, "127.0.0.1", proxy.Port(), "user", "pa:ss"});
  // Names under .invalid are reserved and never resolve, so the body "3" can come only through the
  // proxy.
  EXPECT_EQ(client.Get("http://encyclopedia.invalid/client/protocol").body, "3");
  client.SetProxy({true, "127.0.0.1", proxy.Port(), "user", "wrong"});
  const HttpReply refused = client.Get("http://encyclopedia.invalid/client/protocol");
  EXPECT_EQ(refused.outcome, HttpOutcome::kErrorStatus);
  EXPECT_EQ(refused.status, 407);
}

}  // namespace
}  // namespace kalvoro
