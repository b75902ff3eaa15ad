/*
 * Wraps the asynchronous calls of Qt WebEngine in waiting ones. The loadFinished handler counts
 * the ended loads and keeps the last result and address; Load waits for that count to grow, and
 * Facts waits for the script's callback.
 */
#include "shell/export/browser_probe.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace kalvoro {

namespace {

constexpr int kTimeoutMs = 30000;

const char* const kFactsScript = R"(
(function () {
  return {
    links: Array.from(document.querySelectorAll('a[href]')).map(a => a.href),
    images: Array.from(document.images).map(i => i.src),
    broken: Array.from(document.images).filter(i => !i.complete || i.naturalWidth === 0).map(i => i.src),
    color: getComputedStyle(document.body).color,
    title: document.title
  };
})()
)";

}  // namespace

BrowserProbe::BrowserProbe()
    : profile_(std::make_unique<QWebEngineProfile>()), page_(std::make_unique<QWebEnginePage>(profile_.get())) {
  page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  QObject::connect(page_.get(), &QWebEnginePage::loadFinished, [this](bool ok) {
    ++finished_;
    last_ok_ = ok;
    last_url_ = page_->url();
  });
}

// Qt WebEngine requires a page to be deleted before its profile, so the page goes while profile_
// still lives.
BrowserProbe::~BrowserProbe() { page_.reset(); }

bool BrowserProbe::Load(const QUrl& url, const QString& finalFileName) {
  // Only loads that end after this point count; a redirection can end several, and the wait goes
  // on until the wanted file name arrives.
  const int before = finished_;
  page_->load(url);
  const auto arrived = [&] {
    return finished_ > before && (finalFileName.isEmpty() || last_url_.fileName() == finalFileName);
  };
  return QTest::qWaitFor(arrived, kTimeoutMs) && last_ok_;
}

QUrl BrowserProbe::Url() const { return page_->url(); }

PageFacts BrowserProbe::Facts() {
  QVariantMap result;
  bool done = false;
  page_->runJavaScript(kFactsScript, [&](const QVariant& value) {
    result = value.toMap();
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, kTimeoutMs)) return {};
  return PageFacts{result["links"].toStringList(), result["images"].toStringList(),
                   result["broken"].toStringList(), result["color"].toString(), result["title"].toString()};
}

}  // namespace kalvoro
