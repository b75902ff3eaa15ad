// What an export run in a child process (kalvoro-tool --json) tells the
// program that started it: one JSON object a line on its standard output,
// texts in UTF-8.
//
//   {"event":"progress","maximum":M,"position":P,"text":"Импортировано 5 статей из 10 (50%)"}
//       the progress as the export shows it, a few times a second
//   {"event":"outcome","outcome":"finished","articles":N,"message":"Экспорт в формат ZIM закончен. Файл ..."}
//       the last line: "finished", "cancelled" or "failed", the articles
//       written (left out when the process ends before the export can count
//       them: a full disk) and the closing message or the cause
//
// Any other line (a library's own note) is no event and is passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "export/export_progress.h"
#include "export/export_result.h"

namespace kalvoro {

// The lines of the events, each without its line break; texts are cp1251.
std::string ProgressEventLine(int64_t maximum, int64_t position, std::string_view text);
std::string OutcomeEventLine(const ExportResult& result);
// A failure that ends the process before the export could count its articles.
std::string FailureEventLine(std::string_view message);

// Reads the child's output line by line: each progress event goes on to
// `progress`, and the outcome is kept.
class ExportEventReader {
 public:
  explicit ExportEventReader(ExportProgress& progress) : progress_(progress) {}

  // One line of output, UTF-8.
  void Read(std::string_view line);
  // How the export ended, once its last line came; an outcome that counts
  // no articles gets those of the last progress event.
  std::optional<ExportResult> Outcome() const;

 private:
  ExportProgress& progress_;
  int64_t position_ = 0;
  std::optional<ExportResult> outcome_;
  bool outcome_counted_ = false;
};

}  // namespace kalvoro
