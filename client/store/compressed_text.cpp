#include "store/compressed_text.h"

#include <zlib.h>

namespace kalvoro {

namespace {
// Journal texts are written during a synchronization and seldom read: fast beats small.
constexpr int kLevel = 1;
}  // namespace

std::string CompressText(std::string_view text) {
  uLongf size = compressBound(text.size());
  std::string compressed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            text.size(), kLevel);
  compressed.resize(size);
  return compressed;
}

std::optional<std::string> DecompressText(std::string_view compressed, size_t size) {
  std::string text(size, '\0');
  uLongf produced = size;
  // An empty buffer is refused by zlib however small the text: give it one byte.
  if (size == 0) text.resize(1);
  const int code = uncompress(reinterpret_cast<Bytef*>(text.data()), &produced,
                              reinterpret_cast<const Bytef*>(compressed.data()), compressed.size());
  if (code != Z_OK || produced != size) return std::nullopt;
  text.resize(size);
  return text;
}

}  // namespace kalvoro
