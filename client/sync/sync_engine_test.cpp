// Whole synchronization runs against a real kalvoro-server on loopback.
#include "sync/sync_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "text/cp1251_literal.h"
#include "sync/sync_messages.h"
#include "sync/sync_test_support.h"
#include "store/database_file.h"

namespace kalvoro {
namespace {

using namespace literals;
using namespace sync_testing;

// Runs the sync engine against a server process and compares what arrives in the client's folder,
// log, settings and counters with what was served. A test builds a server folder, passes it to
// Serve and calls Run or an engine method, then checks the results. Serving a second folder with
// the same client plays the part of a server whose content has changed. The server's options
// shrink batches, delay replies or make chosen requests fail. The engine is built on the first
// call to Client, so a test that replaces client_ has to do so before that.
class SyncEngineTest : public ::testing::Test {
 protected:
  void Serve(const std::string& folder, const std::vector<std::string>& options = {}) {
    // The old process is ended first; assigning the new one directly would start it while the old
    // one still ran. The engine stays, and it finds the new address through settings_.
    server_.reset();
    server_ = std::make_unique<ServerProcess>(folder, options);
    settings_.site = server_->Address();
  }

  // The engine keeps references to the folder, the display and the settings, so the folder is
  // built first and all of them must outlive the engine.
  SyncEngine& Client() {
    if (!engine_) {
      data_ = std::make_unique<ProgramFolder>(client_, reporter_);
      engine_ = std::make_unique<SyncEngine>(*data_, display_, settings_);
    }
    return *engine_;
  }

  void Run() {
    result_ = Client().Start();
  }

  // The article as the server's folder holds it, for comparison with the client's copy.
  static Record ServerArticle(const std::string& folder, int id) {
    RecordingReporter reporter;
    ProgramFolder server_data(folder, reporter);
    return StoredArticle(server_data, id);
  }

  // Compares the whole request line, query included, so "/client/index?lastid=3" does not match a
  // request with another id.
  bool Requested(const std::string& request) const {
    for (const std::string& line : server_->Requests())
      if (line == request) return true;
    return false;
  }

  std::string client_ = MakeProgramFolder({});
  RecordingDisplay display_;
  MemorySettings settings_;
  RecordingReporter reporter_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<ProgramFolder> data_;
  // Declared after everything it refers to: members are destroyed in reverse order, so the engine
  // goes before the folder, the settings and the display.
  std::unique_ptr<SyncEngine> engine_;
  SyncResult result_;  // of the last run
};

// Two pictures in two collections, each with a reduced file and a full-size file whose name starts
// with "a". The contents all differ, so a file stored under the wrong name shows up in the
// comparison.
std::string ServerWithPictures(const std::vector<Record>& articles) {
  const std::string folder = MakeProgramFolder(articles, {PictureRecord(5, "abc", "Картинка пять"_cp),
                                                          PictureRecord(7, "xyz", "Картинка семь"_cp)});
  std::filesystem::create_directories(folder + "Images/abc");
  std::filesystem::create_directories(folder + "Images/xyz");
  WriteFile(folder + "Images/abc/000005.jpg", "thumb 5");
  WriteFile(folder + "Images/abc/a000005.jpg", "full 5");
  WriteFile(folder + "Images/xyz/000007.jpg", "thumb 7");
  WriteFile(folder + "Images/xyz/a000007.jpg", "full 7");
  return folder;
}

// Ids and versions both run from 1 to 5, so a texts request after version n should bring the
// articles above n.
std::vector<Record> FiveArticles() {
  std::vector<Record> articles = {ArticleRecord(1, 1, std::string("ПЕРВАЯ"_cp)), ArticleRecord(2, 2, std::string("ВТОРАЯ"_cp)),
                                  ArticleRecord(3, 3, std::string("ТРЕТЬЯ"_cp)), ArticleRecord(4, 4, std::string("ЧЕТВЁРТАЯ"_cp)),
                                  ArticleRecord(5, 5, std::string("ПЯТАЯ"_cp))};
  articles[2][2] = "1";  // a redirect entry
  // Line breaks and runs of one or two "$" must survive, because the fields of a reply are
  // separated by "$$$".
  articles[3][8] = std::string("многострочный\r\nтекст с $ и $$ внутри"_cp);
  return articles;
}

TEST_F(SyncEngineTest, FirstFullRunFillsAnEmptyFolder) {
  const std::string server = ServerWithPictures(FiveArticles());
  // Batches of two make five articles take several requests, so the run has to continue from where
  // each reply ended.
  Serve(server, {"--batch-texts", "2", "--batch-index", "2", "--batch-pictures", "2"});
  Run();

  // An empty client with pictures wanted is asked one question; the display's default answer lets
  // the run go on.
  EXPECT_EQ(display_.questions, std::vector<std::string>{std::string(sync_text::kFirstPictureRun)});
  EXPECT_EQ(result_.outcome, SyncOutcome::kCompleted);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(StoredArticle(*data_, id), ServerArticle(server, id)) << id;
  EXPECT_EQ(ReadFile(client_ + "Images/abc/000005.jpg"), "thumb 5");
  EXPECT_EQ(ReadFile(client_ + "Images/abc/a000005.jpg"), "full 5");
  EXPECT_EQ(ReadFile(client_ + "Images/xyz/a000007.jpg"), "full 7");
  EXPECT_EQ(StoredPicture(*data_, 5)[5], "True");
  EXPECT_TRUE(Requested("/pictures/thumbs/abc/000005.jpg"));
  EXPECT_TRUE(Requested("/images/abc/000005.jpg"));
  // Seven is five articles and two pictures, which share one counter.
  EXPECT_EQ(Client().Statistics().added, 7);
  EXPECT_EQ(result_.counters.added, 7);
  // A finished phase puts its resume point back to 0, so the next run starts from the beginning.
  EXPECT_EQ(settings_.update_last_id, 0);
  EXPECT_EQ(settings_.pic_last_id, 0);
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kAdded) + std::string("ПЯТАЯ"_cp)));
  EXPECT_TRUE(display_.Logged(sync_text::kIndexFinished));
  EXPECT_TRUE(display_.Logged(sync_text::kPicturesFinished));
  EXPECT_TRUE(display_.Logged(sync_text::kUpdateFinished));
  // After a complete run the newest stored edition is the server's, so both sides show the same
  // text.
  EXPECT_EQ(display_.server_edition, display_.local_edition);
  EXPECT_EQ(display_.busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(IndexNames(DatabaseFileOf(client_)), kAllIndexNames);
}

