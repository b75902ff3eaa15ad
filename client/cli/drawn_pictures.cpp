/*
 * Paints small pictures into an RGB byte buffer and encodes them as JPEG or PNG files. The drawing
 * functions build a scene from filled rectangles and circles, back to front, so a later shape
 * covers an earlier one; each shape ends in one clipped pixel write. Randomness comes from a
 * single state seeded by the caller, so the same seed and size give the same picture. The encoders
 * read the finished buffer row by row, JPEG through libjpeg and PNG from chunks put together here
 * with zlib's compression and checksum.
 */
#include "cli/drawn_pictures.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include <jpeglib.h>

#include "text/cp1251.h"
#include "text/error.h"

namespace kalvoro::cli {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Drops pixels outside the image, which lets shapes run over the edges without checks of their
// own. The row offset is computed in size_t so that it cannot overflow int on large pictures.
void Put(Image& image, int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

// The right and bottom edges are exclusive: x0 = 60 and x1 = 68 paint 8 columns, and equal edges
// paint nothing.
void FillRect(Image& image, int x0, int y0, int x1, int y1, Rgb colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Put(image, x, y, colour);
}

// Unlike the rectangle, a circle includes both ends: radius 8 spans 17 columns, from cx - 8 to cx
// + 8.
void FillCircle(Image& image, int cx, int cy, int radius, Rgb colour) {
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Put(image, x, y, colour);
}

// The bytes widen to int before the subtraction, so b may be below a: 200 and 150 at t = 0.5 give
// 175. Keep t within 0 to 1, or the result may not fit a byte.
uint8_t Mix(uint8_t a, uint8_t b, double t) { return static_cast<uint8_t>(a + (b - a) * t); }

// A linear congruential step modulo 2^32. The lowest bits of such a state repeat quickly (the last
// one simply alternates), so the low 8 are dropped and results stay below 2^24.
uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

[[noreturn]] void FailWrite(const std::string& path) {
  throw Error("cannot write " + Utf8ToCp1251Lossy(path));
}

// Appends one PNG chunk: length, type, data, CRC. The length counts the data alone while the CRC
// covers type and data, so an empty IEND takes 12 bytes with length 0. The type must have four
// characters.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((length >> shift) & 0xFF);
  const std::string body = std::string(type, 4) + data;
  png += body;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((crc >> shift) & 0xFF);
}

std::string BigEndian32(uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
  return out;
}

}  // namespace

Image DrawPicture(uint32_t seed, int width, int height) {
  Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  // Each draw below advances this state, so adding, removing or reordering one changes everything
  // drawn after it for the same seed.
  uint32_t state = seed * 2654435761u + 17;
  const Rgb sky_top{static_cast<uint8_t>(40 + NextRandom(state) % 80), static_cast<uint8_t>(90 + NextRandom(state) % 80), 200};
  const Rgb sky_low{235, static_cast<uint8_t>(190 + NextRandom(state) % 50), static_cast<uint8_t>(150 + NextRandom(state) % 80)};
  for (int y = 0; y < height; ++y) {
    const double t = static_cast<double>(y) / height;
    FillRect(image, 0, y, width, y + 1, {Mix(sky_top.r, sky_low.r, t), Mix(sky_top.g, sky_low.g, t), Mix(sky_top.b, sky_low.b, t)});
  }
  FillCircle(image, static_cast<int>(NextRandom(state) % width), height / 4, height / 8 + 2, {250, 220, 120});
  // Two ranges of hills.
  for (int layer = 0; layer < 2; ++layer) {
    const double phase = (NextRandom(state) % 628) / 100.0;
    // The second range starts lower, at 0.70 of the height instead of 0.55, and is painted over
    // the first. With the sine's swing of 0.08, a height of 100 puts the first skyline between
    // rows 47 and 63.
    const double base = height * (0.55 + 0.15 * layer);
    const Rgb ground{static_cast<uint8_t>(40 + 30 * layer), static_cast<uint8_t>(100 + 40 * layer), static_cast<uint8_t>(50 + 10 * layer)};
    for (int x = 0; x < width; ++x) {
      const int top = static_cast<int>(base + height * 0.08 * std::sin(phase + x * 6.28 / width * (1 + layer)));
      FillRect(image, x, top, x + 1, height, ground);
    }
  }
  // A small church: walls, a dome and a cross.
  const int cx = width / 4 + static_cast<int>(NextRandom(state) % (width / 2));
  const int base_y = static_cast<int>(height * 0.72);
  // Half the width of the walls, which sets the scale of the whole church: a picture 200 wide
  // gives 22, so walls 44 by 44 and a dome of radius 15.
  const int w = width / 10 + 2;
  FillRect(image, cx - w, base_y - 2 * w, cx + w, base_y, {240, 240, 230});
  FillCircle(image, cx, base_y - 2 * w, w * 2 / 3 + 1, {200, 160, 40});
  // The post ends below the top of the dome, so the two join without a gap: with w = 22 it reaches
  // 55 rows above the base, and the dome rises to 59.
  FillRect(image, cx - 1, base_y - 3 * w - 4, cx + 1, base_y - 2 * w - w / 2, {90, 70, 20});
  FillRect(image, cx - 3, base_y - 3 * w, cx + 3, base_y - 3 * w + 2, {90, 70, 20});
  return image;
}

Image DrawLogo() {
  Image image{120, 48, std::vector<uint8_t>(120 * 48 * 3, 255)};
  FillRect(image, 0, 44, 120, 48, {120, 30, 30});
  FillRect(image, 14, 22, 50, 40, {150, 40, 40});  // a closed book
  FillRect(image, 16, 24, 48, 26, {230, 200, 120});
  FillRect(image, 30, 27, 34, 38, {230, 200, 120});
  FillRect(image, 27, 30, 37, 33, {230, 200, 120});
  FillCircle(image, 32, 14, 8, {210, 170, 50});  // a dome above it
  FillRect(image, 31, 0, 33, 8, {120, 90, 20});
  for (int i = 0; i < 5; ++i) FillRect(image, 60 + i * 11, 18, 68 + i * 11, 36, {120, 30, 30});  // letter blocks
  return image;
}

void WriteJpeg(const Image& image, const std::string& path, int quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) FailWrite(path);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before this call, and the
  // quality after it, or the defaults would replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg takes a non-const row pointer although it only reads the pixels. Writing a row
    // advances next_scanline, which moves the loop on.
    JSAMPROW row = const_cast<JSAMPROW>(&image.rgb[static_cast<size_t>(info.next_scanline) * image.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Closing flushes what is still buffered, so a write error may first show here.
  if (std::fclose(file) != 0) FailWrite(path);
}

void WritePng(const Image& image, const std::string& path) {
  std::string raw;
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(&image.rgb[static_cast<size_t>(y) * image.width * 3]),
               static_cast<size_t>(image.width) * 3);
  }
  // Goes in as the room available and comes back as the bytes used, to which the buffer is then
  // cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(size);

  std::string png = "\x89PNG\r\n\x1a\n";
  const std::string header = BigEndian32(static_cast<uint32_t>(image.width)) +
                             BigEndian32(static_cast<uint32_t>(image.height)) + std::string("\x08\x02\x00\x00\x00", 5);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  if (!out) FailWrite(path);
}

}  // namespace kalvoro::cli
