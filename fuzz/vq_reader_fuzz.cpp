// Feeds arbitrary bytes as a .vq file to the unpacking and to "-info": both must end in a
// result or a PackFailure, never in a crash or a read past the data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "vqpack/info.h"
#include "vqpack/pack_error.h"
#include "vqpack/unpack.h"

namespace {

// The folder of the input and output files lives as long as the fuzzing run; it goes at exit.
struct WorkFolder {
  WorkFolder()
      : path((std::filesystem::temp_directory_path() / ("fuzz_vq_reader." + std::to_string(getpid()))).string()) {
    std::filesystem::create_directories(path);
  }
  ~WorkFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }

  const std::string path;
};

const std::string& WorkDir() {
  static const WorkFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string vq = WorkDir() + "/input.vq";
  std::ofstream(vq, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    vqpack::Unpack(vq, WorkDir() + "/out.txt", WorkDir() + "/abbr.txt");
  } catch (const vqpack::PackFailure&) {
  }
  try {
    const std::string report = vqpack::FormatInfo(vqpack::ReadInfo(vq));
    if (report.empty()) __builtin_trap();
  } catch (const vqpack::PackFailure&) {
  }
  return 0;
}
