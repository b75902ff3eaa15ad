/*
 * Paints a gradient whose offset comes from a phase counter. A timer advances the phase and
 * requests a repaint, and it runs only between the show and hide events, so a hidden strip causes
 * no ticks.
 */
#include "shell/sync/busy_strip.h"

#include <QLinearGradient>
#include <QPainter>

namespace kalvoro {

namespace {
constexpr int kHeight = 4;
constexpr int kFrameMs = 40;
constexpr int kSteps = 50;
}  // namespace

BusyStrip::BusyStrip(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  timer_.setInterval(kFrameMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    phase_ = (phase_ + 1) % kSteps;
    update();
  });
}

void BusyStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // At width 200 and phase 25 the shift is 200 * 25 / 50.0 = 100 pixels.
  const qreal shift = width() * phase_ / qreal(kSteps);
  QLinearGradient gradient(shift, 0, shift + width() / 2.0, 0);
  // Reflected, the half-width gradient repeats after one full width, so the wrap from phase 49 to
  // 0 shows no jump.
  gradient.setSpread(QGradient::ReflectSpread);
  gradient.setColorAt(0, Qt::blue);
  gradient.setColorAt(1, QColor(0, 255, 0));  // lime
  painter.fillRect(rect(), gradient);
}

void BusyStrip::showEvent(QShowEvent*) { timer_.start(); }

void BusyStrip::hideEvent(QHideEvent*) { timer_.stop(); }

}  // namespace kalvoro
