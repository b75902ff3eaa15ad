// The areas of a window that F6 and Shift+F6 go round, as on the desktops and
// in the browsers: each key puts the focus into the next (or the previous)
// area that is shown, whatever has the focus inside the area now.
#pragma once

#include <QList>
#include <functional>

class QWidget;

namespace kalvoro {

// Puts the focus into the widget, or, when it takes none itself, into the
// first control inside it in Tab order.
void FocusInto(QWidget* area);

class FocusAreas {
 public:
  // The widget of an area as it is now (one of two views may be the shown one).
  using Area = std::function<QWidget*()>;

  // Areas are gone round in the order they are added. Where one area lies
  // inside another, the focus in it belongs to the inner one.
  void Add(Area area);
  // Focuses the shown area after (step 1) or before (step -1) the one that
  // has the focus; from outside every area, the first (or the last).
  void Move(int step) const;
  // The index of the area that has the focus, -1 for none.
  int Current() const;

 private:
  QList<Area> areas_;
};

}  // namespace kalvoro
