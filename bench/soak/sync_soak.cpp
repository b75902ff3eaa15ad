// Fault soak of the synchronization: runs of kalvoro-tool sync in a row on one
// program folder against kalvoro-server on loopback. Between runs the server's
// edition changes at random; each run meets one random fault. After every
// completed run the client's tables and Images/ must equal the server's edition
// (unless the run resumed a phase interrupted before the edition changed, see
// RunOnce); the client's database must pass its integrity check after every
// run, and the run after a killed one must complete.
//   sync_soak [--runs N] [--seed S] [--app DIR] [--work DIR]
// One line per run, then "N runs, K faults, D differences"; exits 1 on any difference.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/soak/soak_compare.h"
#include "bench/soak/soak_edition.h"
#include "bench/soak/soak_journal.h"
#include "bench/soak/soak_process.h"
#include "store/database_file.h"

namespace kalvoro::soak {
namespace {

namespace fs = std::filesystem;

enum class Fault { kDroppedReply, kCutBody, kErrorStatus, kRefusedConnection, kSlowReply, kServerRestart, kClientKilled };
constexpr int kFaultKinds = 7;
const char* const kFaultNames[] = {"dropped reply", "cut body",       "error status", "refused connection",
                                   "slow reply",    "server restart", "client killed"};

struct Options {
  int runs = 300;
  uint64_t seed = 1;
  std::string app;
  std::string work;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  options.app = (fs::absolute(argv[0]).parent_path().parent_path() / "app").string();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--runs") {
      options.runs = std::atoi(value.c_str());
    } else if (name == "--seed") {
      options.seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (name == "--app") {
      options.app = value;
    } else if (name == "--work") {
      options.work = value;
    } else {
      std::fprintf(stderr, "sync_soak: unknown option %s\n", name.c_str());
      std::exit(2);
    }
  }
  if (options.work.empty()) {
    char pattern[] = "/tmp/kalvoro-soak.XXXXXX";
    options.work = mkdtemp(pattern);
  }
  if (options.work.back() != '/') options.work += '/';
  return options;
}

// True when an interrupted index or picture phase left a resume point: the next
// run goes on from there and does not look at the records before it.
bool ResumePending(const std::string& client) {
  std::ifstream state(client + "sync-state.txt");
  for (std::string line; std::getline(state, line);)
    if ((line.rfind("UpdateLastID=", 0) == 0 || line.rfind("PicLastID=", 0) == 0) && line.back() != '=' &&
        line.substr(line.find('=') + 1) != "0")
      return true;
  return false;
}

// The server's options for a fault that hits the `at`-th request.
std::vector<std::string> ServerFault(Fault fault, int at, std::mt19937_64& random) {
  const std::string request = std::to_string(at);
  switch (fault) {
    case Fault::kDroppedReply:
      return {"--fault-at", request, "--drop-reply", "/"};
    case Fault::kCutBody:
      return {"--fault-at", request, "--drop", "/"};
    case Fault::kErrorStatus: {
      const char* const kStatuses[] = {"500", "404", "503"};
      return {"--fault-at", request, "--error", std::string("/=") + kStatuses[random() % 3]};
    }
    case Fault::kRefusedConnection:
      return {"--refuse-after", request};
    case Fault::kSlowReply:
      return {"--fault-at", request, "--slow", "/=800"};
    default:
      return {};
  }
}

struct Tally {
  int faults = 0;
  int differences = 0;
  int completed = 0;
  int compared = 0;
};

class Soak {
 public:
  explicit Soak(const Options& options)
      : options_(options),
        random_(options.seed),
        edition_(random_, 150, 12),
        server_folder_(options.work + "server/"),
        client_folder_(options.work + "client/"),
        server_(options.app + "/kalvoro-server", server_folder_, options.work) {
    fs::create_directories(client_folder_);
  }

  Tally Run() {
    for (int run = 1; run <= options_.runs; ++run) RunOnce(run);
    return tally_;
  }

