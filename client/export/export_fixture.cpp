#include "export/export_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testing/test_folders.h"

namespace kalvoro {

ExportFixture::ExportFixture() : programs_(testing::NewTestFolder("programs")) {
  std::ofstream(App() / "style.css") << kStyleSheet;
  std::ofstream(App() / "kalvoro.png") << kLogo;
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
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

}  // namespace kalvoro
