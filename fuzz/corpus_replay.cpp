// Runs a fuzz target's entry point once over every file of a corpus folder, so that the ordinary
// build compiles each target and its tests exercise it. A crash, a sanitizer report or an escaped
// exception fails the run and names the input; a missing or empty folder fails too, as a replay of
// nothing would prove nothing. The inputs' temporary files go to a folder removed at the end.
//   Usage: <target>_replay CORPUS_FOLDER
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/temporary_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Read by the sanitizer runtimes when linked in: their reports end in abort(), whose handler below
// names the input.
extern "C" const char* __asan_default_options() { return "abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1"; }

namespace fs = std::filesystem;

namespace {

// The input being run, kept where a dying process can print it without allocating.
char current_input[4096];

void WriteToStderr(const char* text) {
  for (size_t left = strlen(text); left > 0;) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void NameCurrentInput() {
  WriteToStderr("failing input: ");
  WriteToStderr(current_input);
  WriteToStderr("\n");
}

struct sigaction previous_actions[NSIG];

// Names the input, then lets the signal end the process as it would have: a fault comes again
// when its instruction runs again, a signal sent (abort) is sent once more.
void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
  NameCurrentInput();
  sigaction(signal_number, &previous_actions[signal_number], nullptr);
  if (info->si_code <= 0) raise(signal_number);
}

void NameInputOnDeath() {
  struct sigaction action = {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO;
  for (const int signal_number : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE})
    sigaction(signal_number, &action, &previous_actions[signal_number]);
}

std::vector<fs::path> CorpusFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// An allocation of exactly the input's size, so that a read past its end is caught.
std::unique_ptr<uint8_t[]> ReadInput(const fs::path& file, size_t& size) {
  size = static_cast<size_t>(fs::file_size(file));
  auto data = std::make_unique_for_overwrite<uint8_t[]>(size);
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(size)))
    throw std::runtime_error("cannot read " + file.string());
  return data;
}

int Replay(const fs::path& folder) {
  const std::vector<fs::path> files = CorpusFiles(folder);
  if (files.empty()) {
    std::fprintf(stderr, "no inputs in %s\n", folder.c_str());
    return 1;
  }
  const TemporaryFolder temporary("kalvoro-corpus-replay");
  setenv("TMPDIR", temporary.path().c_str(), 1);
  NameInputOnDeath();
  for (const fs::path& file : files) {
    std::snprintf(current_input, sizeof current_input, "%s", file.c_str());
    size_t size = 0;
    const std::unique_ptr<uint8_t[]> data = ReadInput(file, size);
    try {
      LLVMFuzzerTestOneInput(data.get(), size);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "failing input: %s: exception: %s\n", file.c_str(), error.what());
      return 1;
    }
  }
  std::printf("%zu inputs from %s\n", files.size(), folder.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    return Replay(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
