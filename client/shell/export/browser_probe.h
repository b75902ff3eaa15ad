// A real browser engine (Qt WebEngine) that loads exported pages and reports
// what a reader would see: whether a page or file loaded, which links a page
// has, whether its images were drawn and its style sheet applied, and its
// title (which a script of the page could change). Scripts are enabled, as
// in any browser.
#pragma once

#include <QStringList>
#include <QUrl>
#include <memory>

class QWebEnginePage;
class QWebEngineProfile;

namespace kalvoro {

struct PageFacts {
  QStringList links;         // absolute addresses of every <a href>
  QStringList images;        // addresses of every <img>
  QStringList broken_images;  // those that did not load or decode
  QString body_color;         // the computed text colour of the body
  QString title;              // document.title
};

class BrowserProbe {
 public:
  BrowserProbe();
  ~BrowserProbe();

  // Loads the address and waits until loading ends; true when it loaded.
  // With `finalFileName`, waits on through redirections until a page of
  // that file name has loaded.
  bool Load(const QUrl& url, const QString& finalFileName = {});
  QUrl Url() const;
  // Facts of the page loaded last.
  PageFacts Facts();

 private:
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<QWebEnginePage> page_;
  int finished_ = 0;
  bool last_ok_ = false;
  // The page's address when the last load ended.
  QUrl last_url_;
};

}  // namespace kalvoro
