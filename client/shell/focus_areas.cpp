/*
 * Moves the keyboard focus between registered areas of a window. Move starts from the area Current
 * finds, skips those that are missing, hidden or disabled, and hands the next to FocusInto. Areas
 * are functions called anew each time, so their widgets may change.
 */
#include "shell/focus_areas.h"

#include <QApplication>
#include <QWidget>

namespace kalvoro {

namespace {

int Depth(const QWidget* widget) {
  int depth = 0;
  for (; widget; widget = widget->parentWidget()) ++depth;
  return depth;
}

bool Reachable(const QWidget* widget) { return widget && widget->isVisible() && widget->isEnabled(); }

}  // namespace

void FocusInto(QWidget* area) {
  QWidget* target = area;
  // An area without a focus proxy or Tab focus of its own passes the focus to its first reachable
  // descendant in the chain.
  if (!area->focusProxy() && !(area->focusPolicy() & Qt::TabFocus))
    for (QWidget* next = area->nextInFocusChain(); next != area; next = next->nextInFocusChain())
      if (area->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && Reachable(next)) {
        target = next;
        break;
      }
  target->setFocus(Qt::ShortcutFocusReason);
}

void FocusAreas::Add(Area area) { areas_ << std::move(area); }

int FocusAreas::Current() const {
  const QWidget* focus = QApplication::focusWidget();
  int current = -1;
  int depth = 0;
  for (int i = 0; i < areas_.size(); ++i) {
    const QWidget* area = areas_[i]();
    if (!area || !focus || (area != focus && !area->isAncestorOf(focus))) continue;
    // Areas may nest; the innermost one holding the focus wins.
    if (Depth(area) > depth) {
      current = i;
      depth = Depth(area);
    }
  }
  return current;
}

void FocusAreas::Move(int step) const {
  const int count = areas_.size();
  int at = Current();
  // With three areas and none current, step 1 starts at 2 and tries 0 first; step -1 starts at 0
  // and tries 2.
  if (at < 0) at = step > 0 ? count - 1 : 0;
  for (int tried = 0; tried < count; ++tried) {
    at = (at + step + count) % count;
    if (QWidget* area = areas_[at](); Reachable(area)) {
      FocusInto(area);
      return;
    }
  }
}

}  // namespace kalvoro