// A field ending in "$" runs into the "$$$" after it: "10$" arrives as "10$$$$", and the split has
// to leave the first "$" with the field. The empty fields put separators side by side, which is
// the other way to get a long run of "$".
TEST_F(SyncEngineTest, FieldsEndingInDollarsComeThroughWhole) {
  std::vector<Record> articles = {ArticleRecord(1, 1, std::string("ДЕСЯТЬ$"_cp)), ArticleRecord(2, 2, std::string("ЦЕНА$$"_cp)),
                                  ArticleRecord(3, 3, "THREE")};
  articles[0][7] = "";      // an empty author between a title ending in "$" ...
  articles[0][8] = "10$";   // ... and a text ending in "$"
  articles[1][7] = "20$$";  // an author ending in "$$" before an empty text
  articles[1][8] = "";
  articles[2][7] = "with $ and $$ inside";
  articles[2][8] = "end$$";
  std::vector<Record> pictures = {PictureRecord(5, "abc", "Картинка$"_cp), PictureRecord(6, "abc", "$$")};
  pictures[0][3] = "";
  const std::string server = MakeProgramFolder(articles, pictures);
  std::filesystem::create_directories(server + "Images/abc");
  for (const char* name : {"000005.jpg", "a000005.jpg", "000006.jpg", "a000006.jpg"})
    WriteFile(server + "Images/abc/" + name, name);
  Serve(server, {"--batch-texts", "2", "--batch-index", "2", "--batch-pictures", "2"});
  Run();

  EXPECT_EQ(result_.outcome, SyncOutcome::kCompleted);
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(StoredArticle(*data_, id), ServerArticle(server, id)) << id;
  EXPECT_EQ(StoredPicture(*data_, 5)[2], std::string("Картинка$"_cp));
  EXPECT_EQ(StoredPicture(*data_, 5)[3], "");
  // A field made only of "$" would join the field end before it: it travels with a space.
  EXPECT_EQ(StoredPicture(*data_, 6)[2], " $$");
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kAdded) + std::string("ЦЕНА$$"_cp)));

  // The index compares equal to what was stored: a second run changes nothing.
  Run();
  EXPECT_EQ(result_.outcome, SyncOutcome::kCompleted);
  // The counters belong to the second run alone; left over from the first run, its additions would
  // make the sum nonzero.
  const SyncStatistics& counted = Client().Statistics();
  EXPECT_EQ(counted.added + counted.edited + counted.deleted, 0);
}

TEST_F(SyncEngineTest, AnsweringYesToTheFirstPictureQuestionStartsNothing) {
  Serve(ServerWithPictures(FiveArticles()));
  display_.answer_yes = true;
  Run();
  // Not even the protocol check is sent, so the question comes before the first request.
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_TRUE(StoredArticle(*data_, 1).empty());
}

