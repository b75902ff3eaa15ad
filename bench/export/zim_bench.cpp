// Speed of the ZIM export beside zimwriterfs (Debian zim-tools) packing the
// same pages from a folder, in the same run:
//   zim_bench DIR WORK [ROUNDS]
// DIR is a program folder made by "kalvoro-tool generate" with style.css,
// kalvoro.png and kalvoro-tool beside its database (bench/export/run-zim does
// that); WORK an empty folder for the archives and the HTML folder.
//
// Our figure is the whole export as the user runs it, "kalvoro-tool
// export-zim" (render, convert, libzim with its full-text index).
// zimwriterfs gets the archive's own entries written out as a UTF-8 HTML
// folder (its redirects left out: zimwriterfs 3.1.3 refuses every line of a
// redirect list with non-ASCII paths), and builds its archive with the
// full-text index and the same number of worker threads.
// The two take turns, ROUNDS times each (2 unless told), so that both see
// the same load of a shared machine; each round prints the load average
// beside its times, and the ratio is that of the best times. Wall-clock time
// counts (both use several threads); processor time is printed beside it.
#include <zim/archive.h>
#include <zim/entry.h>
#include <zim/item.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "bench/export/bench_support.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "export/run_and_wait.h"

namespace kalvoro {
namespace {

namespace fs = std::filesystem;

struct Timing {
  double cpu = 0;
  double wall = 0;
};

Timing Measure(const std::function<void()>& work) {
  const double cpu = CpuSeconds();
  const auto wall = std::chrono::steady_clock::now();
  work();
  return {CpuSeconds() - cpu, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count()};
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Runs a program and stops the benchmark when it fails.
void RunOrThrow(const std::string& folder, const std::vector<std::string>& arguments) {
  const std::optional<ProcessResult> result = RunAndWait(folder, arguments);
  if (!result || !result->succeeded)
    throw std::runtime_error(arguments[0] + " failed: " + (result ? result->output : std::string("cannot start")));
}

Timing Best(const std::vector<Timing>& runs) {
  return *std::min_element(runs.begin(), runs.end(), [](const Timing& a, const Timing& b) { return a.wall < b.wall; });
}

uintmax_t FolderBytes(const fs::path& folder) {
  uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

// The archive's entries but its redirects as files, its illustration as a
// file. Returns the main page.
std::string WriteHtmlFolder(const fs::path& archivePath, const fs::path& folder, const fs::path& illustration) {
  const zim::Archive archive(archivePath.string());
  for (const zim::Entry& entry : archive.iterByPath()) {
    if (entry.isRedirect()) continue;
    const fs::path file = folder / entry.getPath();
    fs::create_directories(file.parent_path());
    const zim::Blob data = entry.getItem().getData();
    std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  const zim::Blob picture = archive.getIllustrationItem(48).getData();
  std::ofstream(illustration, std::ios::binary).write(picture.data(), static_cast<std::streamsize>(picture.size()));
  return archive.getMainEntry().getItem(true).getPath();
}

int Run(const std::string& programFolder, const fs::path& work, int rounds) {
  PrintingReporter reporter;
  const int articles = ProgramFolder(programFolder, reporter).ArticleCount();
  const fs::path ours = work / "kalvoro.zim";
  const fs::path html = work / "html";
  const fs::path theirs = work / "zimwriterfs.zim";
  const auto exportOurs = [&] {
    RunOrThrow(programFolder + "/", {"kalvoro-tool", "export-zim", programFolder, ours.string()});
  };
  std::string mainPage;
  std::vector<Timing> oursRuns, peerRuns;
  std::printf("%d articles (not counting redirects), %d rounds\n", articles, rounds);
  for (int round = 1; round <= rounds; ++round) {
    fs::remove(ours);
    const std::string loadBefore = LoadAverage();
    oursRuns.push_back(Measure(exportOurs));
    if (round == 1) {
      mainPage = WriteHtmlFolder(ours, html, work / "illustration.png");
      fs::copy_file(work / "illustration.png", html / "illustration.png");
    }
    fs::remove(theirs);
    peerRuns.push_back(Measure([&] {
      RunOrThrow("/usr/bin/", {"zimwriterfs", "--welcome=" + mainPage, "--illustration=illustration.png",
                               "--language=rus", "--title=Kalvoro", "--description=Kalvoro", "--creator=KALVORO",
                               "--publisher=Kalvoro", "--name=kalvoro_ru_all", "--threads=2", html.string(),
                               theirs.string()});
    }));
    std::printf("  round %d: ours %.2f s wall %.2f s cpu, zimwriterfs %.2f s wall %.2f s cpu, ratio %.2f;"
                " load %s -> %s\n",
                round, oursRuns.back().wall, oursRuns.back().cpu, peerRuns.back().wall, peerRuns.back().cpu,
                oursRuns.back().wall / peerRuns.back().wall, loadBefore.c_str(), LoadAverage().c_str());
  }
  const Timing export_ = Best(oursRuns);
  const Timing peer = Best(peerRuns);

  fs::remove_all(html);
  fs::create_directories(fs::path(programFolder) / "HTML");
  const Timing htmlExport = Measure([&] {
    const auto result = RunAndWait(programFolder + "/", {"kalvoro-tool", "export-html", programFolder});
    if (!result || !result->succeeded) std::fprintf(stderr, "export-html failed\n");
  });
  const uintmax_t htmlBytes = FolderBytes(fs::path(programFolder) / "HTML");
  const uintmax_t oursBytes = fs::file_size(ours);
  const uintmax_t theirsBytes = fs::file_size(theirs);

  std::printf("\nbest of each; wall-clock time, processor time beside it\n");
  std::printf("  %-52s %8.2f s wall %8.2f s cpu  %7.0f articles/s\n", "ZIM export (database to archive)",
              export_.wall, export_.cpu, articles / export_.wall);
  std::printf("  %-52s %8.2f s wall %8.2f s cpu  %7.0f articles/s\n", "zimwriterfs (HTML folder to archive, peer)",
              peer.wall, peer.cpu, articles / peer.wall);
  std::printf("  time ours / zimwriterfs %.2f (goal at most 1.0)\n\n", export_.wall / peer.wall);
  std::printf("  %-52s %10.1f MiB\n", "our archive", oursBytes / 1048576.0);
  std::printf("  %-52s %10.1f MiB\n", "zimwriterfs archive", theirsBytes / 1048576.0);
  std::printf("  %-52s %10.1f MiB (%.2f s)\n", "HTML export folder (kalvoro-tool export-html)",
              htmlBytes / 1048576.0, htmlExport.wall);
  std::printf("  archive / HTML export folder %.2f\n", static_cast<double>(oursBytes) / htmlBytes);
  return 0;
}

}  // namespace
}  // namespace kalvoro

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: zim_bench DIR WORK [ROUNDS]\n");
    return 2;
  }
  try {
    return kalvoro::Run(argv[1], argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 2);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", kalvoro::Cp1251ToUtf8(error.what()).c_str());
    return 1;
  }
}
