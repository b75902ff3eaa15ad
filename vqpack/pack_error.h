// Failures of a vqpack job: a code and the message text the driver prints.
#pragma once

#include <stdexcept>
#include <string>

namespace vqpack {

enum PackError {
  PACK_ERR_OK = 0,
  PACK_ERR_OPEN = 1,      // a file cannot be opened, read or written
  PACK_ERR_FORMAT = 2,    // wrong format of a text or .vq file
  PACK_ERR_INTERNAL = 3,  // compression or decompression failed otherwise
};

// Thrown wherever a failure is found; `message` is already formatted for printing.
class PackFailure : public std::runtime_error {
 public:
  PackFailure(PackError error, const std::string& message) : std::runtime_error(message), error_(error) {}
  PackError error() const { return error_; }

 private:
  PackError error_;
};

[[noreturn]] void FailOpen(const std::string& path);
[[noreturn]] void FailFormat(const std::string& path);
[[noreturn]] void FailFormatAtLine(const std::string& path, long long line);
[[noreturn]] void FailInternal();

}  // namespace vqpack
