// An entry point for testing the corpus replay: an input's text says how it ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input == "abort") std::abort();
  if (input == "trap") __builtin_trap();
  if (input == "throw") throw std::runtime_error("probe");
  if (input == "null") {
    volatile int* volatile nowhere = nullptr;
    return *nowhere;
  }
  if (input == "overread") return static_cast<volatile const uint8_t*>(data)[size];
  return 0;
}
