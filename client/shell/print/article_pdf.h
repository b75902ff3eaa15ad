// Laying the article view's page out on printer paper.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <optional>

class QPrinter;
class QWebEnginePage;

namespace kalvoro {

class PrintProgressWindow;

// The printer's paper and orientation with margins of 2 cm on each side.
QPageLayout ArticlePageLayout(const QPrinter& printer);

// Lays the whole page out at scale 1 with backgrounds, as a PDF of full paper
// pages with the text and its fonts, titled `title`, and waits for it while
// the event loop runs; `pages` (from 1, all when empty) picks pages of that
// layout. `status`
// (may be null) reports step 0; the result is empty when the user cancelled
// before it. A cancel during the layout takes effect at the next step: the
// article view must not be left printing, as it may be closed or asked again
// right after. Throws Error when the article view gives no pages.
std::optional<QByteArray> LayOutArticle(QWebEnginePage& page, const QPageLayout& layout, const QString& title,
                                        PrintProgressWindow* status, const QPageRanges& pages = {});

}  // namespace kalvoro
