/*
 * Exports in two stages: the articles are formatted one by one into a text file, then an outside
 * packer turns that file into the lexicon. Write carries out both in the application folder and
 * reports trouble by throwing Error; Run passes it to RunExport, which supplies the result it
 * fills. The text must be closed before the packer reads it. The earlier lexicon is moved aside
 * only once the text is whole, so a cancel or a failed text stage leaves it untouched.
 */
#include "export/vq_export.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "export/article_loop.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "text/error.h"
#include "export/export_files.h"
#include "render/page_formatter.h"
#include "export/run_and_wait.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr const char* kTextFile = "kalvoro.txt";
constexpr const char* kLexiconFile = "kalvoro.vq";
constexpr const char* kPacker = "vqpack";

// The source text, written through one large buffer.
class TextFile {
 public:
  explicit TextFile(std::filesystem::path path) : path_(std::move(path)), file_(std::fopen(path_.c_str(), "wbe")) {
    // A constructor that throws gets no destructor call, so the null stream is never passed to
    // fclose.
    if (!file_) throw FileError(path_);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  ~TextFile() {
    if (file_) std::fclose(file_);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void Write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) throw FileError(path_);
  }
  // Buffered text may reach the disk only here, so a full disk can show first as a failing fclose.
  // file_ is cleared beforehand to keep the destructor from closing the stream again; call this
  // once and write nothing after it.
  void Close() {
    std::FILE* file = std::exchange(file_, nullptr);
    if (std::fclose(file) != 0) throw FileError(path_);
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_;
};

// The lexicon of an earlier export waits aside while the packer writes a new
// one and comes back when packing fails: a full disk never costs the reader
// the last lexicon that was whole, nor leaves a cut one in its place.
class KeptLexicon {
 public:
  explicit KeptLexicon(std::filesystem::path lexicon) : lexicon_(std::move(lexicon)), kept_(lexicon_) {
    kept_ += ".old";
    std::error_code error;
    if (std::filesystem::is_regular_file(lexicon_, error)) std::filesystem::rename(lexicon_, kept_, error);
    had_ = !error && std::filesystem::is_regular_file(kept_, error);
  }
  ~KeptLexicon() {
    if (packed_) return;
    std::error_code ignored;
    // This removal matters when there is no earlier lexicon to rename over the cut one. A
    // directory of that name is not a regular file and stays.
    if (std::filesystem::is_regular_file(lexicon_, ignored)) std::filesystem::remove(lexicon_, ignored);
    if (had_) std::filesystem::rename(kept_, lexicon_, ignored);
  }
  KeptLexicon(const KeptLexicon&) = delete;
  KeptLexicon& operator=(const KeptLexicon&) = delete;

  void Packed() {
    packed_ = true;
    std::error_code ignored;
    std::filesystem::remove(kept_, ignored);
  }

 private:
  std::filesystem::path lexicon_;
  std::filesystem::path kept_;
  bool had_ = false;
  bool packed_ = false;
};

// The packer's own report: the last lines of its output.
std::string PackerReport(const std::string& output) {
  constexpr size_t kMaxReport = 2000;
  const size_t end = output.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  // Counts bytes, not lines: 2500 bytes after trimming give start 500 and a report of bytes 500 to
  // 2499, which may begin inside a line.
  const size_t start = end + 1 > kMaxReport ? end + 1 - kMaxReport : 0;
  return output.substr(start, end + 1 - start);
}

}  // namespace

std::string VqSourceLine(std::string_view title, std::string_view entry) {
  std::string line;
  line.reserve(title.size() + entry.size() + 4);
  line.append(title);
  line.append("  ");
  line.append(entry);
  // The sweep starts behind the title and its two spaces and runs before the closing CR LF is
  // added, so it alters neither. A CR LF inside the entry becomes two spaces.
  std::replace_if(line.begin() + static_cast<std::ptrdiff_t>(title.size() + 2), line.end(),
                  [](char c) { return c == '\r' || c == '\n'; }, ' ');
  line.append("\r\n");
  return line;
}

std::string PackerCommandLine() { return std::string(kPacker) + " " + kTextFile + " " + kLexiconFile; }

VqExport::VqExport(ProgramFolder& data, RenderSettings settings, std::string programs_folder)
    : data_(data), settings_(std::move(settings)), programs_folder_(std::move(programs_folder)) {}

ExportResult VqExport::Run(ExportProgress& progress, bool keepText) {
  return RunExport([&](ExportResult& result) { Write(progress, keepText, result); });
}

void VqExport::Write(ExportProgress& progress, bool keepText, ExportResult& result) {
  progress.SetPosition(0);
  const std::string& folder = data_.AppFolder();
  const std::filesystem::path textPath = std::filesystem::path(folder) / kTextFile;
  const auto removeText = [&] {
    std::error_code ignored;
    if (!keepText) std::filesystem::remove(textPath, ignored);
  };

  try {
    TextFile text(textPath);
    {
      PageFormatter formatter(data_, settings_, PageContext::Exported(data_.ImagesFolder()));
      ForEachArticle(
          data_, progress,
          [&](const std::string& title) { text.Write(VqSourceLine(title, formatter.BuildVqPage(title))); }, result);
    }
    // Closed inside the try, so that a late write error also removes the file.
    text.Close();
  } catch (const Error&) {
    // A text cut short (a full disk) is of no use and takes the room.
    std::error_code ignored;
    std::filesystem::remove(textPath, ignored);
    throw;
  }
  if (result.outcome == ExportOutcome::kCancelled) {
    removeText();
    return;
  }

  KeptLexicon earlier(std::filesystem::path(folder) / kLexiconFile);
  // The file names are relative to `folder`, not to this process's working folder. An empty
  // optional means the packer did not start; one that ran and failed has succeeded false.
  const std::optional<ProcessResult> packed = RunAndWait(programs_folder_, folder, {kPacker, kTextFile, kLexiconFile});
  if (!packed) throw Error(std::string("Ошибка запуска: "_cp) + PackerCommandLine());
  if (!packed->succeeded)
    throw Error(std::string("Ошибка упаковки ("_cp) + packed->status + "): " + PackerCommandLine() + "\n" +
                PackerReport(packed->output));
  // Must precede anything that can throw, or the destructor would delete the new lexicon.
  earlier.Packed();
  progress.ProcessEvents();
  result.message = std::string("Экспорт в vq закончен. Смотрите файл "_cp) + kLexiconFile +
                   std::string(" в папке "_cp) + Utf8ToCp1251Lossy(folder);
  removeText();
}

}  // namespace kalvoro
