/*
 * Turns a logo of any proportions into a square PNG of a given size. SquareIllustration decodes
 * the bytes to RGBA, scales them into the middle of a transparent square and encodes the result.
 * The steps share no state and pass a Picture along; bad input or a libpng failure leaves as an
 * Error.
 */
#include "export/zim_illustration.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {

using namespace literals;

namespace {

// Rows lie from top to bottom without padding, so pixel (x, y) starts at (y * width + x) * 4.
struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, straight alpha
};

// Asking for RGBA lets libpng convert palette, grey and 16-bit pictures, so Scale has one layout
// to handle. Truncated data may pass the header check and fail in finish_read; both failures end
// in the same Error.
Picture Decode(std::string_view png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return picture;
  }
  png_image_free(&image);
  throw Error(std::string("Логотип не является картинкой PNG."_cp));
}

// Each target pixel averages the source pixels it covers, weighted by alpha
// so that transparent pixels lend no colour.
Picture Scale(const Picture& from, unsigned size) {
  // The longer side fills the square. A 120×60 logo at size 48 has scale 2.5, becomes 48×24 and
  // starts at row 12; the zeros around it stay transparent.
  Picture to{size, size, std::vector<uint8_t>(size_t{size} * size * 4, 0)};
  const double scale = std::max(from.width, from.height) / static_cast<double>(size);
  const unsigned width = std::max(1u, static_cast<unsigned>(from.width / scale + 0.5));
  const unsigned height = std::max(1u, static_cast<unsigned>(from.height / scale + 0.5));
  const unsigned left = (size - width) / 2;
  const unsigned top = (size - height) / 2;
  for (unsigned y = 0; y < height; ++y) {
    const unsigned y0 = static_cast<unsigned>(y * scale);
    // At least one source row is taken, which matters when a small logo is enlarged and the scale
    // is below 1. The upper bound matters when the height was rounded up: 5 rows at scale 2 give 3
    // target rows, and the last would read to row 6.
    const unsigned y1 = std::clamp(static_cast<unsigned>((y + 1) * scale), y0 + 1, from.height);
    for (unsigned x = 0; x < width; ++x) {
      const unsigned x0 = static_cast<unsigned>(x * scale);
      const unsigned x1 = std::clamp(static_cast<unsigned>((x + 1) * scale), x0 + 1, from.width);
      double sum[4] = {0, 0, 0, 0};
      for (unsigned sy = y0; sy < y1; ++sy)
        for (unsigned sx = x0; sx < x1; ++sx) {
          const uint8_t* p = &from.rgba[(size_t{sy} * from.width + sx) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * static_cast<double>(p[3]);
          sum[3] += p[3];
        }
      uint8_t* q = &to.rgba[(size_t{top + y} * size + left + x) * 4];
      const double count = static_cast<double>(x1 - x0) * (y1 - y0);
      // Colour is divided by the sum of alpha, alpha by the number of pixels. An opaque red pixel
      // beside a transparent one gives full red with alpha 128, not a darkened red.
      for (int c = 0; c < 3; ++c) q[c] = sum[3] > 0 ? static_cast<uint8_t>(sum[c] / sum[3] + 0.5) : 0;
      q[3] = static_cast<uint8_t>(sum[3] / count + 0.5);
    }
  }
  return to;
}

std::string Encode(const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer libpng only reports the size needed; the second call writes, and may use less
  // than that, hence the resize.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr))
    throw Error(image.message);
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, picture.rgba.data(), 0, nullptr))
    throw Error(image.message);
  png.resize(size);
  return png;
}

}  // namespace

std::string SquareIllustration(std::string_view png, unsigned size) {
  const Picture logo = Decode(png);
  // A side of zero would leave Scale no source pixels to average.
  if (logo.width == 0 || logo.height == 0) throw Error(std::string("Логотип не является картинкой PNG."_cp));
  return Encode(Scale(logo, size));
}

}  // namespace kalvoro