// Covers both ways a change is found: the texts request brings articles with a higher version, and
// the index shows renames, other changed fields and deletions whose version gives no hint.
TEST_F(SyncEngineTest, SecondRunFindsNewChangedRenamedAndDeletedArticles) {
  display_.pictures = PictureMode::kNone;
  Serve(MakeProgramFolder(FiveArticles()));
  Run();
  // Article 3 must be there before its later absence can count as a deletion.
  ASSERT_EQ(StoredArticle(*data_, 3)[3], std::string("ТРЕТЬЯ"_cp));

  std::vector<Record> changed = FiveArticles();
  changed[1] = ArticleRecord(2, 10, std::string("ВТОРАЯ"_cp));      // a new edition of the text
  changed[1][8] = "new text";
  // Erasing shifts the rest down by one, so from here index 2 is article 4 and index 3 is article
  // 5.
  changed.erase(changed.begin() + 2);                         // 3 deleted on the server
  changed[2][3] = std::string("ЧЕТВЁРТАЯ НОВАЯ"_cp);          // 4 renamed, same edition
  changed[3][7] = "another author";                           // 5 changed without a new edition
  changed.push_back(ArticleRecord(6, 11, std::string("ШЕСТАЯ"_cp)));
  const std::string server = MakeProgramFolder(changed);
  Serve(server, {"--batch-index", "2"});
  Run();

  EXPECT_EQ(result_.outcome, SyncOutcome::kCompleted);
  EXPECT_EQ(StoredArticle(*data_, 2), ServerArticle(server, 2));
  EXPECT_TRUE(StoredArticle(*data_, 3).empty());
  EXPECT_EQ(StoredArticle(*data_, 4), ServerArticle(server, 4));
  EXPECT_EQ(StoredArticle(*data_, 5), ServerArticle(server, 5));
  EXPECT_EQ(StoredArticle(*data_, 6), ServerArticle(server, 6));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kChanged) + std::string("ВТОРАЯ"_cp)));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kDeleted) + std::string("ТРЕТЬЯ"_cp)));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kChanged) + std::string("ЧЕТВЁРТАЯ НОВАЯ"_cp)));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kChanged) + std::string("ПЯТАЯ"_cp)));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kAdded) + std::string("ШЕСТАЯ"_cp)));
  // Versions 10 and 11 lie above the stored 5, so the texts request does find something.
  EXPECT_FALSE(display_.Logged(sync_text::kNoNewTexts));
  const SyncStatistics& counted = Client().Statistics();
  EXPECT_EQ(counted.added, 1);
  // The three edits are articles 2, 4 and 5; article 6 is the addition and article 3 the deletion.
  EXPECT_EQ(counted.edited, 3);
  EXPECT_EQ(counted.deleted, 1);
}

// The bar's maximum is every article the store holds, also as the merge
// deletes some.
TEST_F(SyncEngineTest, IndexProgressCountsTheArticlesBelowTheResumePointAsTheMergeChangesThem) {
  std::vector<Record> articles;
  for (int id = 1; id <= 12; ++id) articles.push_back(ArticleRecord(id, id, "A" + std::to_string(id)));
  display_.pictures = PictureMode::kNone;
  Serve(MakeProgramFolder(articles));
  Run();

  std::vector<Record> changed;
  for (int id = 1; id <= 15; ++id)
    if (id % 4 != 2) changed.push_back(ArticleRecord(id, id, "A" + std::to_string(id)));
  Serve(MakeProgramFolder(changed), {"--batch-index", "3"});
  using Progress = std::pair<std::optional<int>, std::optional<int>>;
  std::vector<Progress> shown, counted;
  // Runs whenever statistics are shown and puts the displayed figures beside a fresh count of the
  // store at that same moment. A cached count that missed a deletion or an addition would make the
  // two lists differ.
  display_.watch = [&](const SyncStatistics& statistics) {
    if (Client().State() != RunState::kIndexBatch) return;
    Store& store = data_->GetStore();
    shown.emplace_back(statistics.progress_position, statistics.progress_maximum);
    counted.emplace_back(store.CountArticlesBelow(settings_.update_last_id + 1), store.CountRecords());
  };
  Run();
  EXPECT_EQ(result_.outcome, SyncOutcome::kCompleted);
  EXPECT_EQ(shown, counted);
  EXPECT_EQ(Client().Statistics().deleted, 3);
  // The served eleven articles need at least four index replies of three, so there must be more
  // than three displays to compare.
  EXPECT_GT(shown.size(), 3u);
  // Guards against lists that agree because every position was empty or zero.
  EXPECT_GT(shown.back().first.value_or(0), 0);
}

// Article 9 is missing on the server and has to be deleted. Article 11 has version 5, below the
// client's highest version 10, so the texts request passes over it and the index has to fetch it.
TEST_F(SyncEngineTest, IndexMergeDeletesFetchesAndMovesTheResumePoint) {
  client_ = MakeProgramFolder({ArticleRecord(9, 9, "NINE"), ArticleRecord(10, 10, "TEN")});
  display_.pictures = PictureMode::kNone;
  Serve(MakeProgramFolder({ArticleRecord(10, 10, "TEN"), ArticleRecord(11, 5, "ELEVEN")}), {"--batch-index", "2"});
  Run();

  EXPECT_TRUE(StoredArticle(*data_, 9).empty());
  EXPECT_EQ(StoredArticle(*data_, 11)[3], "ELEVEN");
  EXPECT_TRUE(display_.Logged("удал.: NINE"_cp));
  EXPECT_TRUE(display_.Logged("добав.: ELEVEN"_cp));
  // The resume point is stored at 10 while the merge works and goes back to 0 when the phase is
  // complete.
  EXPECT_EQ(settings_.update_history, (std::vector<int64_t>{10, 10, 0}));
  // Article 11 came through the index, so the texts phase itself still reports nothing new.
  EXPECT_TRUE(display_.Logged(sync_text::kNoNewTexts));
}

