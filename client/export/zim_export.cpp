#include "export/zim_export.h"

#include <xapian.h>
#include <zim/writer/creator.h>
#include <zim/writer/item.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "export/archive_page.h"
#include "store/article_fields.h"
#include "export/article_loop.h"
#include "export/disk_room.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "store/program_folder.h"
#include "text/error.h"
#include "store/store.h"
#include "export/export_files.h"
#include "render/page_formatter.h"
#include "render/links.h"
#include "export/picture_references.h"
#include "export/temporary_output.h"
#include "export/zim_illustration.h"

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
// libzim compresses clusters (zstd) and runs the full-text indexer on worker
// threads while this thread renders the pages: two workers keep both cores of
// the build machine busy without making the renderer wait for a core.
constexpr unsigned kWorkerThreads = 2;
constexpr unsigned kIllustrationSize = 48;
// Redirects that lead to redirects are followed this far.
constexpr int kRedirectHops = 8;

using zim::writer::Hints;

const Hints kFrontArticle{{zim::writer::FRONT_ARTICLE, 1}};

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

// The article a redirect entry finally leads to, or nothing when it leads
// nowhere (no link, a missing article, a loop): then it is kept as a page.
std::optional<std::string> RedirectTarget(ProgramFolder& data, const ArticleIndex& index, const std::string& title) {
  std::string current = title;
  for (int hop = 0; hop < kRedirectHops; ++hop) {
    const std::optional<Article> article = data.GetStore().FindByTitle(current);
    if (!article) return std::nullopt;
    std::optional<std::string> next = FirstLinkTarget(article->text);
    if (!next) return std::nullopt;
    const auto found = index.redirect.find(*next);
    if (found == index.redirect.end()) return std::nullopt;
    if (!found->second) return next;
    current = std::move(*next);
  }
  return std::nullopt;
}

std::string MimeType(std::string_view path) {
  const size_t dot = path.rfind('.');
  std::string extension = dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  if (extension == "png") return "image/png";
  if (extension == "gif") return "image/gif";
  if (extension == "css") return "text/css";
  return "application/octet-stream";
}

std::string IsoDate(std::chrono::year_month_day day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// The libzim creator with our settings. libzim reports its failures (a file
// it cannot create) as standard exceptions and those of its search indexes as
// Xapian's, which derive from nothing standard; they become our Error with
// the archive's name, or the full disk's message when the disk has filled.
// A full disk libzim does not always report: see ZimExportProcess.
class ArchiveWriter {
 public:
  ArchiveWriter(const std::filesystem::path& working, std::filesystem::path shownPath)
      : shown_path_(std::move(shownPath)) {
    Guard([&] {
      creator_.configIndexing(true, "rus").configNbWorkers(kWorkerThreads).configCompression(zim::Compression::Zstd);
      creator_.startZimCreation(working.string());
    });
  }

  void AddPage(const std::string& path, const std::string& title, const std::string& html) {
    Guard([&] { creator_.addItem(zim::writer::StringItem::create(path, "text/html", title, kFrontArticle, html)); });
  }
  void AddFile(const std::string& path, const std::string& bytes) {
    Guard([&] { creator_.addItem(zim::writer::StringItem::create(path, MimeType(path), "", Hints{}, bytes)); });
  }
  void AddRedirect(const std::string& path, const std::string& title, const std::string& target) {
    Guard([&] { creator_.addRedirection(path, title, target, kFrontArticle); });
  }
  void AddMetadata(const std::string& name, const std::string& value) {
    Guard([&] { creator_.addMetadata(name, value); });
  }
  void AddIllustration(const std::string& png) {
    Guard([&] { creator_.addIllustration(kIllustrationSize, png); });
  }
  void SetMainPath(const std::string& path) { creator_.setMainPath(path); }

  // Writes the clusters and indexes out on a thread of its own while the
  // program goes on handling events.
  void Finish(ExportProgress& progress) {
    std::exception_ptr failure;
    bool done = false;
    std::mutex mutex;
    std::thread finisher([&] {
      try {
        creator_.finishZimCreation();
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(mutex);
      done = true;
    });
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (done) break;
      }
      progress.ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    finisher.join();
    if (failure) Guard([&] { std::rethrow_exception(failure); });
  }

 private:
  template <typename Action>
  void Guard(Action action) {
    try {
      action();
    } catch (const Error&) {
      throw;
    } catch (const std::exception& e) {
      Fail(e.what());
    } catch (const Xapian::Error& e) {
      Fail(e.get_description());
    }
  }

  [[noreturn]] void Fail(const std::string& cause) {
    const std::filesystem::path folder = shown_path_.parent_path();
    if (NearlyFull(folder))
      throw Error(std::string(zim_export_texts::kNoRoom) + Utf8ToCp1251Lossy(folder.string()));
    throw Error(std::string("Не удалось записать файл "_cp) + Utf8ToCp1251Lossy(shown_path_.string()) + ": " +
                Utf8ToCp1251Lossy(cause));
  }

  zim::writer::Creator creator_;
  std::filesystem::path shown_path_;
};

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
    if (address.starts_with(kProgramFolderPrefix)) {
      const std::string entry(address.substr(kProgramFolderPrefix.size()));
      if (entry == kStyleSheet || entry == kLogo) return entry;
      if (!entry.starts_with(kImagesFolder)) return std::nullopt;
      const std::string picture = entry.substr(kImagesFolder.size());
      std::error_code error;
      if (!pictures.Paths().contains(picture) || !std::filesystem::is_regular_file(app / entry, error))
        return std::nullopt;
      pictureEntries.insert(entry);
      return entry;
    }
    if (!address.ends_with(kPageSuffix)) return std::nullopt;
    std::string title;
    if (!Utf8ToCp1251(address.substr(0, address.size() - kPageSuffix.size()), title) ||
        !index.redirect.contains(title))
      return std::nullopt;
    return ArticlePath(address.substr(0, address.size() - kPageSuffix.size()));
  };
  const auto addPage = [&](const std::string& title) {
    const std::string utf8Title = Cp1251ToUtf8(title);
    const std::string path = ArticlePath(utf8Title);
    const std::string page = formatter.BuildPage(title);
    pictures.Collect(page);
    archive.AddPage(path, utf8Title, ArchivePage(page, utf8Title, path, resolve));
  };
  const auto addArticle = [&](const std::string& title) {
    if (index.redirect.at(title)) {
      if (const std::optional<std::string> target = RedirectTarget(data_, index, title)) {
        const std::string utf8Title = Cp1251ToUtf8(title);
        archive.AddRedirect(ArticlePath(utf8Title), utf8Title, ArticlePath(Cp1251ToUtf8(*target)));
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
  archive.SetMainPath(ArticlePath(Cp1251ToUtf8(kStartTitle)));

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
}

}  // namespace kalvoro
