#include "page_box.h"

#include <QPainter>

#include "page_images.h"

namespace kalvoro {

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

void PageBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (page_ >= 0 && page_ < pages_.count() && !size().isEmpty()) {
    if (image_page_ != page_ || image_.size() != size()) {
      image_ = pages_.Render(page_, size());
      image_page_ = page_;
    }
    painter.drawImage(0, 0, image_);
  }
  if (grid_) DrawGrid(painter);
}

// Silver lines every inch of paper, counted from its left and top edges.
void PageBox::DrawGrid(QPainter& painter) const {
  const PaperMetrics& paper = pages_.paper();
  const double scale_x = width() / paper.width;
  const double scale_y = height() / paper.height;
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  for (double x = 0; x < paper.width; x += paper.ppi_x)
    painter.drawLine(QPointF(x * scale_x, 0), QPointF(x * scale_x, height()));
  for (double y = 0; y < paper.height; y += paper.ppi_y)
    painter.drawLine(QPointF(0, y * scale_y), QPointF(width(), y * scale_y));
}

void PageBox::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void PageBox::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }
void PageBox::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event); }

}  // namespace kalvoro