// Article 5 and picture 7 have the highest ids, so no later index entry reveals the gap. They can
// be deleted only once the index has come to its end.
TEST_F(SyncEngineTest, CompletedFullRunDeletesWhatTheServerDeletedAtTheEndOfItsRange) {
  Serve(ServerWithPictures(FiveArticles()), {"--batch-index", "2", "--batch-pictures", "2"});
  Run();
  ASSERT_EQ(StoredArticle(*data_, 5)[3], std::string("ПЯТАЯ"_cp));
  ASSERT_FALSE(StoredPicture(*data_, 7).empty());

  // The server's newest article and picture are gone; picture 5 moved to another collection.
  std::vector<Record> articles = FiveArticles();
  articles.pop_back();
  const std::string server =
      MakeProgramFolder(articles, {PictureRecord(5, "def", "Картинка пять"_cp, "2021-01-01 00:00")});
  std::filesystem::create_directories(server + "Images/def");
  WriteFile(server + "Images/def/000005.jpg", "thumb 5");
  WriteFile(server + "Images/def/a000005.jpg", "full 5");
  Serve(server, {"--batch-index", "2", "--batch-pictures", "2"});
  Run();

  EXPECT_EQ(result_.outcome, SyncOutcome::kCompleted);
  EXPECT_TRUE(StoredArticle(*data_, 5).empty());
  EXPECT_TRUE(StoredPicture(*data_, 7).empty());
  EXPECT_EQ(StoredArticle(*data_, 4), ServerArticle(server, 4));
  EXPECT_FALSE(StoredPicture(*data_, 5).empty());
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kDeleted) + std::string("ПЯТАЯ"_cp)));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kDeleted) + std::string("Картинка семь"_cp)));
  // The deletion at the end of the range belongs to the index phase and must be logged before that
  // phase reports that it finished.
  EXPECT_LT(display_.Line(std::string(sync_text::kDeleted) + std::string("ПЯТАЯ"_cp)),
            display_.Line(sync_text::kIndexFinished));
  // Article 5 and picture 7; moving picture 5 to another collection does not count as a deletion.
  EXPECT_EQ(Client().Statistics().deleted, 2);
  // No files are left that no record names.
  for (const char* gone : {"abc/000005.jpg", "abc/a000005.jpg", "xyz/000007.jpg", "xyz/a000007.jpg"})
    EXPECT_FALSE(Exists(client_ + "Images/" + gone)) << gone;
  EXPECT_EQ(ReadFile(client_ + "Images/def/a000005.jpg"), "full 5");
}

// Starting at 2, the index has nothing more to list, so articles 2 and 3 are deleted. Article 1
// lies below the resume point and stays untouched.
TEST_F(SyncEngineTest, ResumedIndexPhaseThatFindsNothingLeftDeletesFromItsResumePoint) {
  client_ = MakeProgramFolder({ArticleRecord(1, 1, "ONE"), ArticleRecord(2, 2, "TWO"), ArticleRecord(3, 3, "THREE")});
  settings_.update_last_id = 2;
  display_.pictures = PictureMode::kNone;
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}));
  Run();
  EXPECT_EQ(StoredArticle(*data_, 1)[3], "ONE");
  EXPECT_TRUE(StoredArticle(*data_, 2).empty());
  EXPECT_TRUE(StoredArticle(*data_, 3).empty());
  EXPECT_EQ(settings_.update_last_id, 0);
}

TEST_F(SyncEngineTest, InterruptedOrEmptyIndexDeletesNothing) {
  client_ = MakeProgramFolder({ArticleRecord(1, 1, "ONE"), ArticleRecord(2, 2, "TWO")});
  display_.pictures = PictureMode::kNone;
  // A server without articles gives an empty index from the very start. That must not be read as
  // "everything was deleted", unlike the empty rest of a resumed phase.
  Serve(MakeProgramFolder({}));
  Run();
  EXPECT_FALSE(StoredArticle(*data_, 2).empty());

  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), {"--drop", "/client/index"});
  Run();
  EXPECT_TRUE(display_.Logged(sync_text::kIndexInterrupted));
  // Article 2 is gone from this server, but an index phase that did not finish gives no ground for
  // deleting it.
  EXPECT_FALSE(StoredArticle(*data_, 2).empty());
  EXPECT_EQ(Client().Statistics().deleted, 0);
  EXPECT_EQ(result_.outcome, SyncOutcome::kInterrupted);
  EXPECT_EQ(result_.message, sync_text::kConnectionLost);
}

