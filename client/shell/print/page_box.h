// A paint box of the preview: one page image scaled to the panel, with the
// optional inch grid.
#pragma once

#include <QImage>
#include <QWidget>

namespace kalvoro {

class PageImages;

class PageBox : public QWidget {
  Q_OBJECT

 public:
  PageBox(PageImages& pages, QWidget* parent);

  // Page to show, -1 for none (the panel stays white).
  void SetPage(int page);
  int Page() const { return page_; }
  void SetGrid(bool grid);

 signals:
  void MousePressed(QMouseEvent* event);
  void MouseMoved(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void DrawGrid(QPainter& painter) const;

  PageImages& pages_;
  int page_ = -1;
  bool grid_ = false;
  // The last rendering, reused while neither page nor size changes (scrolling).
  QImage image_;
  int image_page_ = -1;
};

}  // namespace kalvoro
