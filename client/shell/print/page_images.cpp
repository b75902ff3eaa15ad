/*
 * Parses a PDF held in memory and renders its pages on request; construction throws unless there
 * is at least one page to show.
 */
#include "shell/print/page_images.h"

#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {

using namespace kalvoro::literals;

namespace {
constexpr double kPointsPerInch = 72.0;
}

// document_ reads through device_ from pdf_, so the members must stay declared in that order.
PageImages::PageImages(const QByteArray& pdf, QSize printer_ppi) : pdf_(pdf), device_(&pdf_) {
  device_.open(QIODevice::ReadOnly);
  document_.load(&device_);
  if (document_.status() != QPdfDocument::Status::Ready || document_.pageCount() < 1)
    throw Error(std::string("Не удалось разобрать страницы, подготовленные для печати"_cp));
  const QSizeF points = document_.pagePointSize(0);
  paper_.ppi_x = printer_ppi.width();
  paper_.ppi_y = printer_ppi.height();
  // 595 points at 600 ppi give 595 / 72 * 600, about 4958 pixels.
  paper_.width = points.width() / kPointsPerInch * paper_.ppi_x;
  paper_.height = points.height() / kPointsPerInch * paper_.ppi_y;
}

QImage PageImages::Render(int page, QSize size) { return document_.render(page, size); }

}  // namespace kalvoro
