#include "article_view.h"

#include <QContextMenuEvent>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace kalvoro {

namespace {

// Pages may load files only: a request for any other scheme is refused.
class FileOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (info.requestUrl().scheme() != QLatin1String("file")) info.block(true);
  }
};

QWebEngineProfile* ArticleProfile() {
  static QWebEngineProfile* profile = [] {
    auto* p = new QWebEngineProfile();  // off the record: nothing kept on disk
    p->setHttpCacheType(QWebEngineProfile::NoCache);
    p->setUrlRequestInterceptor(new FileOnlyInterceptor(p));
    QWebEngineSettings* s = p->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setFontFamily(QWebEngineSettings::StandardFont, "Times New Roman");
    s->setFontFamily(QWebEngineSettings::SerifFont, "Times New Roman");
    s->setFontFamily(QWebEngineSettings::FixedFont, "Courier New");
    s->setDefaultTextEncoding("windows-1251");
    return p;
  }();
  return profile;
}

// The page asked for by a "target=_BLANK" link: it hands the address over
// and is gone before it loads anything.
class NewWindowCatcher : public QWebEnginePage {
 public:
  NewWindowCatcher(ArticlePage* owner) : QWebEnginePage(owner->profile(), owner), owner_(owner) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    emit owner_->LinkClicked(owner_->TargetOf(url));
    deleteLater();
    return false;
  }

 private:
  ArticlePage* owner_;
};

}  // namespace

ArticlePage::ArticlePage(QWebEngineProfile* profile, QString cacheFolder, QObject* parent)
    : QWebEnginePage(profile, parent), cacheFolder_(std::move(cacheFolder)) {}

QString ArticlePage::TargetOf(const QUrl& url) const {
  if (!url.isLocalFile()) return url.toString();
  // Footnote marks and their way back are written as bare anchors ("#a1");
  // an article link keeps its file name even into the shown article ("#s").
  const QString fragment = url.fragment(QUrl::FullyDecoded);
  if (!fragment.isEmpty() && !fragment.startsWith('s') && url.matches(this->url(), QUrl::RemoveFragment))
    return "#" + fragment;
  QString target = url.toLocalFile();
  if (target.startsWith(cacheFolder_)) target = target.mid(cacheFolder_.size());
  if (url.hasFragment()) target += "#" + url.fragment(QUrl::FullyDecoded);
  return target;
}

bool ArticlePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (type != NavigationTypeLinkClicked) return isMainFrame && url.isLocalFile();
  const QString target = TargetOf(url);
  if (RouteLink(target.toStdString()).kind == LinkRoute::kInPage) return url.isLocalFile();
  emit LinkClicked(target);
  return false;
}

QWebEnginePage* ArticlePage::createWindow(WebWindowType) { return new NewWindowCatcher(this); }

ArticleView::ArticleView(const QString& cacheFolder, QWidget* parent)
    : QWebEngineView(parent), page_(new ArticlePage(ArticleProfile(), cacheFolder, this)) {
  setPage(page_);
  page_->setBackgroundColor(palette().color(QPalette::Base));
  connect(page_, &ArticlePage::LinkClicked, this, &ArticleView::HotSpotClick);
  connect(page_, &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { emit HotSpotCovered(url.isEmpty() ? QString() : page_->TargetOf(QUrl(url))); });
}

void ArticleView::ShowPageFile(const QString& path, const QString& anchor) {
  QUrl url = QUrl::fromLocalFile(path);
  if (anchor.startsWith('#')) url.setFragment(anchor.mid(1));
  load(url);
}

void ArticleView::ReloadPage() { page_->triggerAction(QWebEnginePage::Reload); }

}  // namespace kalvoro
