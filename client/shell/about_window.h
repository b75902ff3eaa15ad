// AboutWindow: the splash window shown at start, and the About box.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace kalvoro {

class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTimerMs = 3000;

  // logo_path: the encyclopedia's logo picture; site_address: shown under it.
  AboutWindow(const QString& logo_path, const std::string& site_address);

  // Starts the splash timer and shows the window centred on the screen, painted at once.
  void ShowSplash();
  // "О программе...": stops the timer and shows the window until it is clicked
  // or Escape is pressed.
  void ShowAbout(QWidget* over);

  QTimer* SplashTimer() { return &timer_; }
  QLabel* SiteLabel() const { return site_label_; }
  QLabel* VersionLabel() const { return version_label_; }
  QLabel* IconsCredit() const { return icons_credit_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTimer timer_;
  QLabel* site_label_;
  QLabel* version_label_;
  QLabel* icons_credit_ = nullptr;
  std::string site_address_;
};

}  // namespace kalvoro
