/*
 * Lays the article out, fits the asked page range to the real page count, and writes the PDF to
 * disk with its title. The count is known only after a full layout, so a partial range is laid out
 * a second time with just its pages. The title is added last, to the bytes that are about to be
 * written.
 */
#include "shell/print/pdf_file.h"

#include <QBuffer>
#include <QPageRanges>
#include <QPdfDocument>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "shell/print/article_pdf.h"
#include "shell/print/pdf_title.h"
#include "shell/qt_text.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/system_error_text.h"

namespace kalvoro {

using namespace kalvoro::literals;

namespace {

int PageCount(const QByteArray& pdf) {
  QBuffer bytes;
  bytes.setData(pdf);
  bytes.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&bytes);
  return document.pageCount();
}

std::string CannotWrite(const std::filesystem::path& path) {
  return std::string("Не удалось записать файл "_cp) + Utf8ToCp1251Lossy(path.string());
}

// Written beside its place and then moved there: a file cut short by a full
// disk never takes the name of the one it replaces.
void WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only here; the check below
    // covers the open, the write and the close.
    if (out) out.close();
    if (!out) {
      // Read before remove(), which may change errno.
      const int code = errno;
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      throw Error(CannotWrite(path) + ": " + SystemErrorText(code));
    }
  }
  std::error_code error;
  std::filesystem::rename(part, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    throw Error(CannotWrite(path) + ": " + SystemErrorText(error));
  }
}

}  // namespace

bool SaveArticlePdf(QWebEnginePage& page, const QPageLayout& layout, const QString& title, int first, int last,
                    const QString& file, PrintProgressWindow* status) {
  const std::filesystem::path path(file.toStdString());
  std::optional<QByteArray> pdf = LayOutArticle(page, layout, title, status);
  if (!pdf) return false;
  const int count = PageCount(*pdf);
  first = std::max(first, 1);
  last = std::min(last, count);
  if (first > last)
    throw Error(CannotWrite(path) + std::string(": страниц в статье "_cp) + std::to_string(count) +
                std::string(", страницы "_cp) + std::to_string(first) + std::string(" в ней нет"_cp));
  // For 2..9999 of a five-page article the range becomes 2..5 and needs a second layout; 1..9999
  // becomes 1..5 and keeps the PDF already made.
  if (first > 1 || last < count) {
    QPageRanges pages;
    pages.addRange(first, last);
    // Without a status window LayOutArticle cannot report a cancel, so `pdf` holds a value below.
    pdf = LayOutArticle(page, layout, title, nullptr, pages);
  }
  WriteWhole(path, WithPdfTitle(pdf->toStdString(), title.toStdU16String()));
  return true;
}

}  // namespace kalvoro
