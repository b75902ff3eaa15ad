#include "article_pdf.h"

#include <QEventLoop>
#include <QPointer>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <memory>
#include <string>

#include "cp1251_literal.h"
#include "error.h"
#include "prn_status_form.h"

namespace kalvoro {

using namespace kalvoro::literals;

namespace {
constexpr double kMarginMillimetres = 20;
}

QPageLayout ArticlePageLayout(const QPrinter& printer) {
  const QPageLayout paper = printer.pageLayout();
  const QMarginsF margins(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                          kMarginMillimetres);
  return QPageLayout(paper.pageSize(), paper.orientation(), margins, QPageLayout::Millimeter);
}

std::optional<QByteArray> LayOutArticle(QWebEnginePage& page, const QPageLayout& layout,
                                        TPrnStatusForm* status) {
  if (status && !status->Step(0)) return std::nullopt;
  page.settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);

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
      layout);
  if (!result->arrived) loop.exec();

  if (result->pdf.isEmpty())
    throw Error(std::string("Не удалось разместить страницу на листах для печати"_cp));
  return result->pdf;
}

}  // namespace kalvoro
