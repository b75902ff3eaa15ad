#include "vqpack/zlib_stream.h"

#include <zlib.h>

#include <algorithm>

#include "vqpack/pack_error.h"

namespace vqpack {
namespace {
constexpr size_t kFirstOutput = 1 << 16;
}

void Compress(std::string_view data, std::string& out) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  out.resize(length);
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                           reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
  if (rc != Z_OK) FailInternal();
  out.resize(length);
}

struct Inflater::State {
  z_stream z{};
  bool ready = false;
};

Inflater::Inflater() : state_(new State) { state_->ready = inflateInit(&state_->z) == Z_OK; }

Inflater::~Inflater() {
  if (state_->ready) inflateEnd(&state_->z);
  delete state_;
}

InflateResult Inflater::Inflate(std::string_view stream, size_t size, std::string& out) {
  // The output grows as the stream delivers, so a size claimed by a damaged file costs
  // nothing until the data is really there.
  z_stream& z = state_->z;
  if (!state_->ready || inflateReset(&z) != Z_OK) return InflateResult::kFailed;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  out.resize(std::min<size_t>(size, kFirstOutput));
  size_t produced = 0;
  int rc = Z_OK;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    z.avail_out = static_cast<uInt>(out.size() - produced);
    rc = inflate(&z, Z_NO_FLUSH);
    produced = out.size() - z.avail_out;
    if (rc != Z_OK || z.avail_out != 0) break;
    if (out.size() == size) {
      rc = Z_BUF_ERROR;  // more data than the stream may hold, or a stream not yet ended
      // A stream that ends exactly at the limit still reports its end on the next call.
      unsigned char probe;
      z.next_out = &probe;
      z.avail_out = 1;
      if (inflate(&z, Z_NO_FLUSH) == Z_STREAM_END && z.avail_out == 1) rc = Z_STREAM_END;
      break;
    }
    out.resize(std::min(size, out.size() * 2));
  }
  out.resize(produced);
  switch (rc) {
    case Z_STREAM_END:
      return InflateResult::kOk;
    case Z_MEM_ERROR:
      return InflateResult::kFailed;
    default:
      return InflateResult::kDamaged;  // damaged, cut short or larger than claimed
  }
}

InflateResult Decompress(std::string_view stream, size_t size, std::string& out) {
  return Inflater().Inflate(stream, size, out);
}

}  // namespace vqpack
