// Speed of the word diff on an article of about 100 KB with edits all over it,
// beside a plain copy of both texts word by word (the least any comparison does).
//
//   word_diff_bench [KILOBYTES] [EDITS]
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "text/word_diff.h"

namespace {

// Builds a text of random Russian words, derives an edited copy, and compares the processor time
// of WordDiff with that of cutting both texts at spaces into strings. Both are averaged over the
// same number of rounds, so the printed ratio says how many plain copies one diff costs.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
  const size_t kilobytes = argc > 1 ? std::stoul(argv[1]) : 100;
  const int edits = argc > 2 ? std::stoi(argv[2]) : 200;
  // The fixed seed gives the same texts and edits in every run, so figures of different runs can
  // be compared.
  std::mt19937 random(1);
  const std::vector<std::string> words = {"храм", "колокол", "звонница", "собор", "город", "лес", "река", "купол"};
  std::string before;
  while (before.size() < kilobytes * 1024) {
    before += words[random() % words.size()];
    before += random() % 12 == 0 ? "\n" : " ";
  }
  std::string after = before;
  for (int i = 0; i < edits; ++i) {
    const size_t at = after.find(' ', random() % after.size());
    // The search starts at a random byte; past the last space it finds nothing and that edit is
    // dropped, so fewer than EDITS may be made.
    if (at == std::string::npos) continue;
    // Even edits insert a word before the space, odd ones erase from that space up to the next, at
    // most 20 bytes. Without a next space the subtraction gives a huge number and the cap of 20
    // applies.
    if (i % 2 == 0)
      after.insert(at, " правка");
    else
      after.erase(at, std::min<size_t>(after.find(' ', at + 1) - at, 20));
  }
  constexpr int kRounds = 20;
  double start = CpuSeconds();
  size_t pieces = 0;
  for (int round = 0; round < kRounds; ++round) pieces += kalvoro::WordDiff(before, after).size();
  const double diff = (CpuSeconds() - start) / kRounds;
  start = CpuSeconds();
  size_t copied = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::string> tokens;
    for (const std::string* text : {&before, &after})
      for (size_t from = 0; from < text->size();) {
        // After the last space find gives npos, which min turns into the text's length; from then
        // passes the end and the loop stops.
        const size_t end = std::min(text->find(' ', from), text->size());
        tokens.emplace_back(*text, from, end - from);
        from = end + 1;
      }
    copied += tokens.size();
  }
  const double copy = (CpuSeconds() - start) / kRounds;
  std::printf("word diff of %zu KB, %d edits: %.2f ms (%zu pieces); word copy %.2f ms; ratio %.1f\n", kilobytes, edits,
              diff * 1000, pieces / kRounds, copy * 1000, diff / copy);
  return copied > 0 ? 0 : 1;
}