TEST_F(SyncEngineTest, ReducedPicturesOnlyAndMissingFilesFetchedAgain) {
  Serve(ServerWithPictures({ArticleRecord(1, 1, "ONE")}));
  display_.pictures = PictureMode::kReducedOnly;
  Run();
  EXPECT_EQ(ReadFile(client_ + "Images/abc/000005.jpg"), "thumb 5");
  EXPECT_FALSE(Exists(client_ + "Images/abc/a000005.jpg"));
  // rfind with position 0 tests for a prefix: no request may begin with the path of the full-size
  // files.
  for (const std::string& request : server_->Requests()) EXPECT_NE(request.rfind("/images/", 0), 0u) << request;

  // The user deleted a reduced file: it is fetched again; the missing full-size
  // file is not wanted in this mode.
  std::filesystem::remove(client_ + "Images/abc/000005.jpg");
  Serve(ServerWithPictures({ArticleRecord(1, 1, "ONE")}));
  Run();
  EXPECT_EQ(ReadFile(client_ + "Images/abc/000005.jpg"), "thumb 5");
  EXPECT_TRUE(Requested("/pictures/thumbs/abc/000005.jpg"));
  // The reduced file of picture 7 is still on disk from the first run, so it is not requested
  // again.
  EXPECT_FALSE(Requested("/pictures/thumbs/xyz/000007.jpg"));
  // Fetching a lost file again for a record that already exists counts as one edit.
  EXPECT_EQ(Client().Statistics().edited, 1);

  // With full-size pictures wanted, the missing full-size files are fetched.
  display_.pictures = PictureMode::kAll;
  Serve(ServerWithPictures({ArticleRecord(1, 1, "ONE")}));
  Run();
  EXPECT_EQ(ReadFile(client_ + "Images/abc/a000005.jpg"), "full 5");
  EXPECT_EQ(ReadFile(client_ + "Images/xyz/a000007.jpg"), "full 7");
}

// The log lines a failed opening leaves, oldest first, after the connection line.
struct FailureCase {
  const char* name;
  std::vector<std::string> server_options;
  // Points the client at a port on which nothing listens, instead of at the server that was
  // started.
  bool closed_port;
  std::vector<std::string> lines;
};

class SyncFailureTest : public SyncEngineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SyncFailureTest, LogsTheCauseThenTheError) {
  const FailureCase& failure = GetParam();
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), failure.server_options);
  if (failure.closed_port) settings_.site = "http://127.0.0.1:" + std::to_string(ClosedPort());
  // The short stall limit lets the time_limit case end by timeout instead of waiting for the
  // delayed reply.
  settings_.limits.stall_seconds = 1;
  const SyncResult result = Client().Open();

  EXPECT_EQ(result.outcome, SyncOutcome::kInterrupted);
  // The cause is the line after the information request, or after the connection line.
  EXPECT_EQ(result.message, failure.lines[failure.lines[0] == sync_text::kRequestingInfo ? 1 : 0]);
  // Compares the last lines of the log, as many as the case lists, so the connection line before
  // them is left out. The log must hold at least that many lines, or the iterator would start
  // before its beginning.
  const std::vector<std::string> tail(display_.log.end() - static_cast<long>(failure.lines.size()), display_.log.end());
  EXPECT_EQ(tail, failure.lines);
  // The busy display has to be switched off after a failure too.
  EXPECT_EQ(display_.busy, (std::vector<bool>{true, false}));
}

const std::string kInfo(sync_text::kRequestingInfo), kDoneLine(sync_text::kDone), kErrorLine(sync_text::kError);

