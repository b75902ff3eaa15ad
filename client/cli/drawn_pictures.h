// Pictures drawn by our own code: the sample encyclopedia's illustrations, the
// pictures of generated encyclopedias and the logo of the pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvoro::cli {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

// A small landscape-like picture whose colours and shapes follow from `seed`.
Image DrawPicture(uint32_t seed, int width, int height);
// The logo: a book under a dome on a light ground.
Image DrawLogo();

// Encoders; throw Error when the file cannot be written.
void WriteJpeg(const Image& image, const std::string& path, int quality = 80);
void WritePng(const Image& image, const std::string& path);

}  // namespace kalvoro::cli
