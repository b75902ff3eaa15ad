#include "shell/command_icons.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>

namespace kalvoro {

namespace {

// The themes' icons are grey themselves: greying alone, as the widget style
// does, leaves them looking as they do when enabled.
constexpr int kDisabledOpacityPercent = 35;

// Grey, and only a third as opaque.
QPixmap DisabledLook(const QPixmap& picture) {
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(line[x]);
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * kDisabledOpacityPercent / 100);
    }
  }
  QPixmap look = QPixmap::fromImage(image);
  look.setDevicePixelRatio(picture.devicePixelRatio());
  return look;
}

// Draws the icon it wraps, in its disabled look wherever the disabled mode is asked for.
class DisabledLookEngine : public QIconEngine {
 public:
  explicit DisabledLookEngine(QIcon icon) : icon_(std::move(icon)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (mode == QIcon::Disabled) return DisabledLook(icon_.pixmap(size, QIcon::Normal, state));
    return icon_.pixmap(size, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
    return icon_.actualSize(size, QIcon::Normal, state);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State state) override {
    return icon_.availableSizes(QIcon::Normal, state);
  }
  QString iconName() override { return icon_.name(); }
  QIconEngine* clone() const override { return new DisabledLookEngine(icon_); }

 private:
  QIcon icon_;
};

}  // namespace

QIcon CommandIcon(const char* name) {
  QIcon builtIn;
  for (const int size : {24, 48}) {
    const QString file = QString(":/icons/%1x%1/%2.png").arg(size).arg(name);
    if (QFile::exists(file)) builtIn.addFile(file, QSize(size, size));
  }
  return QIcon(new DisabledLookEngine(QIcon::fromTheme(name, builtIn)));
}

}  // namespace kalvoro
