// The HTML export: the whole encyclopedia as a folder that any web browser
// opens without the client, also after it was copied elsewhere.
//
// Layout of the export folder ("HTML" in the program folder):
//   index.html          leads to files/СОДЕРЖАНИЕ.html, or to articles.html
//                       when the encyclopedia has no contents article
//   articles.html       then: a list of links to every page
//   style.css, kalvoro.png
//   files/              one page per article, named by its title's file name
//                       (title_file_name.h), linked to each other by those
//                       names; pages find the style sheet and logo at "../"
//                       as in the page cache; each forbids scripts
//                       (page_policy.h)
//   Images/FOLDER/      the pictures the pages show or link to, referred to
//                       from the pages as "../Images/FOLDER/file"
#pragma once

#include <set>
#include <string>

#include "export/export_progress.h"
#include "export/export_result.h"
#include "render/render_settings.h"

namespace kalvoro {

class ProgramFolder;

class HtmlExport {
 public:
  // The export folder is fixed here: AppFolder + "HTML/".
  HtmlExport(ProgramFolder& data, RenderSettings settings);

  // UTF-8, ending with "/", as shown in the window's text.
  const std::string& ExportFolder() const { return export_folder_; }

  // Writes every article's page, the recent-changes page, the pictures, the
  // style sheet, the logo and the index page. Every title gets its page; a
  // folder or file that cannot be made (a disk error) fails the export, and
  // the files written until then stay.
  ExportResult Run(ExportProgress& progress);

 private:
  void Write(ExportProgress& progress, ExportResult& result);
  void CopyProgramFiles(const std::set<std::string>& pictures, ExportProgress& progress);

  ProgramFolder& data_;
  RenderSettings settings_;
  std::string export_folder_;
};

}  // namespace kalvoro