// A request refused at the protocol check leaves neither the information line nor the closing
// line. Once the information request is under way, RequestInfo writes its closing line whatever
// happens. The timeout case has no error line, because Send logs just the cause for it. In
// "refused_later" one request is allowed, so the protocol check passes and the next request fails.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SyncFailureTest,
    ::testing::Values(
        FailureCase{"unreachable", {}, true, {std::string(sync_text::kNoAccess) + "127.0.0.1", kErrorLine}},
        FailureCase{"refused_later", {"--refuse-after", "1"}, false,
                    {kInfo, std::string(sync_text::kNoAccess) + "127.0.0.1", kErrorLine, kDoneLine}},
        FailureCase{"error_status", {"--error", "/client/info=404"}, false,
                    {kInfo, std::string(sync_text::kHttpError), kErrorLine, kDoneLine}},
        FailureCase{"dropped", {"--drop", "/client/info"}, false,
                    {kInfo, std::string(sync_text::kConnectionLost), kErrorLine, kDoneLine}},
        FailureCase{"dropped_before_the_body", {"--drop-reply", "/client/info"}, false,
                    {kInfo, std::string(sync_text::kConnectionLost), kErrorLine, kDoneLine}},
        // The protocol check is the first request under /client/, the information the second.
        FailureCase{"second_request_only", {"--fault-at", "2", "--error", "/client/=500"}, false,
                    {kInfo, std::string(sync_text::kHttpError), kErrorLine, kDoneLine}},
        FailureCase{"time_limit", {"--slow", "/client/info=30000"}, false,
                    {kInfo, std::string(sync_text::kTimedOut), kDoneLine}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProtocolCase {
  const char* name;
  std::string reply;
  bool passes;
};

class ProtocolTest : public SyncEngineTest, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(ProtocolTest, OnlyThreeOrAnEmptyReplyPasses) {
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), {"--protocol", GetParam().reply});
  const SyncResult result = Client().Open();
  // The information request comes after the protocol check, so its log line appears exactly when
  // the reply passes.
  EXPECT_EQ(display_.Logged(sync_text::kRequestingInfo), GetParam().passes);
  if (GetParam().passes) {
    EXPECT_EQ(result.outcome, SyncOutcome::kCompleted);
    EXPECT_EQ(display_.server_articles, "1");
  } else {
    EXPECT_EQ(result.outcome, SyncOutcome::kFailed);
    EXPECT_EQ(result.message, sync_text::kOutdatedProgram);
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, ProtocolTest,
                         ::testing::Values(ProtocolCase{"three", "3", true}, ProtocolCase{"empty", "", true},
                                           ProtocolCase{"four", "4", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncEngineTest, AnOutdatedProtocolStartsNoRun) {
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), {"--protocol", "4"});
  display_.pictures = PictureMode::kNone;
  Run();
  // The list is compared whole: the check is the one request the server sees.
  EXPECT_EQ(server_->Requests(), std::vector<std::string>{"/client/protocol"});
  EXPECT_TRUE(StoredArticle(*data_, 1).empty());
  EXPECT_EQ(result_.outcome, SyncOutcome::kFailed);
  EXPECT_EQ(result_.message, sync_text::kOutdatedProgram);
}

// A protocol check whose request failed does not pass: the run starts nothing,
// the page cache stays, and the result names the cause.
TEST_F(SyncEngineTest, AFailedConnectionFailsTheProtocolCheckAndStartsNoRun) {
  display_.pictures = PictureMode::kNone;
  settings_.site = "http://127.0.0.1:" + std::to_string(ClosedPort());
  // Builds the client now, because the next line needs data_ for the cache folder and Run would
  // create it too late.
  Client();
  const std::string cached = data_->CacheFolder() + "page.html";
  std::filesystem::create_directories(data_->CacheFolder());
  WriteFile(cached, "kept");
  Run();

  const std::string cause = std::string(sync_text::kNoAccess) + "127.0.0.1";
  EXPECT_EQ(result_.outcome, SyncOutcome::kInterrupted);
  EXPECT_EQ(result_.message, cause);
  // The whole log is compared: the run ends at the protocol check, so no information request is
  // announced.
  EXPECT_EQ(display_.log,
            (std::vector<std::string>{std::string(sync_text::kConnecting), cause, std::string(sync_text::kError)}));
  // The run stops before it marks the display busy, so there is nothing to switch off, unlike a
  // failed Open.
  EXPECT_TRUE(display_.busy.empty());
  EXPECT_EQ(ReadFile(cached), "kept");
}

TEST_F(SyncEngineTest, AbortDuringATransferStopsTheRun) {
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE"), ArticleRecord(2, 2, "TWO")}), {"--slow", "/client/read=3000"});
  display_.pictures = PictureMode::kNone;
  int waits = 0;
  Client().SetWaitHook([&] {
    // A quarter of a second into the reply, part of it has arrived.
    if (display_.Logged(sync_text::kLookingForTexts) && ++waits == 15) Client().Abort();
  });
  Run();

  const int requested = display_.Line(sync_text::kAbortRequested);
  ASSERT_GE(requested, 0);
  // The two lines must be adjacent, so nothing else is logged between the request to abort and the
  // end of the transfer.
  EXPECT_EQ(display_.Line(sync_text::kAbortedByUser), requested + 1);
  EXPECT_FALSE(display_.Logged(sync_text::kUpdateFinished));
  // The part of the reply that had arrived is dropped; no article is stored from it.
  EXPECT_TRUE(StoredArticle(*data_, 1).empty());
  EXPECT_EQ(result_.outcome, SyncOutcome::kCancelled);
  EXPECT_EQ(result_.message, sync_text::kAbortedByUser);
}

TEST_F(SyncEngineTest, InterruptedIndexPhaseResumesAtTheStoredPoint) {
  std::vector<Record> articles;
  for (int id = 1; id <= 8; ++id) articles.push_back(ArticleRecord(id, id, "A" + std::to_string(id)));
  display_.pictures = PictureMode::kNone;
  Serve(MakeProgramFolder(articles));
  Run();

  Serve(MakeProgramFolder(articles), {"--batch-index", "3", "--slow", "/client/index=200"});
  bool aborted = false;
  Client().SetWaitHook([&] {
    // Waits until the first batch has moved the resume point away from 0 and another index request
    // is running. The flag keeps later calls of the hook from aborting again.
    if (Client().State() == RunState::kIndexBatch && settings_.update_last_id != 0 && !aborted) {
      aborted = true;
      Client().Abort();
    }
  });
  Run();
  EXPECT_TRUE(display_.Logged(sync_text::kIndexInterrupted));
  const int64_t resume = settings_.update_last_id;
  // With batches of three, the first one ends at article 3, and the aborted second batch must not
  // move the point.
  EXPECT_EQ(resume, 3);

  // The hook refers to a local variable of this test, while the engine belongs to the fixture and
  // lives longer.
  Client().SetWaitHook(nullptr);
  Serve(MakeProgramFolder(articles), {"--batch-index", "3"});
  Run();
  EXPECT_TRUE(Requested("/client/index?lastid=3"));
  EXPECT_FALSE(Requested("/client/index?lastid=0"));
  EXPECT_EQ(settings_.update_last_id, 0);
  EXPECT_TRUE(display_.Logged(sync_text::kIndexFinished));
}

TEST_F(SyncEngineTest, InterruptedFetchInsideAnIndexBatchIsWhereTheNextRunResumes) {
  std::vector<Record> articles;
  for (int id = 1; id <= 6; ++id) articles.push_back(ArticleRecord(id, id, "A" + std::to_string(id)));
  client_ = MakeProgramFolder(articles);
  articles[1][3] = "RENAMED";  // only the index shows it
  display_.pictures = PictureMode::kNone;
  // The index reply arrives, but the request for the single renamed article loses its connection.
  Serve(MakeProgramFolder(articles), {"--drop-reply", "/client/refresh"});
  Run();
  EXPECT_TRUE(display_.Logged(sync_text::kIndexInterrupted));
  // The point stops at the article whose fetch failed. The next run's index from 2 has to cover
  // article 2 itself, or the new title would be missed for good.
  EXPECT_EQ(settings_.update_last_id, 2);

  Serve(MakeProgramFolder(articles));
  Run();
  EXPECT_TRUE(Requested("/client/index?lastid=2"));
  EXPECT_EQ(StoredArticle(*data_, 2)[3], "RENAMED");
  EXPECT_EQ(settings_.update_last_id, 0);
}

// Titles and collection names end up in paths, so those with ".." or a slash are refused and
// logged, while the good records beside them are still stored.
TEST_F(SyncEngineTest, HostileTitlesAndFoldersAreRefused) {
  const std::string server = MakeProgramFolder(
      {ArticleRecord(1, 1, "GOOD"), ArticleRecord(2, 2, "../ESCAPE"), ArticleRecord(3, 3, ".."), ArticleRecord(4, 4, "A/B")},
      {PictureRecord(5, "..", "up"), PictureRecord(6, "abc", "fine")});
  std::filesystem::create_directories(server + "Images/abc");
  WriteFile(server + "Images/abc/000006.jpg", "thumb 6");
  WriteFile(server + "Images/abc/a000006.jpg", "full 6");
  WriteFile(server + "Images/000005.jpg", "outside");
  Serve(server);
  Run();

  EXPECT_EQ(StoredArticle(*data_, 1)[3], "GOOD");
  for (int id : {2, 3, 4}) EXPECT_TRUE(StoredArticle(*data_, id).empty()) << id;
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kRefusedTitle) + "../ESCAPE"));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kRefusedTitle) + ".."));
  EXPECT_TRUE(display_.Logged(std::string(sync_text::kRefusedFolder) + ".."));
  EXPECT_TRUE(StoredPicture(*data_, 5).empty());
  EXPECT_EQ(ReadFile(client_ + "Images/abc/000006.jpg"), "thumb 6");
  // This is where "Images/" followed by the folder ".." would have put the file of picture 5.
  EXPECT_FALSE(Exists(client_ + "000005.jpg"));
  EXPECT_FALSE(Exists(client_ + "Images/000005.jpg"));
  // Refused records do not stop the run; it finishes with the rest.
  EXPECT_TRUE(display_.Logged(sync_text::kUpdateFinished));
}

