// Early requests against a real kalvoro-server: an early reply answers its own
// address once, and a dropped or displaced one never answers a later request.
#include "sync/read_ahead_client.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "sync/sync_test_support.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

using namespace sync_testing;

long Count(const std::vector<std::string>& requests, const std::string& request) {
  return std::count(requests.begin(), requests.end(), request);
}

// Renames the server's article 1 behind the server's back.
void RenameOnServer(const std::string& folder, const std::string& title) {
  sqlite3* db = nullptr;
  // ASSERT_EQ leaves only this helper, which has to return void for it; the calling test goes on.
  ASSERT_EQ(sqlite3_open(DatabaseFileOf(folder).c_str(), &db), SQLITE_OK);
  const std::string sql = "UPDATE articles SET title = '" + title + "' WHERE id = 1";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The server's request list shows where a reply came from: the count stays at 1 while the early
// reply is used, and reaches 2 once the address is asked for again.
TEST(ReadAheadClient, AnEarlyReplyAnswersItsAddressOnce) {
  ServerProcess server(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), {"--slow", "/client/read=300"});
  const std::string read = server.Address() + "/client/read?lastver=0";
  ReadAheadClient client;
  client.ReadAhead(read);
  // Another address does not wait for the early request.
  EXPECT_EQ(client.Get(server.Address() + "/client/protocol").body, "3");
  const HttpReply early = client.Get(read);
  EXPECT_EQ(early.outcome, HttpOutcome::kCompleted);
  EXPECT_NE(early.body.find("ONE$$$"), std::string::npos);
  EXPECT_EQ(Count(server.Requests(), "/client/read?lastver=0"), 1);
  // Asked again, the address is requested again.
  EXPECT_EQ(client.Get(read).body, early.body);
  EXPECT_EQ(Count(server.Requests(), "/client/read?lastver=0"), 2);
}

TEST(ReadAheadClient, DroppedAndDisplacedRepliesAreNeverServed) {
  const std::string folder = MakeProgramFolder({ArticleRecord(1, 1, "ONE")});
  ServerProcess server(folder);
  const std::string read = server.Address() + "/client/read?lastver=0";
  const std::string index = server.Address() + "/client/index?lastid=0";
  ReadAheadClient client;
  client.ReadAhead(read);
  client.ReadAhead(index);
  client.ReadAhead(server.Address() + "/client/protocol");  // displaces the oldest, `read`
  // Takes the early reply for this address, which leaves index as the only pending request.
  client.Get(server.Address() + "/client/protocol");
  RenameOnServer(folder, "TWO");
  // The early request for read was sent before the rename, so "TWO" proves that a new one was
  // made.
  EXPECT_NE(client.Get(read).body.find("TWO$$$"), std::string::npos);

  client.ReadAhead(read);
  // The early reply for this address is used up, so this goes through now_ while index and read
  // stay pending.
  client.Get(server.Address() + "/client/protocol");
  // Ends both. Without this, the Get of read below would be answered by the request sent before
  // the second rename.
  client.Drop();
  RenameOnServer(folder, "THREE");
  EXPECT_NE(client.Get(read).body.find("THREE$$$"), std::string::npos);
  // The early index request went out before either rename and stayed pending until Drop, so
  // "THREE" can come only from a new request.
  EXPECT_NE(client.Get(index).body.find("THREE$$$"), std::string::npos);
}

TEST(ReadAheadClient, AbortStopsEarlyRequests) {
  ServerProcess server(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), {"--slow", "/client/read=30000"});
  const std::string read = server.Address() + "/client/read?lastver=0";
  ReadAheadClient client;
  client.ReadAhead(read);
  client.Abort();
  // The aborted request is still listed under its address, so this Get collects its kAborted
  // outcome instead of sending again and waiting for the slow reply.
  EXPECT_EQ(client.Get(read).outcome, HttpOutcome::kAborted);
  // now_ had nothing pending when Abort ran, so its first request completes normally.
  EXPECT_EQ(client.Get(server.Address() + "/client/protocol").body, "3");
}

}  // namespace
}  // namespace kalvoro
