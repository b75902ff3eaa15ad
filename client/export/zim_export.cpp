#include "export/zim_export.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "export/archive_page.h"
#include "export/archive_writer.h"
#include "export/article_loop.h"
#include "export/export_files.h"
#include "export/picture_references.h"
#include "export/temporary_output.h"
#include "export/zim_illustration.h"
#include "render/redirects.h"
#include "render/page_formatter.h"
#include "store/article_fields.h"
#include "store/program_folder.h"
#include "store/store.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {

using namespace literals;

namespace {

constexpr std::string_view kStartTitle = "СОДЕРЖАНИЕ"_cp;
// Exported pages find the style sheet, the logo (page templates) and the
// pictures (kExportedImagesAddress) one folder up: "../" + their path in the
// program folder, which is their archive path too.
constexpr std::string_view kProgramFolderPrefix = "../";
constexpr std::string_view kImagesFolder = "Images/";
constexpr std::string_view kStyleSheet = "style.css";
constexpr std::string_view kLogo = "kalvoro.png";
constexpr std::string_view kPageSuffix = ".html";
constexpr std::string_view kLeftOut = ". Не вошли в архив статьи, страницу которых не удалось построить или записать: "_cp;
// The articles left out that the closing message names; it counts the rest.
constexpr size_t kNamedLeftOut = 10;

struct ArticleIndex {
  std::vector<std::string> titles;               // cp1251, in title order
  std::unordered_map<std::string, bool> redirect;  // title -> is a redirect entry
};

ArticleIndex ReadArticleIndex(ProgramFolder& data) {
  ArticleIndex index;
  WordList all = data.GetStore().ReadAllTitles();
  for (size_t i = 0; i < all.titles.size(); ++i) index.redirect.emplace(all.titles[i], all.redirects[i]);
  index.titles = std::move(all.titles);
  return index;
}

// The title of the article a redirect entry finally leads to, or nothing when
// it leads nowhere (no link, a missing article, a loop): then it is kept as a
// page.
std::optional<std::string> RedirectTarget(ProgramFolder& data, const std::string& title) {
  std::optional<Article> article = ArticleLedTo(data.GetStore(), title);
  if (!article || article->title == title) return std::nullopt;
  return std::move(article->title);
}

std::string IsoDate(std::chrono::year_month_day day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// "«A», «B» и ещё 3" for titles (cp1251).
std::string LeftOutTitles(const std::vector<std::string>& titles) {
  std::string text;
  for (size_t i = 0; i < titles.size() && i < kNamedLeftOut; ++i)
    text += (i > 0 ? ", " : "") + std::string("«"_cp) + titles[i] + std::string("»"_cp);
  if (titles.size() > kNamedLeftOut)
    text += std::string(" и ещё "_cp) + std::to_string(titles.size() - kNamedLeftOut);
  return text;
}

}  // namespace

ZimExport::ZimExport(ProgramFolder& data, RenderSettings settings, std::filesystem::path destination)
    : data_(data), settings_(std::move(settings)), destination_(std::move(destination)) {}

ExportResult ZimExport::Run(ExportProgress& progress) {
  return RunExport([&](ExportResult& result) { Write(progress, result); });
}

void ZimExport::Write(ExportProgress& progress, ExportResult& result) {
  const std::filesystem::path app = std::filesystem::absolute(data_.AppFolder()).lexically_normal();
  const std::string logo = ReadWholeFile(app / kLogo);
  const std::string styleSheet = ReadWholeFile(app / kStyleSheet);
  const std::string illustration = SquareIllustration(logo, kIllustrationSize);
  const ArticleIndex index = ReadArticleIndex(data_);

  TemporaryOutput output(destination_);
  ArchiveWriter archive(output.WorkingPath(), output.Destination());
  PageFormatter formatter(data_, settings_, PageContext::Exported(data_.ImagesFolder()));
  PictureReferences pictures{std::string(kExportedImagesAddress)};
  std::set<std::string> pictureEntries;

  const EntryResolver resolve = [&](std::string_view address) -> std::optional<std::string> {
    // Article links first: a title may read like a path of the program folder.
    std::string title;
    if (address.ends_with(kPageSuffix) && Utf8ToCp1251(address.substr(0, address.size() - kPageSuffix.size()), title) &&
        index.redirect.contains(title))
      return ArticlePath(title);
    if (!address.starts_with(kProgramFolderPrefix)) return std::nullopt;
    const std::string entry(address.substr(kProgramFolderPrefix.size()));
    if (entry == kStyleSheet || entry == kLogo) return entry;
    if (!entry.starts_with(kImagesFolder)) return std::nullopt;
    const std::string picture = entry.substr(kImagesFolder.size());
    std::error_code error;
    if (!pictures.Paths().contains(picture) || !std::filesystem::is_regular_file(app / entry, error))
      return std::nullopt;
    pictureEntries.insert(entry);
    return entry;
  };
  std::vector<std::string> leftOut;
  const auto addPage = [&](const std::string& title) {
    const std::string utf8Title = Cp1251ToUtf8(title);
    const std::string path = ArticlePath(title);
    std::string page;
    try {
      page = formatter.BuildPage(title);
    } catch (const Error&) {
      // Markup the renderer refuses (a picture number beyond 32 bits) keeps
      // this one article out, not the others.
      leftOut.push_back(title);
      return;
    }
    pictures.Collect(page);
    if (!archive.AddPage(path, utf8Title, ArchivePage(page, utf8Title, path, resolve))) leftOut.push_back(title);
  };
  const auto addArticle = [&](const std::string& title) {
    if (index.redirect.at(title)) {
      if (const std::optional<std::string> target = RedirectTarget(data_, title)) {
        if (!archive.AddRedirect(ArticlePath(title), Cp1251ToUtf8(title), ArticlePath(*target))) leftOut.push_back(title);
        return;
      }
    }
    addPage(title);
  };
  ForEachArticle(index.titles, progress, addArticle, result);
  if (result.outcome == ExportOutcome::kCancelled) return;
  // Readers open the archive on its main page, which the viewer always has.
  if (!index.redirect.contains(std::string(kStartTitle))) addPage(std::string(kStartTitle));
  for (const std::string& entry : pictureEntries) archive.AddFile(entry, ReadWholeFile(app / entry));
  archive.AddFile(std::string(kStyleSheet), styleSheet);
  archive.AddFile(std::string(kLogo), logo);
  archive.SetMainPath(ArticlePath(kStartTitle));

  archive.AddMetadata("Title", "Энциклопедия KALVORO");
  archive.AddMetadata("Description", "Открытая православная энциклопедия KALVORO: статьи и иллюстрации");
  archive.AddMetadata("Language", "rus");
  archive.AddMetadata("Creator", "KALVORO");
  archive.AddMetadata("Publisher", "Клиент Kalvoro");
  archive.AddMetadata("Date", IsoDate(settings_.today()));
  archive.AddMetadata("Name", "kalvoro_ru_all");
  archive.AddMetadata("Tags", "энциклопедия;_ftindex:yes;_pictures:yes;_videos:no;_details:yes");
  archive.AddMetadata("Source", settings_.site_address);
  archive.AddIllustration(illustration);

  progress.ShowText(std::string(zim_export_texts::kWriting));
  archive.Finish(progress);
  if (progress.CancelRequested()) {
    result.outcome = ExportOutcome::kCancelled;
    return;
  }
  output.Commit();
  progress.ProcessEvents();
  result.message = std::string(zim_export_texts::kFinished) + Utf8ToCp1251Lossy(output.Destination().string());
  if (!leftOut.empty()) result.message += std::string(kLeftOut) + LeftOutTitles(leftOut);
}

}  // namespace kalvoro
