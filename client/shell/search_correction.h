// "Возможно, вы имели в виду: ..." under the search field: when the query
// finds nothing or very little, the query mended word by word, as a link that
// searches it.
#pragma once

#include <QLabel>
#include <functional>
#include <string>

namespace kalvoro {

class SearchPanel;

class SearchCorrection : public QLabel {
  Q_OBJECT
 public:
  // Fewer results than this call for a mended query.
  static constexpr int kFewResults = 3;
  // The query (UTF-8) mended (cp1251), empty when it needs no mending or
  // nothing can mend it yet.
  using Mend = std::function<std::string(const std::string& query)>;

  // Shows itself in the panel, under its count of results.
  SearchCorrection(SearchPanel* panel, Mend mend);

 private:
  void Offer();

  SearchPanel* panel_;
  Mend mend_;
};

}  // namespace kalvoro
