#include "shell/print/article_pdf.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <memory>
#include <string>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "shell/print/print_progress_window.h"

namespace kalvoro {

using namespace kalvoro::literals;

namespace {

constexpr double kMarginMillimetres = 20;

// The pages are tables (head, article, footer). The browser moves a line of
// text that would cross a page's end onto the next page, but not inside every
// table cell: a short row such as the footer would be cut through its letters.
// Rows and pictures that fit on a page are therefore kept whole; the article's
// own row is longer than a page and breaks between its lines as before.
const char* const kPrintStyle =
    "(function(){if(document.getElementById('kalvoro-print'))return;"
    "var s=document.createElement('style');s.id='kalvoro-print';s.media='print';"
    "s.textContent='tr, img { break-inside: avoid; }';"
    "(document.head||document.documentElement).appendChild(s);})()";

// Sets the document's title and gives back the one it had.
const char* const kSwapTitle = "(function(t){var o=document.title;document.title=t;return o;})(%1[0])";

// Runs the script in the program's own script world (pages run none of theirs)
// and waits for its result while the event loop runs.
QVariant RunProgramScript(QWebEnginePage& page, const QString& script) {
  struct Result {
    bool arrived = false;
    QVariant value;
  };
  auto result = std::make_shared<Result>();
  QEventLoop loop;
  QPointer<QEventLoop> waiting(&loop);
  page.runJavaScript(script, QWebEngineScript::ApplicationWorld, [result, waiting](const QVariant& value) {
    result->arrived = true;
    result->value = value;
    if (waiting) waiting->quit();
  });
  if (!result->arrived) loop.exec();
  return result->value;
}

// The PDF takes the document's title as its own.
QString SwapTitle(QWebEnginePage& page, const QString& title) {
  const QByteArray literal = QJsonDocument(QJsonArray{title}).toJson(QJsonDocument::Compact);
  return RunProgramScript(page, QString(kSwapTitle).arg(QString::fromUtf8(literal))).toString();
}

}  // namespace

QPageLayout ArticlePageLayout(const QPrinter& printer) {
  const QPageLayout paper = printer.pageLayout();
  const QMarginsF margins(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                          kMarginMillimetres);
  return QPageLayout(paper.pageSize(), paper.orientation(), margins, QPageLayout::Millimeter);
}

std::optional<QByteArray> LayOutArticle(QWebEnginePage& page, const QPageLayout& layout, const QString& title,
                                        PrintProgressWindow* status, const QPageRanges& pages) {
  if (status && !status->Step(0)) return std::nullopt;
  page.settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
  RunProgramScript(page, kPrintStyle);
  const QString page_title = SwapTitle(page, title);

  struct Result {
    bool arrived = false;
    QByteArray pdf;
  };
  auto result = std::make_shared<Result>();
  QEventLoop loop;
  QPointer<QEventLoop> waiting(&loop);
  page.printToPdf(
      [result, waiting](const QByteArray& pdf) {
        result->arrived = true;
        result->pdf = pdf;
        if (waiting) waiting->quit();
      },
      layout, pages);
  if (!result->arrived) loop.exec();
  SwapTitle(page, page_title);

  if (result->pdf.isEmpty())
    throw Error(std::string("Не удалось разместить страницу на листах для печати"_cp));
  return result->pdf;
}

}  // namespace kalvoro
