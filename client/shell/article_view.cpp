#include "shell/article_view.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWheelEvent>

#include "text/cp1251.h"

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

// How the browser escaped the bytes of an address: paths and fragments as
// UTF-8, queries in the page's own code page.
enum class AddressBytes { kUtf8, kCp1251 };

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes one round of escapes; a "%" without two hexadecimal digits after it
// is text. An escaped "/" stays as it is: the browser never escapes a "/" it
// read, so "%2F" is text of the page (the title "AC%2FDC"), while a "/" is
// one the page wrote.
QByteArray Unescaped(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    const int byte = high * 16 + low;
    if (text[i] != '%' || low < 0 || byte == '/') {
      out += text[i];
      continue;
    }
    out += static_cast<char>(byte);
    i += 2;
  }
  return out;
}

// QUrl reads an address holding a "%" without two hexadecimal digits after
// it (the title "ДОЛЯ (В %)") as unescaped text, and so escapes each of its
// escapes once more.
bool EscapedTwice(const QUrl& url) {
  static const QRegularExpression stray("%(?![0-9A-Fa-f]{2})");
  return stray.match(QString::fromLatin1(Unescaped(url.toEncoded()))).hasMatch();
}

QString DecodedAddressPart(const QString& encoded, bool escapedTwice, AddressBytes bytes) {
  QByteArray text = Unescaped(encoded.toLatin1());
  if (escapedTwice) text = Unescaped(text);
  if (bytes == AddressBytes::kUtf8) return QString::fromUtf8(text);
  return QString::fromStdString(Cp1251ToUtf8(text.toStdString()));
}

}  // namespace

ArticlePage::ArticlePage(QWebEngineProfile* profile, QString cacheFolder, QObject* parent)
    : QWebEnginePage(profile, parent), cache_folder_(std::move(cacheFolder)) {}

QString ArticlePage::TargetOf(const QUrl& url) const {
  if (!url.isLocalFile()) return url.toString();
  // Footnote marks and their way back are written as bare anchors ("#a1");
  // an article link keeps its file name even into the shown article ("#s").
  const QString fragment = url.fragment(QUrl::FullyDecoded);
  if (!fragment.isEmpty() && !fragment.startsWith('s') && url.matches(this->url(), QUrl::RemoveFragment))
    return "#" + fragment;
  const bool twice = EscapedTwice(url);
  QString target = DecodedAddressPart(url.path(QUrl::FullyEncoded), twice, AddressBytes::kUtf8);
  if (target.startsWith(cache_folder_)) target = target.mid(cache_folder_.size());
  // The browser took a "?" or "#" of the written address for the start of a
  // query or fragment; put back together they give the address as written
  // ("ЧТО НОВОГО В 2.6?.html", "INPUT# STATEMENT.html").
  if (url.hasQuery()) target += "?" + DecodedAddressPart(url.query(QUrl::FullyEncoded), twice, AddressBytes::kCp1251);
  if (url.hasFragment())
    target += "#" + DecodedAddressPart(url.fragment(QUrl::FullyEncoded), twice, AddressBytes::kUtf8);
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
  connect(page_, &ArticlePage::LinkClicked, this, &ArticleView::LinkClicked);
  connect(page_, &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { emit LinkHovered(url.isEmpty() ? QString() : page_->TargetOf(QUrl(url))); });
  connect(this, &QWebEngineView::loadFinished, this, &ArticleView::ApplyPendingOffset);
  connect(page_, &QWebEnginePage::scrollPositionChanged, this, [this] {
    if (pending_scrolled_) pending_offset_.reset();
  });
}

void ArticleView::ShowPageFile(const QString& path, const QString& anchor, int offset) {
  QUrl url = QUrl::fromLocalFile(path);
  if (anchor.startsWith('#')) url.setFragment(anchor.mid(1));
  ++page_serial_;
  pending_offset_.reset();
  pending_scrolled_ = false;
  if (!url.hasFragment() && offset > 0) pending_offset_ = offset;
  load(url);
}

void ArticleView::ApplyPendingOffset(bool loaded) {
  // A load that failed or was replaced by the next one scrolls nothing.
  if (!loaded || !pending_offset_ || pending_scrolled_) return;
  RunProgramScript(QString("window.scrollTo(0, %1); window.scrollY").arg(*pending_offset_), this,
                   [this, serial = page_serial_](const QVariant& scrolled) {
                     if (serial != page_serial_) return;
                     // Where the page could go: a shorter page stops above the offset.
                     pending_offset_ = qRound(scrolled.toDouble());
                     pending_scrolled_ = true;
                   });
}

void ArticleView::ReloadPage() { page_->triggerAction(QWebEnginePage::Reload); }

int ArticleView::ScrollOffset() const {
  return pending_offset_ ? *pending_offset_ : qRound(page_->scrollPosition().y());
}

void ArticleView::RunProgramScript(const QString& script) {
  page_->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void ArticleView::RunProgramScript(const QString& script, QObject* receiver,
                                   std::function<void(const QVariant&)> reply) {
  page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                       [alive = QPointer<QObject>(receiver), reply = std::move(reply)](const QVariant& result) {
                         if (alive) reply(result);
                       });
}

// The page is drawn by a child widget that the engine makes (and may make
// again); the wheel reaches that child, so every child is watched.
bool ArticleView::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded)
    if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
      child->installEventFilter(this);
  return QWebEngineView::event(event);
}

bool ArticleView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      // A notch of a mouse wheel is 120; a touchpad sends it in small parts.
      wheel_turn_ += wheel->angleDelta().y();
      for (; wheel_turn_ >= QWheelEvent::DefaultDeltasPerStep; wheel_turn_ -= QWheelEvent::DefaultDeltasPerStep)
        emit ZoomWheel(+1);
      for (; wheel_turn_ <= -QWheelEvent::DefaultDeltasPerStep; wheel_turn_ += QWheelEvent::DefaultDeltasPerStep)
        emit ZoomWheel(-1);
      return true;  // the engine's own zoom would not be kept
    }
  }
  return QWebEngineView::eventFilter(watched, event);
}

}  // namespace kalvoro