TEST_F(SyncEngineTest, MalformedReplyStopsTheRunKeepingEarlierRecords) {
  const std::string reply_file = NewTestFolder("reply") + "read.txt";
  // Two records of nine fields, each field closed by "$$$". The second has the word "seven" where
  // its id should be, so it cannot be read.
  WriteFile(reply_file,
            "7$$$7$$$0$$$SEVEN$$$2020-01-01 00:07$$$1$$$0$$$a$$$text$$$"
            "seven$$$8$$$0$$$BAD$$$2020-01-01 00:08$$$1$$$0$$$a$$$text$$$");
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), {"--raw", "/client/read=" + reply_file});
  display_.pictures = PictureMode::kNone;
  Run();

  ASSERT_EQ(result_.outcome, SyncOutcome::kFailed);
  // The message has to start with the general text for a bad record; what follows it is left open
  // and printed if the check fails.
  EXPECT_EQ(result_.message.rfind(sync_text::kBadRecord, 0), 0u) << result_.message;
  // Records are applied in order, so the good one before the bad one is kept.
  EXPECT_EQ(StoredArticle(*data_, 7)[3], "SEVEN");
  EXPECT_FALSE(display_.Logged(sync_text::kUpdateFinished));
  EXPECT_EQ(display_.busy.back(), false);
  // The store was empty: a fill, whose indexes are made however it ends.
  EXPECT_EQ(IndexNames(DatabaseFileOf(client_)), kAllIndexNames);
}

