// "Содержание статьи": the headings of the shown article with their levels.
// A click scrolls the article view to its heading, and while the reader
// scrolls, the entry of the section in view is the current one. The headings
// are read from the rendered page by the program's own scripts (the page's
// own world runs none), so the page files stay exactly as they were made.
#pragma once

#include <QList>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

namespace kalvoro {

class ArticleView;

class OutlinePanel : public QTreeWidget {
  Q_OBJECT
 public:
  OutlinePanel(ArticleView* view, QWidget* parent);

  // The entries in page order.
  const QList<QTreeWidgetItem*>& Entries() const { return entries_; }
  // Scrolls the view so that the heading of the entry at `index` is on top
  // (as far as the page goes) and marks that entry.
  void ScrollToHeading(int index);

 signals:
  // The entry of the section in view was looked up after a scroll.
  void SectionMarked();

 private:
  // The heading the reader went to, and where that put the page: it stays
  // marked until the page moves on, though a heading near the page's end may
  // stand below the top with the next one in the window too.
  struct ChosenHeading {
    int index;
    double scroll_y;
  };

  void ReadHeadings();
  void ShowHeadings(const QVariant& headings);
  void MarkSectionInView();
  void Mark(int index);

  ArticleView* view_;
  QList<QTreeWidgetItem*> entries_;
  std::optional<ChosenHeading> chosen_;
  // Scroll positions change many times a second; the section is looked up
  // once they rest for a moment.
  QTimer scrolled_;
};

}  // namespace kalvoro
