// Speed of the two exports beside rendering the same pages into memory:
//   export_bench DIR [--rounds N]
// DIR is a program folder made by "kalvoro-tool generate", with style.css,
// kalvoro.png and vqpack beside its database (bench/export/run does that).
//
// Times are processor time (user + system) of this process, and of the packer
// for the lexicon, so that other load on the machine does not count; the
// fastest of the rounds is kept. Wall-clock times are printed beside them.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/article_fields.h"
#include "bench/export/bench_support.h"
#include "text/cp1251.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "render/page_formatter.h"
#include "export/html_export.h"
#include "export/run_and_wait.h"
#include "export/vq_export.h"

namespace kalvoro {
namespace {

struct Timing {
  double cpu = 1e30;
  double wall = 1e30;
};

void Measure(Timing& best, const std::function<void()>& work) {
  const double cpu = CpuSeconds();
  const auto wall = std::chrono::steady_clock::now();
  work();
  best.cpu = std::min(best.cpu, CpuSeconds() - cpu);
  best.wall = std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
}

void Print(const char* what, const Timing& t, size_t pages) {
  std::printf("  %-44s %8.2f s cpu (%7.0f pages/s)  %8.2f s wall\n", what, t.cpu, pages / t.cpu, t.wall);
}

std::vector<std::string> Titles(ProgramFolder& data) { return data.GetStore().AllTitles(); }

void RenderAll(ProgramFolder& data, const std::vector<std::string>& titles, bool lexicon) {
  PageFormatter formatter(data, RenderSettings{}, PageContext::Exported(data.ImagesFolder()));
  size_t bytes = 0;
  for (const std::string& title : titles)
    bytes += (lexicon ? formatter.BuildVqPage(title) : formatter.BuildPage(title)).size();
  if (bytes == 0) std::fprintf(stderr, "no pages rendered\n");
}

void Pack(const std::string& folder, const std::string& text, const std::string& lexicon) {
  const auto result = RunAndWait(folder, {"vqpack", text, lexicon});
  if (!result || !result->succeeded) {
    std::fprintf(stderr, "vqpack failed: %s\n", result ? result->output.c_str() : "cannot start");
    std::exit(1);
  }
}

int Run(const std::string& folder, int rounds) {
  PrintingReporter reporter;
  ProgramFolder data(folder, reporter);
  const std::vector<std::string> titles = Titles(data);
  const size_t n = titles.size();
  SilentProgress progress;
  std::printf("%zu articles, best of %d rounds; processor time of the process and of vqpack\n\n", n, rounds);

  Timing render, html;
  for (int round = 0; round < rounds; ++round) {
    Measure(render, [&] { RenderAll(data, titles, false); });
    Measure(html, [&] { MustFinish(HtmlExport(data, RenderSettings{}).Run(progress)); });
  }
  std::printf("HTML export\n");
  Print("pages rendered into memory (peer)", render, n);
  Print("HTML export", html, n);
  std::printf("  pages/s %.0f (at least 2000); export / render %.2f (at most 1.30)\n\n", n / html.cpu,
              html.cpu / render.cpu);

  // The packer alone works on the text the export writes.
  MustFinish(VqExport(data, RenderSettings{}, data.AppFolder()).Run(progress, true));
  std::filesystem::rename(std::filesystem::path(data.AppFolder()) / "kalvoro.txt",
                          std::filesystem::path(data.AppFolder()) / "bench-source.txt");
  Timing vqRender, packer, lexicon;
  for (int round = 0; round < rounds; ++round) {
    Measure(vqRender, [&] { RenderAll(data, titles, true); });
    Measure(packer, [&] { Pack(data.AppFolder(), "bench-source.txt", "bench.vq"); });
    Measure(lexicon, [&] { MustFinish(VqExport(data, RenderSettings{}, data.AppFolder()).Run(progress, false)); });
  }
  std::filesystem::remove(std::filesystem::path(data.AppFolder()) / "bench-source.txt");
  std::filesystem::remove(std::filesystem::path(data.AppFolder()) / "bench.vq");
  const Timing peer{vqRender.cpu + packer.cpu, vqRender.wall + packer.wall};
  std::printf("lexicon export\n");
  Print("lexicon pages rendered into memory", vqRender, n);
  Print("vqpack alone", packer, n);
  Print("render + vqpack (peer)", peer, n);
  Print("lexicon export", lexicon, n);
  std::printf("  export / (render + vqpack) %.2f (at most 1.30)\n", lexicon.cpu / peer.cpu);
  return 0;
}

}  // namespace
}  // namespace kalvoro

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they are measured, also in a log file
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--rounds")) {
    std::fprintf(stderr, "usage: export_bench DIR [--rounds N]\n");
    return 2;
  }
  try {
    return kalvoro::Run(argv[1], argc == 4 ? std::max(1, std::atoi(argv[3])) : 2);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", kalvoro::Cp1251ToUtf8(error.what()).c_str());
    return 1;
  }
}
