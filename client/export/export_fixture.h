// A program folder for export tests: a fresh encyclopedia (the renderer's
// fixture) with the style sheet and the logo, a folder of the programs apart
// from it (the packer and kalvoro-tool of the build), and a progress display
// that records what the export shows.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/export_progress.h"
#include "render/render_fixture.h"

namespace kalvoro {

class RecordingProgress : public ExportProgress {
 public:
  void SetMaximum(int64_t value) override { maximum = value; }
  void SetPosition(int64_t value) override { position = value; }
  void ShowText(const std::string& text) override { texts.push_back(text); }
  void ProcessEvents() override {
    ++eventRounds;
    if (onEvents) onEvents();
  }
  bool CancelRequested() const override { return cancel; }

  int64_t maximum = -1;
  int64_t position = -1;
  int eventRounds = 0;
  bool cancel = false;
  std::function<void()> onEvents;
  std::vector<std::string> texts;
};

class ExportFixture : public RenderFixture {
 protected:
  ExportFixture();

  std::filesystem::path App() { return std::filesystem::path(Data().AppFolder()); }
  // The folder of the programs (ends with '/'), as an installed program's
  // lies apart from the encyclopedia.
  const std::string& Programs() const { return programs_; }
  // Program folder files of the tests.
  static constexpr std::string_view kStyleSheet = "body { color: navy }\n";
  static constexpr std::string_view kLogo = "logo bytes";

 private:
  std::string programs_;
};

// The whole content of a file, "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// A width×height PNG of one colour.
std::string MakePng(unsigned width, unsigned height);
// Owned copies of cp1251 literals.
std::vector<std::string> Texts(std::initializer_list<std::string_view> texts);

}  // namespace kalvoro
