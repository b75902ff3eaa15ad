/*
 * Listens to the search panel and, after each shown answer with few results, asks mend_ for a
 * better query and offers it as a link. Following the link puts that text into the field, which
 * starts a search as typing does.
 */
#include "shell/search_correction.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "shell/qt_text.h"
#include "shell/search_panel.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

using namespace literals;

SearchCorrection::SearchCorrection(SearchPanel* panel, Mend mend)
    : QLabel(panel), panel_(panel), mend_(std::move(mend)) {
  setObjectName("searchCorrection");
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  setWordWrap(true);
  hide();
  if (auto* layout = qobject_cast<QVBoxLayout*>(panel->layout()))
    layout->insertWidget(layout->indexOf(panel->CountLabel()) + 1, this);
  connect(panel, &SearchPanel::ResultsShown, this, &SearchCorrection::Offer);
  // The text comes from the property, not from the link, whose "#" is a mere placeholder; the
  // label itself holds the escaped form.
  connect(this, &QLabel::linkActivated, this, [this] { panel_->Field()->setText(property("mended").toString()); });
}

void SearchCorrection::Offer() {
  const QString query = panel_->Field()->text();
  // A blank field also has no results, but there is nothing to mend in it.
  const std::string mended =
      panel_->Results()->count() < kFewResults && !query.trimmed().isEmpty() ? mend_(query.toStdString()) : std::string();
  setVisible(!mended.empty());
  if (mended.empty()) return;
  setProperty("mended", ToQ(mended));
  setText(ToQ("Возможно, вы имели в виду: "_cp) + "<a href=\"#\">" + ToQ(mended).toHtmlEscaped() + "</a>");
}

}  // namespace kalvoro
