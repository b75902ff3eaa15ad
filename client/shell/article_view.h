// The article view: shows page files of the page cache. It runs no script,
// reaches no remote address and follows no link by itself: every link click
// is handed to the program as a route (link_route.h), except jumps within the
// shown page.
#pragma once

#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "shell/link_route.h"

class QWebEngineProfile;

namespace kalvoro {

class ArticlePage : public QWebEnginePage {
  Q_OBJECT
 public:
  ArticlePage(QWebEngineProfile* profile, QString cacheFolder, QObject* parent);

  // The address of a link as the page wrote it: a bare anchor for a jump
  // within the shown page, relative to the cache folder for files in it, else
  // the local path or the whole address.
  QString TargetOf(const QUrl& url) const;

 signals:
  void LinkClicked(const QString& target);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  // A link that asks for a new window ("target=_BLANK") is routed like any other.
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  QString cache_folder_;
};

class ArticleView : public QWebEngineView {
  Q_OBJECT
 public:
  // cacheFolder: the page cache, as a local path ending with "/".
  ArticleView(const QString& cacheFolder, QWidget* parent);

  ArticlePage* Page() const { return page_; }

  // ShowPageFile: shows the file at its top, positioned at the anchor when
  // one is given ("#" + name), else scrolled down by `offset` CSS pixels.
  void ShowPageFile(const QString& path, const QString& anchor, int offset = 0);
  // Reloads the shown page, keeping its scroll position.
  void ReloadPage();
  // How far the shown page is scrolled down, in CSS pixels; while the offset
  // asked of ShowPageFile is not yet applied, that offset.
  int ScrollOffset() const;

  // Runs a script of the program in its own world, apart from the page's
  // world, which runs no script. The result goes to `reply` while `receiver`
  // lives.
  void RunProgramScript(const QString& script);
  void RunProgramScript(const QString& script, QObject* receiver, std::function<void(const QVariant&)> reply);

 signals:
  // OpenLink for everything but jumps within the page.
  void LinkClicked(const QString& target);
  // ShowLinkTarget: the link under the mouse, empty when it leaves.
  void LinkHovered(const QString& target);
  // Ctrl+mouse wheel over the page: a zoom step up (> 0) or down (< 0).
  void ZoomWheel(int direction);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ArticlePage* page_;
  void ApplyPendingOffset(bool loaded);

  // Where the page being loaded is scrolled to once it is shown. It stands
  // for the page's place until the engine reports the page scrolled after the
  // scroll was made: a reader who leaves earlier keeps the place.
  std::optional<int> pending_offset_;
  bool pending_scrolled_ = false;
  // Counts the pages asked for: a late answer about an earlier page is dropped.
  int page_serial_ = 0;
  // The part of a Ctrl+wheel turn not yet taken as a zoom step.
  int wheel_turn_ = 0;
};

}  // namespace kalvoro
