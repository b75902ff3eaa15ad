#include "zlib_stream.h"

#include <zlib.h>

#include "pack_error.h"

namespace vqpack {

void Compress(std::string_view data, std::string& out) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  out.resize(length);
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                           reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
  if (rc != Z_OK) FailInternal();
  out.resize(length);
}

InflateResult Decompress(std::string_view stream, size_t size, std::string& out) {
  out.resize(size);
  uLongf length = static_cast<uLongf>(size);
  uLong consumed = static_cast<uLong>(stream.size());
  const int rc = uncompress2(reinterpret_cast<Bytef*>(out.data()), &length,
                             reinterpret_cast<const Bytef*>(stream.data()), &consumed);
  switch (rc) {
    case Z_OK:
      out.resize(length);
      return InflateResult::kOk;
    case Z_DATA_ERROR:
    case Z_BUF_ERROR:
      return InflateResult::kDamaged;
    default:
      return InflateResult::kFailed;
  }
}

}  // namespace vqpack
