/*
 * Chooses the underlined letters of menu entries and writes them into the menus. The texts of one
 * menu go together through WithAccelerators, which first gathers the letters already marked and
 * then gives free ones to the remaining captions in three rounds. The changed texts are set back
 * on the actions, and each submenu is handled the same way with a fresh set of letters, so a
 * letter must be unique only within its own menu.
 */
#include "shell/menu_accelerators.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <functional>
#include <optional>

namespace kalvoro {

namespace {

// The part of an entry's text that its letter may come from.
QString Caption(const QString& text) { return text.section('\t', 0, 0); }

// Where the caption's "&" marks its letter, if it has one.
std::optional<qsizetype> MarkedLetter(const QString& caption) {
  // The loop stops one short of the end, so a lone "&" at the end marks nothing.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return i + 1;
    ++i;  // "&&" is a shown "&"
  }
  return std::nullopt;
}

bool IsCyrillic(QChar c) { return c.script() == QChar::Script_Cyrillic && c.isLetter(); }

// Letters a caption may underline, in the order of the three rounds of choice:
// a word's first Cyrillic letter, any Cyrillic letter, any letter or digit.
using LetterRule = std::function<bool(const QString&, qsizetype)>;
const LetterRule kRounds[] = {
    [](const QString& s, qsizetype i) { return IsCyrillic(s[i]) && (i == 0 || !s[i - 1].isLetterOrNumber()); },
    [](const QString& s, qsizetype i) { return IsCyrillic(s[i]); },
    [](const QString& s, qsizetype i) { return s[i].isLetterOrNumber(); },
};

// Positions of the caption's characters outside its "&&" pairs.
QList<qsizetype> Choosable(const QString& caption) {
  // Meant for captions without a marked letter, where "&" can only begin a pair or end the text.
  // "A && B" gives positions 0, 1, 4 and 5; the rules then reject the spaces.
  QList<qsizetype> positions;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      ++i;
      continue;
    }
    positions << i;
  }
  return positions;
}

QList<QAction*> Entries(const QList<QAction*>& actions) {
  QList<QAction*> entries;
  for (QAction* action : actions)
    if (!action->isSeparator() && !action->text().isEmpty()) entries << action;
  return entries;
}

void AddToActions(const QList<QAction*>& actions) {
  // Separators and entries without text are left out first, so that entries, texts and marked
  // share one index.
  const QList<QAction*> entries = Entries(actions);
  QStringList texts;
  for (QAction* entry : entries) texts << entry->text();
  const QStringList marked = WithAccelerators(texts);
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (marked[i] != texts[i]) entries[i]->setText(marked[i]);
    if (QMenu* submenu = entries[i]->menu()) AddAccelerators(submenu);
  }
}

}  // namespace

QStringList WithAccelerators(const QStringList& captions) {
  QStringList result = captions;
  QSet<QChar> used;
  QList<qsizetype> waiting;
  for (qsizetype i = 0; i < captions.size(); ++i) {
    // All existing marks are gathered before any letter is chosen, so a marked entry keeps its
    // letter even when an unmarked one stands above it.
    if (const auto letter = MarkedLetter(Caption(captions[i])))
      used.insert(captions[i][*letter].toLower());
    else if (!Caption(captions[i]).isEmpty())
      waiting << i;
  }
  // A round passes over all waiting captions before the next, weaker rule starts. After "Увеличить
  // шрифт" has taken "у", "Уменьшить шрифт" still gets "ш" in the first round. What no round can
  // serve stays unmarked.
  for (const LetterRule& rule : kRounds) {
    QList<qsizetype> still;
    for (qsizetype entry : waiting) {
      const QString caption = Caption(captions[entry]);
      std::optional<qsizetype> chosen;
      for (qsizetype at : Choosable(caption))
        if (rule(caption, at) && !used.contains(caption[at].toLower())) {
          chosen = at;
          break;
        }
      if (!chosen) {
        still << entry;
        continue;
      }
      used.insert(caption[*chosen].toLower());
      // The caption is the beginning of the full text, so its position holds there too, and the
      // keys after the tab are kept.
      result[entry] = QString(captions[entry]).insert(*chosen, '&');
    }
    waiting = still;
  }
  return result;
}

void AddAccelerators(QMenuBar* bar) { AddToActions(bar->actions()); }

void AddAccelerators(QMenu* menu) { AddToActions(menu->actions()); }

QString ShownCaption(const QString& text) {
  const QString caption = Caption(text);
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Skipping one "&" drops a mark and turns "&&" into "&"; an "&" at the very end has nothing
    // after it and is shown.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace kalvoro
