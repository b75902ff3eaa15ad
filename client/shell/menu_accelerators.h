// Underlined letters of menus. Every entry of a menu gets a letter of its own:
// Alt with the letter chooses a menu of the menu bar, the letter alone an
// entry of an open menu. The letters are Cyrillic, a word's first letter
// where one is free, so that every entry is reached on the Russian keyboard.
#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;

namespace kalvoro {

// The captions with "&" before the chosen letter of each. A caption that has
// a letter keeps it; "&&" (a shown "&") and what follows a tab (the keys
// shown beside the entry) are never chosen. An empty caption stays empty.
QStringList WithAccelerators(const QStringList& captions);

// Gives letters to the entries of the menu bar and of every menu under it
// (or of one menu and its submenus); entries that have a letter keep it, so a
// second call only adds letters to new entries.
void AddAccelerators(QMenuBar* bar);
void AddAccelerators(QMenu* menu);

// The caption as the menu shows it: without the "&" of its letter, "&&" read
// as "&", and without the keys after a tab.
QString ShownCaption(const QString& text);

}  // namespace kalvoro
