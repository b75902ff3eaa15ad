// The program update's information file as a server sends it: the version
// read without the signature, and the whole file checked against a release
// key. A version read is a version, and a file that verifies names that same
// version, so the unsigned reading is trusted only to learn that nothing is
// newer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "text/error.h"
#include "update/update_info.h"

namespace {

// The public half of a key made for the kept corpus, whose signed input it verifies.
constexpr std::string_view kReleaseKey = "f38d1b484fecab80a7415b40be59660421324727d8aba86a4b383dde951a3083";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> announced;
  try {
    announced = kalvoro::AnnouncedVersion(file);
  } catch (const kalvoro::Error&) {
  }
  if (announced) kalvoro::CompareVersions(*announced, "0");  // throws, and fails the run, on no version
  try {
    const kalvoro::UpdateInfo info = kalvoro::ReadUpdateInfo(file, kReleaseKey);
    if (!announced || *announced != info.version || info.files.empty()) std::abort();
  } catch (const kalvoro::Error&) {
  }
  return 0;
}
