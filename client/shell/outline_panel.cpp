/*
 * Keeps a tree of the page's headings in step with the page, in both directions. When a load
 * starts the tree is emptied; when it finishes, a script reads the headings and ShowHeadings
 * builds the entries. A click scrolls the page by script, and a scroll of the page, once it rests,
 * asks by script which entry to mark. Script results arrive later in callbacks. An entry's place
 * in entries_ is also its heading's place in the page's list, which ties the two sides together.
 */
#include "shell/outline_panel.h"

#include <QHeaderView>

#include "shell/article_view.h"

namespace kalvoro {

namespace {

// The item data that holds the entry's index in entries_.
constexpr int kHeadingIndex = Qt::UserRole;
constexpr int kScrollRestMs = 60;

// Every heading of the page, in page order.
const QString kHeadings = QStringLiteral("document.querySelectorAll('h1,h2,h3,h4,h5,h6')");

// [[level, text], ...]
QString ReadHeadingsScript() {
  // The level is the digit of the tag name: "H3" gives 3. Line breaks and runs of blanks in a
  // heading become one space, so it fits on one tree line.
  return QString(
             "Array.prototype.map.call(%1, function (h) {"
             "  return [Number(h.tagName.substring(1)), h.textContent.replace(/\\s+/g, ' ').trim()]; })")
      .arg(kHeadings);
}

// Gives where the page went.
QString ScrollToScript(int index) {
  // An index with no heading scrolls nothing and still gives the current position.
  return QString("(function () { var h = %1[%2]; if (h) h.scrollIntoView(); return window.scrollY; })()")
      .arg(kHeadings)
      .arg(index);
}

// [section, scroll position]. The section in view: the last heading at or
// above the top of the window; once the page is scrolled to its end, the last
// heading in the window; the first heading while none has reached the top.
QString SectionInViewScript() {
  // With heading tops at -500, 2 and 300 in a window 600 high, the limit 4 gives index 1; at the
  // page's end the limit is 600 and gives index 2. The test for scrollY > 0 keeps a page that has
  // not been scrolled from counting as at its end. A page without headings gives -1, which Mark
  // ignores.
  return QString(
             "(function () {"
             "  var headings = %1, root = document.documentElement;"
             "  var atEnd = window.scrollY > 0 && window.innerHeight + window.scrollY >= root.scrollHeight - 1;"
             "  var limit = atEnd ? window.innerHeight : 4, found = headings.length ? 0 : -1;"
             "  for (var i = 0; i < headings.length; ++i)"
             "    if (headings[i].getBoundingClientRect().top <= limit) found = i;"
             "  return [found, window.scrollY]; })()")
      .arg(kHeadings);
}

}  // namespace

OutlinePanel::OutlinePanel(ArticleView* view, QWidget* parent) : QTreeWidget(parent), view_(view) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(false);
  setIndentation(16);
  setExpandsOnDoubleClick(false);
  // With expandAll in ShowHeadings this keeps every branch open: the reader cannot fold the tree.
  setItemsExpandable(false);
  header()->setStretchLastSection(true);
  scrolled_.setSingleShot(true);
  scrolled_.setInterval(kScrollRestMs);
  connect(&scrolled_, &QTimer::timeout, this, &OutlinePanel::MarkSectionInView);
  // clear() deletes the items, so the pointers in entries_ must go with them. The chosen heading
  // belonged to the old page.
  connect(view_, &QWebEngineView::loadStarted, this, [this] {
    clear();
    entries_.clear();
    chosen_.reset();
  });
  connect(view_, &QWebEngineView::loadFinished, this, &OutlinePanel::ReadHeadings);
  // start() on a running timer begins its wait again, so the lookup comes 60 ms after the last
  // change.
  connect(view_->page(), &QWebEnginePage::scrollPositionChanged, this, [this] { scrolled_.start(); });
  connect(this, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ScrollToHeading(item->data(0, kHeadingIndex).toInt()); });
  connect(this, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { ScrollToHeading(item->data(0, kHeadingIndex).toInt()); });
}

void OutlinePanel::ReadHeadings() {
  view_->RunProgramScript(ReadHeadingsScript(), this, [this](const QVariant& headings) { ShowHeadings(headings); });
}

void OutlinePanel::ShowHeadings(const QVariant& headings) {
  clear();
  entries_.clear();
  // A heading goes under the nearest heading of a higher level before it.
  QList<std::pair<int, QTreeWidgetItem*>> parents;
  // `parents` is the chain of open headings, outermost first. For levels 1, 2, 3, 2 the last one
  // removes the 3 and the first 2, and lands under the 1.
  for (const QVariant& heading : headings.toList()) {
    const QVariantList fields = heading.toList();
    if (fields.size() != 2) continue;
    const int level = fields[0].toInt();
    while (!parents.isEmpty() && parents.last().first >= level) parents.removeLast();
    auto* item = parents.isEmpty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents.last().second);
    item->setText(0, fields[1].toString());
    item->setToolTip(0, fields[1].toString());
    // Taken before the append, so the size is this item's own index.
    item->setData(0, kHeadingIndex, static_cast<int>(entries_.size()));
    entries_.append(item);
    parents.append({level, item});
  }
  expandAll();
  // A fresh page need not scroll, so the first entry is marked without waiting for a scroll
  // signal.
  MarkSectionInView();
}

// The choice is recorded only when the script answers, with the position the page really reached.
// The lookup that follows the scroll then finds the same position and keeps the choice.
void OutlinePanel::ScrollToHeading(int index) {
  view_->RunProgramScript(ScrollToScript(index), this, [this, index](const QVariant& scrolled) {
    chosen_ = ChosenHeading{index, scrolled.toDouble()};
    Mark(index);
  });
}

void OutlinePanel::MarkSectionInView() {
  view_->RunProgramScript(SectionInViewScript(), this, [this](const QVariant& result) {
    const QVariantList fields = result.toList();
    // A script that gave no result leaves the mark where it is.
    if (fields.size() != 2) return;
    // Exact comparison works because both numbers are window.scrollY, which stays the same while
    // the page rests.
    if (chosen_ && chosen_->scroll_y != fields[1].toDouble()) chosen_.reset();
    Mark(chosen_ ? chosen_->index : fields[0].toInt());
    emit SectionMarked();
  });
}

// The index may be -1, or may come from a script answered after the list was emptied; both are
// ignored.
void OutlinePanel::Mark(int index) {
  if (index < 0 || index >= entries_.size()) return;
  setCurrentItem(entries_[index]);
  scrollToItem(entries_[index]);
}

}  // namespace kalvoro
