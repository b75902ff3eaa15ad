/*
 * Tests the print commands, the preview window, the PDF output and the progress window by driving
 * real widgets and reading the PDF files back. The fixture loads HTML from a temporary folder into
 * a web view; a test then builds a preview from that view or runs a whole command, and finds
 * controls by object name. A command that opens modal windows blocks the test, so a WindowWatch
 * made before the call answers them from its timer. Printed pages are checked by count, text, or
 * the colour near their middle.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "shell/print/article_pdf.h"
#include "text/cp1251_literal.h"
#include "shell/print/page_box.h"
#include "shell/print/page_printer.h"
#include "shell/print/print_preview_window.h"
#include "shell/print/print_commands.h"
#include "shell/print/printer_choice.h"
#include "shell/print/print_progress_window.h"
#include "shell/qt_text.h"
#include "text/error.h"

namespace kalvoro {
namespace {

using namespace kalvoro::literals;

// Kept in cp1251, as the print functions take it; comparisons with Qt strings go through ToQ.
const std::string kTitle(std::string("Статья"_cp));

// Full-page blocks of these colours, one per printed page.
const std::vector<QColor> kPageColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

const QString kShortArticle = "<html><body><p>Short article.</p></body></html>";

// A hundred numbered paragraphs, enough text to run over several pages without any forced page
// break.
QString LongArticle() {
  QString html = "<html><body><h1>Long</h1>";
  for (int i = 0; i < 100; ++i)
    html += QString("<p>Paragraph %1: the quick brown fox jumps over the lazy dog, again and "
                    "again, until the line wraps at least once on the printed page.</p>")
                .arg(i);
  return html + "</body></html>";
}

// Each block ends in a forced page break, so five colours give five pages, and a page's colour
// tells which page of the article it was.
QString ColouredPages() {
  QString html = "<html><body style='margin:0'>";
  for (const QColor& colour : kPageColours)
    html += QString("<div style='height:200mm; background:%1; page-break-after:always'></div>")
                .arg(colour.name());
  return html + "</body></html>";
}

// Looks every few milliseconds at the visible windows while a command runs.
class WindowWatch {
 public:
  explicit WindowWatch(std::function<void(QWidget&)> on_window) : on_window_(on_window) {
    // The timer fires from whichever event loop is running, including the one inside a modal
    // dialog's exec, so the callback can answer a dialog while the test is blocked in the command.
    // A window that stays visible is passed in again at each tick, so callbacks must bear repeated
    // calls.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) on_window_(*window);
    });
    timer_.start(5);
  }

 private:
  std::function<void(QWidget&)> on_window_;
  QTimer timer_;
};

class PrintWidgetsTest : public ::testing::Test {
 protected:
  // Loads the page from a file, as the program loads its page files: scripts off.
  void Load(const QString& html) {
    view_.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    QFile file(dir_.filePath("page.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
    // Closing flushes the bytes to disk before the view reads the file.
    file.close();
    // The spy exists before the load starts, so the signal cannot slip by unseen.
    QSignalSpy loaded(&view_, &QWebEngineView::loadFinished);
    view_.load(QUrl::fromLocalFile(file.fileName()));
    ASSERT_TRUE(loaded.wait(30000));
    // The signal's argument tells whether the load succeeded; a page that failed to load also
    // emits it.
    ASSERT_TRUE(loaded.takeFirst().at(0).toBool());
  }

  std::unique_ptr<PrintPreviewWindow> Preview() {
    // Starts as true, so the check below passes only if the constructor itself sets it to false.
    bool cancelled = true;
    auto form = std::make_unique<PrintPreviewWindow>(nullptr, view_, kTitle, cancelled);
    EXPECT_FALSE(cancelled);
    return form;
  }

  std::unique_ptr<PrintPreviewWindow> ShownPreview(const QString& html) {
    Load(html);
    auto form = Preview();
    form->show();
    return form;
  }

  // A printer writing a PDF file in the temporary folder.
  std::unique_ptr<QPrinter> PdfPrinter(const QString& name) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir_.filePath(name));
    return printer;
  }

  // A file that does not load is reported, but the document is still returned, and callers then
  // check its page count.
  static std::unique_ptr<QPdfDocument> OpenPdf(const QString& path) {
    auto pdf = std::make_unique<QPdfDocument>();
    EXPECT_EQ(pdf->load(path), QPdfDocument::Error::None);
    return pdf;
  }

  // Which of kPageColours fills the middle of a printed page, -1 for none.
  static int PageColour(QPdfDocument& pdf, int page) {
    // A 60 by 85 thumbnail is enough, since only one pixel near the centre is read.
    const QColor middle = pdf.render(page, QSize(60, 85)).pixelColor(30, 40);
    for (size_t i = 0; i < kPageColours.size(); ++i) {
      const QColor& c = kPageColours[i];
      // The three channel differences are summed, and a total under 12 forgives small shifts in
      // rendering. Two colours of the palette differ by at least 255 in total (red and yellow, for
      // example), so no pixel can match more than one.
      if (std::abs(c.red() - middle.red()) + std::abs(c.green() - middle.green()) +
              std::abs(c.blue() - middle.blue()) < 12)
        return static_cast<int>(i);
    }
    return -1;
  }

  // What "Печать..." asked and told where no printer is installed, answered
  // with yes and `file`.
  struct NoPrinterDialogs {
    QString question, suggested, notice;
  };
  NoPrinterDialogs PrintIntoFile(const QString& file) {
    NoPrinterDialogs seen;
    // Up to three dialogs come in turn: the question, the file dialog and the closing notice. Each
    // tick handles whichever is visible, so their order need not be spelled out here.
    WindowWatch watch([&](QWidget& window) {
      if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        // Only the question has a Yes button; a message box without one is taken for the notice.
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
          seen.question = box->text();
          yes->click();
        } else {
          // Drops zero-width spaces and word joiners, which are invisible but would make a
          // comparison with the plain path fail.
          seen.notice = box->text().remove(QChar(0x200B)).remove(QChar(0x2060));
          box->button(QMessageBox::Ok)->click();
        }
      } else if (auto* files = qobject_cast<QFileDialog*>(&window)) {
        // Read before selectFile replaces the suggestion; value(0) gives an empty string if
        // nothing is selected.
        seen.suggested = files->selectedFiles().value(0);
        files->selectFile(file);
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(files, "accept");
      }
    });
    PrintArticle(nullptr, view_, kTitle);
    return seen;
  }

  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    // A child that is missing or of another type is reported under its name, and null goes back to
    // the caller.
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Declared before the view and so destroyed after it: the folder with the loaded page outlives
  // the view.
  QTemporaryDir dir_;
  QWebEngineView view_;
};

TEST_F(PrintWidgetsTest, PreviewOfALongPageHasThePagesItsPrintHas) {
  Load(LongArticle());
  const auto form = Preview();
  // Requires several pages, so that the equal page counts below say something about where the
  // pages break.
  EXPECT_GE(form->PageCount(), 3);

  const auto printer = PdfPrinter("long.pdf");
  // The range from 1 to kLastPrintablePage stands for the whole article; it stops at the last real
  // page.
  ASSERT_TRUE(
      PrintArticle(*view_.page(), *printer, kTitle, 1, kLastPrintablePage, nullptr));
  const auto printed = OpenPdf(printer->outputFileName());
  EXPECT_EQ(printed->pageCount(), form->PageCount());
  EXPECT_EQ(printed->metaData(QPdfDocument::MetaDataField::Title).toString(),
            ToQ(kTitle));
}

// The page's footer is a short table row with a background; placed where a
// page ends, its line must move to the next page whole, not be cut through its
// letters. No ink may touch the first or last row of any page's text area.
TEST_F(PrintWidgetsTest, PagesEndBetweenLinesOfText) {
  QString html = "<html><body style='margin:0'>";
  // A4 with 20 mm margins leaves 297 - 40 = 257 mm for text, so the three rows start 10, 7 and 4
  // mm above the page's end. The forced break after each table lets the next spacer start at the
  // top of a page.
  for (const int spacer : {247, 250, 253})
    html += QString("<div style='height:%1mm'></div>"
                    "<table width='98%' border=0 cellspacing=0 cellpadding=8><tr>"
                    "<td align=left valign=center bgcolor='#EEEEEE'><p><center><b style='font-size:18px'>"
                    "KALVORO - an encyclopedia: the footer's line</b></center></td></tr></table>"
                    "<div style='page-break-after:always'></div>")
                .arg(spacer);
  Load(html + "</body></html>");
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                       QPageLayout::Millimeter);
  const std::optional<QByteArray> pdf = LayOutArticle(*view_.page(), a4, ToQ(kTitle), nullptr);
  ASSERT_TRUE(pdf);
  // The document reads from this buffer, so the buffer is declared first and destroyed last.
  QBuffer bytes;
  bytes.setData(*pdf);
  bytes.open(QIODevice::ReadOnly);
  QPdfDocument printed;
  printed.load(&bytes);
  // The three forced breaks alone account for three pages; a row that moves on whole adds another.
  ASSERT_GE(printed.pageCount(), 3);
  for (int page = 0; page < printed.pageCount(); ++page) {
    const QSizeF points = printed.pagePointSize(page);
    // PDF sizes come in points of 1/72 inch, so two pixels per point give the resolution: a page
    // 842 points high becomes 1684 rows.
    const QSize pixels(qRound(points.width() * 2), qRound(points.height() * 2));  // 144 pixels per inch
    const QImage image = printed.render(page, pixels);
    // 20 mm is 20 / 25.4 inch, which at 144 pixels per inch is 113.4, rounded to 113.
    const int margin = qRound(20.0 / 25.4 * 144);
    const auto inked = [&](int y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Lightness under 140 catches the dark letters but not the row's #EEEEEE background, whose
        // lightness is 238. The alpha test leaves out unpainted pixels, whose transparent colour
        // could read as black.
        if (c.alpha() > 128 && c.lightness() < 140) return true;
      }
      return false;
    };
    // The first two and last two rows inside the margins; in an image 1684 rows high these are
    // 113, 114, 1569 and 1570.
    for (const int y : {margin, margin + 1, image.height() - margin - 2, image.height() - margin - 1})
      EXPECT_FALSE(inked(y)) << "page " << page + 1 << ", row " << y;
  }
}

// A single page is both first and last, so moves in either direction must be off.
TEST_F(PrintWidgetsTest, OnePagePreviewDisablesEveryPageButton) {
  const auto form = ShownPreview(kShortArticle);
  EXPECT_EQ(form->PageCount(), 1);
  for (const char* name : {"PrevPageBut", "NextPageBut", "FirstPageSpeed", "PrevPageSpeed",
                           "NextPageSpeed", "LastPageSpeed"})
    EXPECT_FALSE(Child<QToolButton>(*form, name)->isEnabled()) << name;
  EXPECT_EQ(Child<QLabel>(*form, "CurPageLabel")->text(), ToQ("Страница 1 из 1"_cp));
}

// Icons, not texts, on the buttons that have no caption; the hint names each.
TEST_F(PrintWidgetsTest, ButtonsWithoutACaptionShowIcons) {
  const auto form = ShownPreview(kShortArticle);
  const struct {
    const char* name;
    std::string_view hint;
  } rows[] = {{"FitPageBut", "Страница целиком"_cp},
              {"FitWidthBut", "По ширине страницы"_cp},
              {"GridBut", "Показать/убрать сетку"_cp},
              {"ZoomCursorBut", "Масштабировать"_cp},
              {"HandCursorBut", "Этой рукой можно подвигать большой документ"_cp}};
  for (const auto& row : rows) {
    const auto* button = Child<QToolButton>(*form, row.name);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << row.name;
    // An empty icon yields a null pixmap, so this proves there is something to draw at the
    // button's own icon size.
    EXPECT_FALSE(button->icon().pixmap(button->iconSize()).isNull()) << row.name;
    EXPECT_EQ(button->toolTip(), ToQ(row.hint)) << row.name;
    EXPECT_EQ(button->text(), ToQ(row.hint)) << row.name;  // what a screen reader says
  }
}

TEST_F(PrintWidgetsTest, PageButtonsMoveThroughThePages) {
  const auto form = ShownPreview(ColouredPages());
  ASSERT_EQ(form->PageCount(), 5);
  auto* label = Child<QLabel>(*form, "CurPageLabel");
  auto* next = Child<QToolButton>(*form, "NextPageBut");
  auto* previous = Child<QToolButton>(*form, "PrevPageBut");
  auto* first = Child<QToolButton>(*form, "FirstPageSpeed");
  EXPECT_EQ(label->text(), ToQ("Страница 1 из 5"_cp));
  EXPECT_FALSE(previous->isEnabled());

  // click() does nothing on a disabled button, so each move here also depends on the button having
  // been enabled by the move before.
  next->click();
  EXPECT_EQ(label->text(), ToQ("Страница 2 из 5"_cp));
  EXPECT_TRUE(previous->isEnabled());
  EXPECT_TRUE(first->isEnabled());

  Child<QToolButton>(*form, "LastPageSpeed")->click();
  EXPECT_EQ(label->text(), ToQ("Страница 5 из 5"_cp));
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(Child<QToolButton>(*form, "NextPageSpeed")->isEnabled());

  first->click();
  EXPECT_EQ(label->text(), ToQ("Страница 1 из 5"_cp));
  EXPECT_FALSE(first->isEnabled());
}

TEST_F(PrintWidgetsTest, TwoPagesShowTheNextPageUntilTheLast) {
  const auto form = ShownPreview(ColouredPages());
  auto* zoom = Child<QComboBox>(*form, "ZoomBox");
  auto* second = Child<QWidget>(*form, "PagePanel2");
  auto* second_box = Child<PageBox>(*form, "SecondPageBox");
  // Starts away from fit-page, so the checks after the click prove that the two-page button
  // changes the zoom itself.
  zoom->setCurrentIndex(kZoom50);
  Child<QToolButton>(*form, "TwoPageBut")->click();
  EXPECT_EQ(zoom->currentIndex(), kZoomFitPage);
  EXPECT_TRUE(Child<QToolButton>(*form, "FitPageBut")->isChecked());
  EXPECT_TRUE(second->isVisible());
  // PageBox counts pages from 0, so 1 is the second page, shown beside the first.
  EXPECT_EQ(second_box->Page(), 1);

  Child<QToolButton>(*form, "LastPageSpeed")->click();
  // Index 4 is the last of five pages. Nothing follows it, so the second box holds -1, its value
  // for no page.
  EXPECT_EQ(Child<PageBox>(*form, "FirstPageBox")->Page(), 4);
  EXPECT_EQ(second_box->Page(), -1);

  // Choosing a fixed zoom must leave two-page mode: the second panel goes and the one-page button
  // becomes checked.
  zoom->setCurrentIndex(kZoom200);
  EXPECT_TRUE(Child<QToolButton>(*form, "OnePageBut")->isChecked());
  EXPECT_FALSE(second->isVisible());
  EXPECT_FALSE(Child<QToolButton>(*form, "FitPageBut")->isChecked());
  EXPECT_EQ(Child<QLabel>(*form, "ZoomLabel")->text(), "200%");
}

TEST_F(PrintWidgetsTest, ZoomClicksOnThePageScaleByHalf) {
  const auto form = ShownPreview(ColouredPages());
  auto* zoom = Child<QComboBox>(*form, "ZoomBox");
  auto* first_box = Child<PageBox>(*form, "FirstPageBox");
  zoom->setCurrentIndex(kZoom100);
  const int width = first_box->width();

  QTest::mouseClick(first_box, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(zoom->currentIndex(), kZoomCustom);
  EXPECT_EQ(Child<QLabel>(*form, "ZoomLabel")->text(), "150%");
  // One pixel of tolerance covers the rounding of the scaled width.
  EXPECT_NEAR(first_box->width(), width * 1.5, 1);

  // Each right click divides by 1.5: 150% goes to 100% and then to 66.7%, which the label rounds
  // to 67%.
  QTest::mouseClick(first_box, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mouseClick(first_box, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(Child<QLabel>(*form, "ZoomLabel")->text(), "67%");

  // In hand mode a click moves nothing but the view.
  Child<QToolButton>(*form, "HandCursorBut")->click();
  QTest::mouseClick(first_box, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Child<QLabel>(*form, "ZoomLabel")->text(), "67%");
}

TEST_F(PrintWidgetsTest, ZoomClickKeepsTheClickedPointInTheMiddle) {
  const auto form = ShownPreview(ColouredPages());
  auto* first_box = Child<PageBox>(*form, "FirstPageBox");
  auto* viewport = Child<QScrollArea>(*form, "ScrollBox")->viewport();
  Child<QComboBox>(*form, "ZoomBox")->setCurrentIndex(kZoom200);
  // The point is kept as a fraction of the page because the click changes the box's size. It lies
  // well inside the page, since near an edge the scroll range could end before the point reached
  // the middle.
  const QPointF fraction(0.4, 0.3);
  const QPoint clicked(qRound(first_box->width() * fraction.x()), qRound(first_box->height() * fraction.y()));

  QTest::mouseClick(first_box, Qt::LeftButton, {}, clicked);
  const QPoint same_point(qRound(first_box->width() * fraction.x()),
                          qRound(first_box->height() * fraction.y()));
  // Where the same spot of the page now lies in the visible area; the scroll position is already
  // part of this mapping.
  const QPoint shown = first_box->mapTo(viewport, same_point);
  EXPECT_NEAR(shown.x(), viewport->width() / 2, 2);
  EXPECT_NEAR(shown.y(), viewport->height() / 2, 2);
}

TEST_F(PrintWidgetsTest, LargestZoomStillShowsThePage) {
  const auto form = ShownPreview(ColouredPages());
  auto* first_box = Child<PageBox>(*form, "FirstPageBox");
  auto* viewport = Child<QScrollArea>(*form, "ScrollBox")->viewport();
  auto* zoom_label = Child<QLabel>(*form, "ZoomLabel");
  QString last;
  // Clicks until the label stops changing, which means the zoom limit is reached. The first
  // comparison is with an empty string, so at least one click is made.
  while (zoom_label->text() != last) {
    last = zoom_label->text();
    // Inside the red block of the first page, below the top margin.
    QTest::mouseClick(first_box, Qt::LeftButton, {}, QPoint(first_box->width() / 2, first_box->height() / 3));
  }
  // Grew until 20 was passed, with the locale's thousands grouping.
  EXPECT_GE(QString(last).remove(QRegularExpression("[^0-9]")).toInt(), 2000);
  const QImage shown = viewport->grab().toImage();
  // A zoom click brings its point to the middle of the view, so the middle pixel must show the red
  // that was clicked.
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), kPageColours[0]);
}

TEST_F(PrintWidgetsTest, HandDragScrollsAgainstTheMouse) {
  const auto form = ShownPreview(ColouredPages());
  auto* first_box = Child<PageBox>(*form, "FirstPageBox");
  auto* scroll = Child<QScrollArea>(*form, "ScrollBox");
  Child<QComboBox>(*form, "ZoomBox")->setCurrentIndex(kZoom200);
  Child<QToolButton>(*form, "HandCursorBut")->click();
  // Both bars start away from zero, so a drag in the wrong direction would show as a smaller value
  // and not be hidden by the end of the range.
  scroll->horizontalScrollBar()->setValue(100);
  scroll->verticalScrollBar()->setValue(100);

  const auto send = [first_box](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    // Positions are given on the screen and mapped anew for each event, because scrolling shifts
    // the box under the mouse and a local position kept from the start would no longer fit.
    const QPoint local = first_box->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, {});
    QApplication::sendEvent(first_box, &event);
  };
  const QPoint start = first_box->mapToGlobal(QPoint(300, 300));
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPoint(-30, -50), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, start + QPoint(-30, -50), Qt::NoButton);
  // The mouse went 30 left and 50 up, so the view moves the opposite way: 100 + 30 and 100 + 50.
  EXPECT_EQ(scroll->horizontalScrollBar()->value(), 130);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 150);

  send(QEvent::MouseMove, start, Qt::NoButton);  // released: no more scrolling
  EXPECT_EQ(scroll->horizontalScrollBar()->value(), 130);
}

TEST_F(PrintWidgetsTest, HintOfTheControlUnderTheMouseGoesToTheStatusBar) {
  const auto form = ShownPreview(kShortArticle);
  auto* print = Child<QToolButton>(*form, "PrintBut");
  // Sent straight to the button, so the result does not depend on where the real pointer is.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(print, &enter);
  EXPECT_EQ(Child<QLabel>(*form, "HintLabel")->text(), ToQ("Отправить документ на печать"_cp));
}

TEST_F(PrintWidgetsTest, PrintingARangeGivesExactlyThosePages) {
  Load(ColouredPages());
  const auto form = Preview();
  ASSERT_EQ(form->PageCount(), 5);

  struct Case {
    int first, last;
    std::vector<int> pages;
  };
  // The expected values are indexes into kPageColours, one less than the page numbers: pages 2 to
  // 4 give 1, 2, 3. The second case runs past the end and must stop at page 5; the third is a
  // single page.
  for (const Case& c : {Case{2, 4, {1, 2, 3}}, Case{4, kLastPrintablePage, {3, 4}},
                        Case{3, 3, {2}}}) {
    // The first page is part of the file name and differs in each case, so no case reads another's
    // output.
    const auto printer = PdfPrinter(QString("range%1.pdf").arg(c.first));
    ASSERT_TRUE(form->PrintRange(*printer, c.first, c.last));
    const auto printed = OpenPdf(printer->outputFileName());
    ASSERT_EQ(printed->pageCount(), static_cast<int>(c.pages.size())) << c.first;
    for (size_t i = 0; i < c.pages.size(); ++i)
      EXPECT_EQ(PageColour(*printed, static_cast<int>(i)), c.pages[i])
          << "range from " << c.first << ", sheet " << i;
  }
}

// Needs no article, so it runs without the fixture and its web view.
TEST(PrnStatusFormTest, ReportsStepsUntilCancelled) {
  PrintProgressWindow status(nullptr);
  status.show();
  auto* label = status.findChild<QLabel*>("StatusLabel");
  EXPECT_EQ(status.windowTitle(), ToQ("Подготовка"_cp));
  EXPECT_EQ(status.findChild<QPushButton*>("CancelButton")->text(), ToQ("Отмена"_cp));
  EXPECT_TRUE(status.Step(0));
  EXPECT_EQ(label->text(), ToQ("Форматирование"_cp));
  EXPECT_TRUE(status.Step(12));
  EXPECT_EQ(label->text(), ToQ("Страница 12"_cp));

  status.findChild<QPushButton*>("CancelButton")->click();
  EXPECT_FALSE(status.Step(13));
  EXPECT_TRUE(status.Cancelled());
  // A cancelled Step returns before it touches the label, so the text of page 12 stays.
  EXPECT_EQ(label->text(), ToQ("Страница 12"_cp));
}

TEST_F(PrintWidgetsTest, CancelledPreparationShowsNoPreview) {
  Load(LongArticle());
  QString caption, status;
  bool preview_shown = false;
  WindowWatch watch([&](QWidget& window) {
    // Closed at once, so that a preview which does appear fails the test instead of holding up the
    // command.
    if (window.objectName() == "PrintPreviewWindow") {
      preview_shown = true;
      window.close();
    }
    // The caption is filled in last, just before the click, so once it is set later ticks leave
    // the window alone.
    if (window.objectName() != "PrintProgressWindow" || !caption.isEmpty()) return;
    status = window.findChild<QLabel*>("StatusLabel")->text();
    // Step handles events before it sets its text, so a tick inside the first Step finds the label
    // empty.
    if (status.isEmpty()) return;  // shown, but no step reported yet
    caption = window.windowTitle();
    window.findChild<QPushButton*>("CancelButton")->click();
  });
  ShowPrintPreview(nullptr, view_, kTitle);
  EXPECT_EQ(caption, ToQ("Подготовка"_cp));
  EXPECT_EQ(status, ToQ("Форматирование"_cp));
  EXPECT_FALSE(preview_shown);
}

// No printer is installed where the tests run: "Печать..." says so and writes
// the article into the PDF file the user chooses.
TEST_F(PrintWidgetsTest, WithoutAPrinterPrintingWritesAPdfFile) {
  // With a printer installed ChoosePrinter opens a print dialog, which PrintIntoFile does not
  // answer, so the test stops here instead of waiting on it.
  ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty()) << "a printer is installed here";
  Load(ColouredPages());
  const QString file = dir_.filePath("article.pdf");
  const NoPrinterDialogs seen = PrintIntoFile(file);
  EXPECT_EQ(seen.question, ToQ(NoPrinterQuestion()));
  // Only the end is compared, since the folder in front is the user's home.
  EXPECT_TRUE(seen.suggested.endsWith(ToQ(kTitle) + ".pdf")) << seen.suggested.toStdString();
  const auto printed = OpenPdf(file);
  ASSERT_EQ(printed->pageCount(), static_cast<int>(kPageColours.size()));
  // Index 4 is both the last page and the last colour, so this shows the file ends with the
  // article's own last page.
  EXPECT_EQ(PageColour(*printed, 4), 4);
  EXPECT_EQ(printed->metaData(QPdfDocument::MetaDataField::Title).toString(), ToQ(kTitle));
}

// The file holds the article's text, set in fonts, not pictures of its pages;
// the reader is told where it went.
TEST_F(PrintWidgetsTest, SavedPdfHoldsTheArticlesWordsAndSaysWhereItWent) {
  ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty()) << "a printer is installed here";
  // Load writes the page as UTF-8, so the page declares that charset for its Cyrillic words to be
  // read correctly.
  Load(ToQ("<html><head><meta charset='utf-8'></head><body><h1>Храм</h1>"
           "<p>Священное здание, предназначенное для богослужения; Temple.</p></body></html>"_cp));
  const QString file = dir_.filePath("храм.pdf");
  const NoPrinterDialogs seen = PrintIntoFile(file);
  EXPECT_EQ(seen.notice, ToQ("Файл сохранён: "_cp) + file);
  const auto printed = OpenPdf(file);
  ASSERT_EQ(printed->pageCount(), 1);
  // Pages stored as pictures would give no text here, so finding the words proves that real text
  // was written.
  const QString text = printed->getAllText(0).text();
  for (const char* word : {"Храм", "Священное", "богослужения", "Temple"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << " in: " << text.toStdString();
  QFile bytes(file);
  ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
  // In a PDF an embedded font program hangs on a key that begins with /FontFile, whichever font
  // format it has.
  EXPECT_TRUE(bytes.readAll().contains("/FontFile")) << "no embedded font";
}

// A file that cannot be written is a failure that names it, in Russian, and
// leaves nothing behind.
TEST_F(PrintWidgetsTest, PdfFileThatCannotBeWrittenIsAFailure) {
  Load(kShortArticle);
  // The subfolder is never created, so opening the output file has to fail.
  const auto printer = PdfPrinter("no such folder/article.pdf");
  try {
    PrintArticle(*view_.page(), *printer, kTitle, 1, kLastPrintablePage, nullptr);
    // Reached only when nothing was thrown; without it a print that wrongly succeeded would pass.
    ADD_FAILURE() << "no failure";
  } catch (const Error& error) {
    EXPECT_EQ(ToQ(error.what()), ToQ("Не удалось записать файл "_cp) + printer->outputFileName() +
                                     ToQ(": файл или каталог не найден"_cp));
  }
  EXPECT_FALSE(QDir(dir_.filePath("no such folder")).exists());
}

TEST_F(PrintWidgetsTest, WithoutAPrinterAnswerNoPrintsNothing) {
  Load(kShortArticle);
  // A no ends ChoosePrinter before it asks for a file, so only message boxes need an answer.
  WindowWatch watch([&](QWidget& window) {
    if (auto* box = qobject_cast<QMessageBox*>(&window)) box->button(QMessageBox::No)->click();
  });
  PrintArticle(nullptr, view_, kTitle);
  EXPECT_TRUE(QDir(dir_.path()).entryList({"*.pdf"}).isEmpty());
}

// Shown maximized, and usable where nothing maximizes it: most of the screen,
// the whole page at a zoom that can be read.
TEST_F(PrintWidgetsTest, PreviewShowsMaximizedAndEscapeClosesIt) {
  Load(LongArticle());
  bool shown_maximized = false;
  QSize size;
  int zoom_percent = 0;
  WindowWatch watch([&](QWidget& window) {
    if (window.objectName() != "PrintPreviewWindow") return;
    // State, size and zoom are copied out while the window is visible and checked after the
    // command has returned.
    shown_maximized = window.isMaximized() && window.windowTitle() == "Preview Form";
    size = window.size();
    zoom_percent = window.findChild<QLabel*>("ZoomLabel")->text().remove(QRegularExpression("[^0-9]")).toInt();
    // Escape is what ends the command, so if it did not close the preview the test would not get
    // past ShowPrintPreview.
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  ShowPrintPreview(nullptr, view_, kTitle);
  EXPECT_TRUE(shown_maximized);
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  EXPECT_GE(size.width(), screen.width() * 0.8) << size.width();
  EXPECT_GE(size.height(), screen.height() * 0.8) << size.height();
  EXPECT_GE(zoom_percent, 40);
}

// Maximizing is the window manager's business: without one the window keeps
// the size it asked for before, which must already be usable.
TEST_F(PrintWidgetsTest, PreviewAsksForMostOfTheScreenBeforeItIsMaximized) {
  Load(LongArticle());
  const auto form = Preview();
  // Drops the maximized state before showing, which leaves the size the form chose for itself.
  form->setWindowState(Qt::WindowNoState);
  form->show();
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  EXPECT_GE(form->width(), screen.width() * 0.8);
  EXPECT_GE(form->height(), screen.height() * 0.8);
  EXPECT_EQ(Child<QComboBox>(*form, "ZoomBox")->currentIndex(), kZoomFitPage);
  const int zoom = Child<QLabel>(*form, "ZoomLabel")->text().remove(QRegularExpression("[^0-9]")).toInt();
  EXPECT_GE(zoom, 40);
}

}  // namespace
}  // namespace kalvoro
