/*
 * Writes the encyclopedia as a folder of HTML pages. Write() builds each page with the formatter,
 * notes the pictures it names, points its links at file names, adds the page policy and saves it.
 * Only then are the noted pictures, the logo and the style sheet copied, and the index page comes
 * last. Errors thrown on the way become a failed result in RunExport().
 */
#include "export/html_export.h"

#include "export/article_list_page.h"
#include "export/article_loop.h"
#include "export/export_files.h"
#include "export/exported_links.h"
#include "export/page_policy.h"
#include "export/picture_references.h"
#include "render/page_formatter.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kPagesFolder = "files";
// Pages name pictures as "../Images/FOLDER/file" (kExportedImagesAddress):
// seen from a page in "files", the export folder's copy of the pictures.
constexpr std::string_view kImagesFolder = "Images";
constexpr std::string_view kRecentChangesTitle = "ПОСЛЕДНИЕ_ИЗМЕНЕНИЯ"_cp;
constexpr std::string_view kContentsTitle = "СОДЕРЖАНИЕ"_cp;
// Where the index page leads when the encyclopedia has no contents page.
constexpr std::string_view kArticleList = "articles.html";

// `target`: the address (cp1251) of the page it leads to, relative to the
// export folder.
std::string IndexPage(const std::string& target) {
  // The refresh leads on at once; the link with the same target serves browsers that do not follow
  // it.
  return std::string(
             "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"
             "<META http-equiv=\"refresh\" content=\"0; url=") +
         target + "\"></HEAD><BODY>" + std::string("Если перенаправление не сработало, идите по этой "_cp) +
         "<a href=\"" + target + "\">" + std::string("ссылке"_cp) + "</a>.</BODY></HTML>\r\n";
}

std::filesystem::path AbsoluteFolder(const std::string& folder) {
  // Made absolute, so that later changes of the working folder do not move the export. The normal
  // form is worked out from the text alone and does not resolve symbolic links.
  return std::filesystem::absolute(std::filesystem::path(folder)).lexically_normal();
}

}  // namespace

HtmlExport::HtmlExport(ProgramFolder& data, RenderSettings settings)
    : data_(data), settings_(std::move(settings)), export_folder_((AbsoluteFolder(data.AppFolder()) / "HTML/").string()) {}

ExportResult HtmlExport::Run(ExportProgress& progress) {
  return RunExport([&](ExportResult& result) { Write(progress, result); });
}

void HtmlExport::Write(ExportProgress& progress, ExportResult& result) {
  const std::filesystem::path folder(export_folder_);
  const std::filesystem::path pages = folder / kPagesFolder;
  // The outer folder goes first, because EnsureFolder() makes one level only.
  if (!EnsureFolder(folder) || !EnsureFolder(pages)) throw Error(std::string("Не могу создать папку!"_cp));

  PageFormatter formatter(data_, settings_, PageContext::Exported(data_.ImagesFolder()));
  PictureReferences pictures{std::string(kExportedImagesAddress)};
  // Used for the articles in the loop and for the recent-changes page after it. Pictures are
  // collected from the page as the formatter built it; one set gathers them over all pages, so a
  // picture shown on many pages is copied once.
  const auto makePage = [&](const std::string& title) {
    const std::filesystem::path path = TitleFilePath(pages, title);
    const std::string page = formatter.BuildPage(title);
    pictures.Collect(page);
    std::string exported = PointLinksAtFileNames(page);
    AddPagePolicy(exported);
    WriteWholeFile(path, exported);
  };
  // Read in one pass first, so that no read stays open while the pages are built.
  const std::vector<std::string> titles = data_.GetStore().AllTitles();
  ForEachArticle(titles, progress, makePage, result);
  // A cancelled export keeps the pages written so far but gets no pictures, style sheet or index.
  if (result.outcome == ExportOutcome::kCancelled) return;
  // Made even if no article has this title, and not counted in articles_written.
  makePage(std::string(kRecentChangesTitle));
  CopyProgramFiles(pictures.Paths(), progress);
  std::string start = std::string(kPagesFolder) + "/" + PageFileAddress(kContentsTitle);
  if (!data_.GetStore().TitleExists(kContentsTitle)) {
    // The list lies beside the index, so its links need the "files" folder in front.
    WriteWholeFile(folder / kArticleList, ArticleListPage(titles, kPagesFolder));
    start = kArticleList;
  }
  // Written after everything it relies on: a failure before this point leaves the index as it was,
  // or absent.
  WriteWholeFile(folder / "index.html", IndexPage(start));
  progress.ProcessEvents();
  result.message = std::string("Экспорт в HTML закончен. Смотрите папку "_cp) + Utf8ToCp1251Lossy(export_folder_);
}

void HtmlExport::CopyProgramFiles(const std::set<std::string>& pictures, ExportProgress& progress) {
  const std::filesystem::path app = AbsoluteFolder(data_.AppFolder());
  const std::filesystem::path folder(export_folder_);
  for (const std::string& picture : pictures) {
    const std::filesystem::path from = app / kImagesFolder / picture;
    std::error_code error;
    // A path written by hand into an article may name no picture of ours.
    if (!std::filesystem::is_regular_file(from, error)) continue;
    const std::filesystem::path to = folder / kImagesFolder / picture;
    // An existing folder is no error here. The reason comes back in `error`, so it is passed on to
    // FileError() instead of errno.
    std::filesystem::create_directories(to.parent_path(), error);
    if (error) throw FileError(to.parent_path(), error);
    CopyFileWithProgress(from, to, progress);
  }
  // Unlike a picture, a missing logo or style sheet fails the export.
  CopyFileWithProgress(app / "kalvoro.png", folder / "kalvoro.png", progress);
  CopyFileWithProgress(app / "style.css", folder / "style.css", progress);
}

}  // namespace kalvoro
