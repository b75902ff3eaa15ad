// The ZIM export: the whole encyclopedia as one archive for the offline
// readers (Kiwix and kiwix-serve), written with libzim.
//
// Entries (paths of the archive):
//   TITLE.html          every article's page, UTF-8, at the name of its page
//                       file in the HTML export (ArticlePath); redirect
//                       articles are ZIM redirects to the article they lead
//                       to; each page forbids scripts (page_policy.h), and
//                       its references all lead to entries, other hosts or
//                       into the page (archive_references.h)
//   style.css, kalvoro.png
//   Images/FOLDER/file  both sizes of every picture a page shows or links to
// The start page "СОДЕРЖАНИЕ" is the main page; the metadata a reader's
// library shows, the 48×48 illustration made from the logo, the full-text
// index (Russian) and the title index go with it.
#pragma once

#include <filesystem>
#include <string>

#include "text/cp1251_literal.h"
#include "export/export_progress.h"
#include "export/export_result.h"
#include "render/render_settings.h"

namespace kalvoro {

// What the export shows (cp1251): while libzim writes the archive out after
// the last article, the closing message, which the file's name follows (and
// the articles left out, if any), and the failure on a full disk, which the
// archive's folder ends.
namespace zim_export_texts {
using namespace literals;
inline constexpr std::string_view kWriting = "Запись архива и поисковых указателей..."_cp;
inline constexpr std::string_view kFinished = "Экспорт в формат ZIM закончен. Файл "_cp;
inline constexpr std::string_view kNoRoom = "Недостаточно места на диске: "_cp;
}  // namespace zim_export_texts

class ProgramFolder;

class ZimExport {
 public:
  // `destination`: the archive's file name (UTF-8).
  ZimExport(ProgramFolder& data, RenderSettings settings, std::filesystem::path destination);

  // Writes the archive under a temporary name beside the destination and
  // renames it when complete. An article whose page cannot be built or that
  // libzim refuses does not stop the export: the closing message names it.
  // After a failure or a cancel nothing is left at the destination or
  // beside it.
  ExportResult Run(ExportProgress& progress);

 private:
  void Write(ExportProgress& progress, ExportResult& result);
  ProgramFolder& data_;
  RenderSettings settings_;
  std::filesystem::path destination_;
};

}  // namespace kalvoro
