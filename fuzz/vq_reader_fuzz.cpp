// Feeds arbitrary bytes as a .vq file to the unpacking and to "-info": both must end in a
// result or a PackFailure, never in a crash or a read past the data.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/temporary_folder.h"
#include "vqpack/info.h"
#include "vqpack/pack_error.h"
#include "vqpack/unpack.h"

namespace {

// The folder of the input and output files lives as long as the fuzzing run.
const std::string& WorkDir() {
  static const TemporaryFolder folder("fuzz_vq_reader");
  static const std::string path = folder.path().string();
  return path;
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
