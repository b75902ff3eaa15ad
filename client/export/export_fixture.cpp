/*
 * Sets up the program folder that export tests start from and gives them small helpers for files
 * and pictures.
 */
#include "export/export_fixture.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testing/test_folders.h"

namespace kalvoro {

ExportFixture::ExportFixture() : programs_(testing::NewTestFolder("programs")) {
  std::ofstream(App() / "style.css") << kStyleSheet;
  std::ofstream(App() / "kalvoro.png") << kLogo;
  // Without the variable no links are made, and the folder of the programs stays empty.
  if (const char* built = std::getenv("KALVORO_APP_DIR"))
    for (const char* program : {"vqpack", "kalvoro-tool"})
      std::filesystem::create_symlink(std::filesystem::path(built) / program, std::filesystem::path(programs_) / program);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary stream closes at the end of the statement, so the bytes can be read back as soon
  // as this returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string MakePng(unsigned width, unsigned height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  // Four bytes a pixel, all 200, the alpha too: 96×48 takes 18432 bytes.
  const std::vector<uint8_t> pixels(size_t{width} * height * 4, 200);
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only reports the size needed; the second call writes the picture
  // into a string of that size.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string png(size, '\0');
  png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
  png.resize(size);
  return png;
}

std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

}  // namespace kalvoro
