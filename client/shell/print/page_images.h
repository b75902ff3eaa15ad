// The article laid out on paper: one scalable page image per printed page,
// with the paper in printer coordinates.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <QSize>

#include "shell/print/preview_layout.h"

namespace kalvoro {

class PageImages {
 public:
  // `pdf` holds the laid-out pages (each covering the whole paper); `printer_ppi`
  // gives the printer pixels per inch. Throws Error when the pages cannot be read.
  PageImages(const QByteArray& pdf, QSize printer_ppi);
  PageImages(const PageImages&) = delete;
  PageImages& operator=(const PageImages&) = delete;

  int Count() const { return document_.pageCount(); }
  // Paper of the first page: every page shares the layout's paper.
  const PaperMetrics& Paper() const { return paper_; }
  // The page drawn so that the whole paper fills an image of the given size.
  QImage Render(int page, QSize size);

 private:
  QByteArray pdf_;
  QBuffer device_;
  QPdfDocument document_;
  PaperMetrics paper_;
};

}  // namespace kalvoro
