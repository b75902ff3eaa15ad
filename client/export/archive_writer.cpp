#include "export/archive_writer.h"

#include <xapian.h>
#include <zim/error.h>
#include <zim/writer/item.h>

#include <cctype>
#include <chrono>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "export/disk_room.h"
#include "export/zim_export.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/system_error_text.h"

namespace kalvoro {

using namespace literals;

namespace {

// libzim compresses clusters (zstd) and runs the full-text indexer on worker
// threads while this thread renders the pages: two workers keep both cores of
// the build machine busy without making the renderer wait for a core.
constexpr unsigned kWorkerThreads = 2;

using zim::writer::Hints;

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// libzim's closing step waits for its worker threads through atomics of its
// own. ThreadSanitizer cannot see into a library built without it and reads
// that wait as races on libzim's memory, so under it the thread that runs the
// step leaves the step out of the checks (the rest of the program stays in).
class LibzimOutOfThreadChecks {
 public:
#if defined(__SANITIZE_THREAD__)
  LibzimOutOfThreadChecks() { __tsan_ignore_thread_begin(); }
  ~LibzimOutOfThreadChecks() { __tsan_ignore_thread_end(); }
#else
  LibzimOutOfThreadChecks() {}
#endif
  LibzimOutOfThreadChecks(const LibzimOutOfThreadChecks&) = delete;
  LibzimOutOfThreadChecks& operator=(const LibzimOutOfThreadChecks&) = delete;
};

const Hints kFrontArticle{{zim::writer::FRONT_ARTICLE, 1}};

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

}  // namespace

ArchiveWriter::ArchiveWriter(const std::filesystem::path& working, std::filesystem::path shownPath)
    : shown_path_(std::move(shownPath)) {
  Guard([&] {
    creator_.configIndexing(true, "rus").configNbWorkers(kWorkerThreads).configCompression(zim::Compression::Zstd);
    creator_.startZimCreation(working.string());
  });
}

bool ArchiveWriter::AddPage(const std::string& path, const std::string& title, const std::string& html) {
  return GuardEntry(
      [&] { creator_.addItem(zim::writer::StringItem::create(path, "text/html", title, kFrontArticle, html)); });
}

bool ArchiveWriter::AddRedirect(const std::string& path, const std::string& title, const std::string& target) {
  return GuardEntry([&] { creator_.addRedirection(path, title, target, kFrontArticle); });
}

void ArchiveWriter::AddFile(const std::string& path, const std::string& bytes) {
  Guard([&] { creator_.addItem(zim::writer::StringItem::create(path, MimeType(path), "", Hints{}, bytes)); });
}

void ArchiveWriter::AddMetadata(const std::string& name, const std::string& value) {
  Guard([&] { creator_.addMetadata(name, value); });
}

void ArchiveWriter::AddIllustration(const std::string& png) {
  Guard([&] { creator_.addIllustration(kIllustrationSize, png); });
}

void ArchiveWriter::SetMainPath(const std::string& path) { creator_.setMainPath(path); }

void ArchiveWriter::Finish(ExportProgress& progress) {
  std::exception_ptr failure;
  bool done = false;
  std::mutex mutex;
  std::thread finisher([&] {
    try {
      const LibzimOutOfThreadChecks unchecked;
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

template <typename Action>
void ArchiveWriter::Guard(Action action) {
  try {
    action();
  } catch (const Error&) {
    throw;
  } catch (const std::system_error& e) {
    Fail(SystemErrorText(e.code()));
  } catch (const Xapian::Error&) {
    Fail(std::string("не удалось построить поисковый указатель"_cp));
  } catch (const std::exception&) {
    Fail(std::string("библиотека формата ZIM не смогла записать архив"_cp));
  }
}

// libzim checks an entry's path when it is added, before anything of it is
// kept, so a refused entry leaves the archive as it was.
template <typename Action>
bool ArchiveWriter::GuardEntry(Action action) {
  bool added = true;
  Guard([&] {
    try {
      action();
    } catch (const zim::InvalidEntry&) {
      added = false;
    }
  });
  return added;
}

void ArchiveWriter::Fail(const std::string& reason) {
  const std::filesystem::path folder = shown_path_.parent_path();
  if (NearlyFull(folder)) throw Error(std::string(zim_export_texts::kNoRoom) + Utf8ToCp1251Lossy(folder.string()));
  throw Error(std::string("Не удалось записать файл "_cp) + Utf8ToCp1251Lossy(shown_path_.string()) + ": " + reason);
}

}  // namespace kalvoro
