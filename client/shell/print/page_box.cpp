#include "shell/print/page_box.h"

#include <QPaintEvent>
#include <cmath>
#include <QPainter>

#include "shell/print/page_images.h"

namespace kalvoro {

namespace {

// Pixels of the largest page rendering (64 MB): A4 at 400% on a 96 pixels
// per inch screen still gets one pixel per pixel; larger zooms enlarge it.
constexpr qint64 kLargestImagePixels = 16'000'000;

QSize ImageSize(QSize panel) {
  const qint64 pixels = qint64(panel.width()) * panel.height();
  if (pixels <= kLargestImagePixels) return panel;
  return panel * std::sqrt(double(kLargestImagePixels) / double(pixels));
}

}  // namespace

PageBox::PageBox(PageImages& pages, QWidget* parent) : QWidget(parent), pages_(pages) {}

void PageBox::SetPage(int page) {
  if (page == page_) return;
  page_ = page;
  update();
}

void PageBox::SetGrid(bool grid) {
  if (grid == grid_) return;
  grid_ = grid;
  update();
}

void PageBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  if (page_ >= 0 && page_ < pages_.Count() && !size().isEmpty()) {
    const QSize wanted = ImageSize(size());
    if (image_page_ != page_ || image_.size() != wanted) {
      image_ = pages_.Render(page_, wanted);
      image_page_ = page_;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
  }
  if (grid_) DrawGrid(painter);
}

// Silver lines every inch of paper, counted from its left and top edges.
void PageBox::DrawGrid(QPainter& painter) const {
  const PaperMetrics& paper = pages_.Paper();
  const double scale_x = width() / paper.width;
  const double scale_y = height() / paper.height;
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  for (double x = 0; x < paper.width; x += paper.ppi_x)
    painter.drawLine(QPointF(x * scale_x, 0), QPointF(x * scale_x, height()));
  for (double y = 0; y < paper.height; y += paper.ppi_y)
    painter.drawLine(QPointF(0, y * scale_y), QPointF(width(), y * scale_y));
}

void PageBox::mousePressEvent(QMouseEvent* event) { emit MousePressed(event); }
void PageBox::mouseMoveEvent(QMouseEvent* event) { emit MouseMoved(event); }
void PageBox::mouseReleaseEvent(QMouseEvent* event) { emit MouseReleased(event); }

}  // namespace kalvoro
