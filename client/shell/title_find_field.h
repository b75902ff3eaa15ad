// The "Найти статью" field above the word list: as the reader types, up to
// ten titles they most likely mean show under it (see suggest::Suggest); Up
// and Down choose one, Enter opens it, Esc gives the keyboard back. The
// titles are read into memory in the background; until they are in, the
// field offers the word list's titles that begin with the text.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "search/word_stems.h"
#include "suggest/suggestions.h"

class QLineEdit;
class QListWidget;
class QTimer;

namespace kalvoro {

namespace suggest {
class TitleFinder;
}

class TitleFindField : public QWidget {
  Q_OBJECT
 public:
  // Titles (cp1251) that begin with a text, at most `limit`: what is ready
  // before the finder is.
  using Beginnings = std::function<std::vector<std::string>(const std::string& cp1251_text, size_t limit)>;

  TitleFindField(const std::string& database_file, Beginnings beginnings, QWidget* parent);
  ~TitleFindField() override;

  QLineEdit* Field() const { return field_; }
  QListWidget* List() const { return list_; }
  // Gives the field the keyboard with its text selected.
  void FocusField();
  // Whether the titles are in memory (the finder's suggestions are offered).
  bool Ready() const;
  // The query (UTF-8) mended by the titles' words (cp1251; see
  // suggest::CorrectedQuery); empty while the titles are not in.
  std::string Mended(const std::string& query) const;
  // Waits until they are (for tests).
  void WaitUntilReady();

 signals:
  void OpenRequested(const std::string& title);
  // Esc: the reader leaves the field.
  void Left();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSuggestions();
  void Choose(int step);
  void OpenChosen();

  QLineEdit* field_;
  QListWidget* list_;
  QTimer* readiness_;
  bool fallback_shown_ = false;  // the list holds what was ready before the titles
  Beginnings beginnings_;
  std::unique_ptr<suggest::TitleFinder> finder_;
  search::WordStems stems_;
};

}  // namespace kalvoro