 private:
  void RunOnce(int run) {
    const std::string changes = random_() % 4 ? edition_.Change() : "";
    edition_.Write(server_folder_);
    // A phase resumed after the edition changed does not look back before its
    // resume point: that run is not compared, the next one from the start is.
    const bool resumed = ResumePending(client_folder_);
    changed_while_pending_ = resumed && (changed_while_pending_ || !changes.empty());
    const Fault fault = after_kill_ ? Fault::kSlowReply : static_cast<Fault>(random_() % kFaultKinds);
    const int at = 1 + static_cast<int>(random_() % static_cast<uint64_t>(expected_requests_));
    const double moment = std::uniform_real_distribution<double>(0, expected_seconds_)(random_);
    std::vector<std::string> problems;

    if (!server_.Start(0, ServerFault(fault, at, random_))) {
      std::printf("run %d: kalvoro-server did not start\n", run);
      std::exit(1);
    }
    const int port = server_.Port();
    const auto start = std::chrono::steady_clock::now();
    const pid_t client = Spawn(options_.app + "/kalvoro-tool",
                               {"sync", client_folder_, "--site", "http://127.0.0.1:" + std::to_string(port), "--texts",
                                "full", "--pictures", "all", "--connect-timeout", "2", "--stall-timeout", "3"},
                               options_.work + "client.out");
    bool hit = false;
    int status = -1;
    if (fault == Fault::kClientKilled || fault == Fault::kServerRestart) {
      status = WaitFor(client, moment);
      hit = status == -1;
      if (hit && fault == Fault::kClientKilled) kill(client, SIGKILL);
      if (hit && fault == Fault::kServerRestart && !server_.Start(port, {})) problems.push_back("server did not restart");
    }
    if (status == -1) status = WaitFor(client, 120);
    if (status == -1) {
      problems.push_back("the run hung");
      kill(client, SIGKILL);
      status = WaitFor(client, 10);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int requests = server_.RequestCount();
    server_.Kill();
    if (fault != Fault::kClientKilled && fault != Fault::kServerRestart) hit = requests >= at;
    const bool killed = fault == Fault::kClientKilled && hit;
    const bool completed = status == 0;

    const std::string integrity = IntegrityCheck(DatabaseFileOf(client_folder_));
    if (integrity != "ok") problems.push_back("integrity check: " + integrity);
    if (!killed && status != 0 && status != 3) problems.push_back("kalvoro-tool ended with " + std::to_string(status));
    if (after_kill_ && !completed) problems.push_back("the run after a killed one did not complete");
    if (fault == Fault::kSlowReply && !completed) problems.push_back("a slow reply stopped the run");
    if (completed && !changed_while_pending_) {
      const std::vector<std::string> found = Differences(server_folder_, client_folder_);
      problems.insert(problems.end(), found.begin(), found.end());
      // The journal since the last compared run tells what changed since.
      if (compared_states_) {
        const std::vector<std::string> journal = JournalDifferences(DatabaseFileOf(client_folder_), *compared_states_);
        problems.insert(problems.end(), journal.begin(), journal.end());
      }
      compared_states_ = ReadArticleStates(DatabaseFileOf(client_folder_));
      ++tally_.compared;
    }
    if (completed && !hit) {
      expected_requests_ = std::max(requests, 2);
      expected_seconds_ = seconds;
    }
    after_kill_ = killed;
    tally_.faults += hit;
    tally_.completed += completed;
    tally_.differences += static_cast<int>(problems.size());

    std::printf("run %3d  %-18s %-4s %-11s %5.2f s  %-7s %s\n", run, kFaultNames[static_cast<int>(fault)],
                hit ? "hit" : "-",
                killed ? "killed" : !completed ? "interrupted" : changed_while_pending_ ? "resumed" : "completed",
                seconds, problems.empty() ? "ok" : "PROBLEM", changes.c_str());
    for (size_t i = 0; i < problems.size() && i < 5; ++i) std::printf("         %s\n", problems[i].c_str());
    if (!problems.empty()) {
      std::printf("         (%zu in all; the client's output is in %sclient.out)\n", problems.size(), options_.work.c_str());
      fs::copy_file(options_.work + "client.out", options_.work + "client-run" + std::to_string(run) + ".out",
                    fs::copy_options::overwrite_existing);
    }
    std::fflush(stdout);
  }

  const Options& options_;
  std::mt19937_64 random_;
  Edition edition_;
  std::string server_folder_, client_folder_;
  Server server_;
  Tally tally_;
  int expected_requests_ = 60;
  double expected_seconds_ = 1.0;
  bool after_kill_ = false;
  bool changed_while_pending_ = false;
  std::optional<ArticleStates> compared_states_;
};

}  // namespace
}  // namespace kalvoro::soak

int main(int argc, char** argv) {
  using namespace kalvoro::soak;
  const Options options = ReadOptions(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  const Tally tally = Soak(options).Run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d runs, %d faults, %d differences\n", options.runs, tally.faults, tally.differences);
  std::printf("(seed %llu, %d runs completed, %d compared in full, %.0f s, work folder %s)\n",
              static_cast<unsigned long long>(options.seed), tally.completed, tally.compared, seconds,
              options.work.c_str());
  if (tally.differences == 0) std::filesystem::remove_all(options.work);
  return tally.differences == 0 ? 0 : 1;
}
