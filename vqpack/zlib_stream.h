// One complete zlib stream per section or block: level 9 to write, checked inflation to read.
#pragma once

#include <string>
#include <string_view>

namespace vqpack {

// Compresses `data` as a zlib stream at level 9 into `out`; throws the internal error on failure.
void Compress(std::string_view data, std::string& out);

enum class InflateResult { kOk, kDamaged, kFailed };

// Inflates streams one after the other with one zlib state.
class Inflater {
 public:
  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Inflates `stream` into `out`, which must not grow beyond `size` bytes. A stream that is
  // damaged, cut short or larger than `size` gives kDamaged; a failure of zlib itself kFailed.
  InflateResult Inflate(std::string_view stream, size_t size, std::string& out);

 private:
  struct State;
  State* state_;
};

// One stream with a state of its own.
InflateResult Decompress(std::string_view stream, size_t size, std::string& out);

}  // namespace vqpack