TEST_F(SyncEngineTest, PictureErrorInterruptsThePhaseAndLeavesTheRecordUnloaded) {
  display_.pictures = PictureMode::kReducedOnly;
  Serve(ServerWithPictures({ArticleRecord(1, 1, "ONE")}), {"--error", "/pictures/thumbs/xyz=404"});
  Run();
  EXPECT_EQ(StoredPicture(*data_, 5)[5], "True");
  EXPECT_EQ(StoredPicture(*data_, 7)[5], "False");
  EXPECT_TRUE(display_.Logged(sync_text::kHttpError));
  EXPECT_TRUE(display_.Logged(sync_text::kPicturesInterrupted));
  EXPECT_FALSE(display_.Logged(sync_text::kUpdateFinished));
  // The interrupted picture phase keeps a resume point; a finished one would have set it back to
  // 0.
  EXPECT_NE(settings_.pic_last_id, 0);

  // The information request reports only the downloaded pictures.
  EXPECT_TRUE(Requested("/client/info?lastver=1&lastpic=5"));
}

// Checks that record and file change together. If the new record were stored although its file
// failed, the next run would find the record equal to the index and leave the old picture in
// place.
TEST_F(SyncEngineTest, ChangedPictureWhoseFileFailsKeepsItsOldRecordForTheNextRun) {
  client_ = MakeProgramFolder({ArticleRecord(1, 1, "ONE")}, {PictureRecord(7, "xyz", "old", "2001-01-01 00:00")});
  std::filesystem::create_directories(client_ + "Images/xyz");
  WriteFile(client_ + "Images/xyz/000007.jpg", "old thumb");
  display_.pictures = PictureMode::kReducedOnly;
  const std::string server = MakeProgramFolder({ArticleRecord(1, 1, "ONE")}, {PictureRecord(7, "xyz", "new", "2002-02-02 00:00")});
  std::filesystem::create_directories(server + "Images/xyz");
  WriteFile(server + "Images/xyz/000007.jpg", "new thumb");

  Serve(server, {"--error", "/pictures/thumbs/xyz=404"});
  Run();
  // Field 4 is the edition time: the old value stays, so the picture still differs from the
  // server's.
  EXPECT_EQ(StoredPicture(*data_, 7)[4], "2001-01-01 00:00");
  EXPECT_EQ(ReadFile(client_ + "Images/xyz/000007.jpg"), "old thumb");

  Serve(server);
  Run();
  EXPECT_EQ(StoredPicture(*data_, 7)[4], "2002-02-02 00:00");
  EXPECT_EQ(StoredPicture(*data_, 7)[5], "True");
  EXPECT_EQ(ReadFile(client_ + "Images/xyz/000007.jpg"), "new thumb");
}

TEST_F(SyncEngineTest, SingleArticleRefreshKeepsTheLocalTime) {
  client_ = MakeProgramFolder({ArticleRecord(1, 1, "ONE", "2001-01-01 00:00")});
  Record newer = ArticleRecord(1, 9, "ONE", "2030-12-31 23:59");
  newer[8] = "fresh text";
  Serve(MakeProgramFolder({newer}));
  // Version and text come from the server, while the time in field 4 stays at the local 2001 value
  // and not the served 2030 one.
  Client().RefreshArticle(1);
  const Record stored = StoredArticle(*data_, 1);
  EXPECT_EQ(stored[8], "fresh text");
  EXPECT_EQ(stored[1], "9");
  EXPECT_EQ(stored[4], "2001-01-01 00:00");
  EXPECT_EQ(Client().Statistics().edited, 1);
}

TEST_F(SyncEngineTest, StartupCheckComparesEditionsToTheMinute) {
  client_ = MakeProgramFolder({ArticleRecord(1, 1, "ONE", "2020-05-05 10:10")});
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE", "2020-05-05 10:10")}));
  EXPECT_FALSE(Client().ServerHasNewEdition());
  // One minute later is enough to count as a new edition, while the equal minute before it was
  // not.
  Serve(MakeProgramFolder({ArticleRecord(1, 2, "ONE", "2020-05-05 10:11")}));
  EXPECT_TRUE(Client().ServerHasNewEdition());
  settings_.site = "http://127.0.0.1:" + std::to_string(ClosedPort());
  // A server that cannot be reached gives a plain "no new edition".
  EXPECT_FALSE(Client().ServerHasNewEdition());
}

TEST_F(SyncEngineTest, ProxyCredentialsAreSent) {
  Serve(MakeProgramFolder({ArticleRecord(1, 1, "ONE")}), {"--proxy", "user:secret"});
  settings_.proxy = {true, "127.0.0.1", server_->Port(), "user", "secret"};
  // Names under ".invalid" do not resolve, so an answer can only have come through the proxy.
  settings_.site = "http://encyclopedia.invalid";
  Client().Open();
  EXPECT_EQ(display_.server_articles, "1");

  // The engine already exists, so the changed password must be read from the settings again for
  // the next connection.
  settings_.proxy.password = "wrong";
  Client().Open();
  EXPECT_TRUE(display_.Logged(sync_text::kHttpError));
}

}  // namespace
}  // namespace kalvoro
