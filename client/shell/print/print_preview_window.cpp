/*
 * Builds the preview in two stages: the article is laid out as a PDF and turned into page images,
 * and then the controls are created around them. From there the state lives in three places: the
 * zoom box and toggle buttons hold what the user asked for, layout_ turns that into rectangles,
 * and nav_ knows the current page. Zoom, page mode and size changes go through RunLayout, which
 * arranges and then refreshes the pages; paging calls ShowPage alone. Printing does not use the
 * images but sends the live web page to the printer again.
 */
#include "shell/print/print_preview_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "shell/print/article_pdf.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "shell/command_icons.h"
#include "shell/messages.h"
#include "shell/print/page_box.h"
#include "shell/print/page_images.h"
#include "shell/print/page_printer.h"
#include "shell/print/printer_choice.h"
#include "shell/print/print_progress_window.h"
#include "shell/qt_text.h"

namespace kalvoro {

using namespace kalvoro::literals;

namespace {

// The size of the window before it is maximized, as a share of the screen.
constexpr double kShareOfScreen = 0.9;

// The tool buttons' icons are as large as those of the main window's toolbar.
constexpr int kIconSize = 24;

// Hot spots: the middle of the lens and the palm.
constexpr QPoint kZoomHotSpot(12, 12);
constexpr QPoint kHandHotSpot(15, 18);

QCursor ResourceCursor(const char* name, QPoint hot_spot) {
  return QCursor(QPixmap(QString(":/cursors/") + name), hot_spot.x(), hot_spot.y());
}

// A strip of controls side by side; its widget is the row's parent widget.
QHBoxLayout* NewBar(QWidget* parent, int vertical_margin) {
  // The layout belongs to the new widget and that widget to the parent, so neither is deleted by
  // hand. Callers add controls with bar->parentWidget() as their parent.
  auto* row = new QHBoxLayout(new QWidget(parent));
  row->setContentsMargins(4, vertical_margin, 4, vertical_margin);
  return row;
}

}  // namespace

// The flag is set on every normal return. After a cancel the control pointers are still null, so
// the window must not be shown.
PrintPreviewWindow::PrintPreviewWindow(QWidget* owner, QWebEngineView& view, std::string title,
                           bool& cancelled)
    : QDialog(owner), view_(view), title_(std::move(title)) {
  setObjectName("PrintPreviewWindow");
  setWindowTitle("Preview Form");
  // Without a window manager nothing maximizes the window: it must be usable
  // at the size it asks for, most of the screen.
  if (const QScreen* shown = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
    const QRect available = shown->availableGeometry();
    resize(available.size() * kShareOfScreen);
    // Needs the new size, so it follows resize: rect().center() is half the window, and
    // subtracting it makes both centres meet. On a 1920 x 1080 area the window becomes 1728 x 972.
    move(available.center() - rect().center());
  }
  setWindowState(Qt::WindowMaximized);
  zoom_cursor_ = ResourceCursor("ZOOM_CURSOR", kZoomHotSpot);
  hand_cursor_ = ResourceCursor("HAND_CURSOR", kHandHotSpot);
  // The pages come first because the page boxes take a reference to *pages_ and ShowPage reads
  // nav_.
  cancelled = !PreparePages(owner);
  if (!cancelled) BuildWindow();
}

// Defined here because the header merely declares PageImages, and unique_ptr needs the complete
// type to delete it.
PrintPreviewWindow::~PrintPreviewWindow() = default;

// Gives 0 when the layout was cancelled before there was a PDF to load.
int PrintPreviewWindow::PageCount() const { return pages_ ? pages_->Count() : 0; }

// Lays the page out on the default printer's paper, reporting each page.
bool PrintPreviewWindow::PreparePages(QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  PrintProgressWindow status(owner);
  status.show();
  const std::optional<QByteArray> pdf =
      LayOutArticle(*view_.page(), ArticlePageLayout(printer), ToQ(title_), &status);
  // An empty result means the user cancelled in the status window; failures arrive as exceptions.
  if (!pdf) return false;
  pages_ = std::make_unique<PageImages>(*pdf, QSize(printer.resolution(), printer.resolution()));
  // A cancel in this loop leaves pages_ filled but layout_ and nav_ null, so nothing that uses
  // those two may run afterwards.
  for (int page = 1; page <= pages_->Count(); ++page)
    if (!status.Step(page)) return false;
  // The screen's logical resolution makes 100% show the paper at its nominal size in inches.
  layout_ = std::make_unique<PreviewLayout>(pages_->Paper(), logicalDpiY());
  nav_ = std::make_unique<PageNavigation>(pages_->Count());
  return true;
}

// UpdateCursor and ShowPage touch controls from all three parts, so they come last. The pages get
// their places later, in showEvent.
void PrintPreviewWindow::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildToolBar());
  layout->addWidget(BuildPageArea(), 1);
  layout->addWidget(BuildStatusBar());
  UpdateCursor();
  ShowPage();
}

QToolButton* PrintPreviewWindow::AddButton(QHBoxLayout* bar, const char* name,
                                     std::string_view caption, std::string_view hint) {
  auto* button = new QToolButton(bar->parentWidget());
  button->setObjectName(name);
  button->setText(ToQ(caption));
  button->setToolTip(ToQ(hint));
  // Qt sends the status tip as an event when the mouse enters the button; event() puts it into the
  // hint label.
  button->setStatusTip(ToQ(hint));
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}

// An icon only; its hint is also its name for screen readers.
QToolButton* PrintPreviewWindow::AddIconButton(QHBoxLayout* bar, const char* name, const QIcon& icon,
                                               std::string_view hint) {
  QToolButton* button = AddButton(bar, name, hint, hint);
  button->setIcon(icon);
  button->setIconSize(QSize(kIconSize, kIconSize));
  return button;
}

QWidget* PrintPreviewWindow::BuildToolBar() {
  QHBoxLayout* bar = NewBar(this, 2);

  print_button_ = AddButton(bar, "PrintBut", "Печать..."_cp, "Отправить документ на печать"_cp);
  connect(print_button_, &QToolButton::clicked, this, &PrintPreviewWindow::PrintPages);

  zoom_box_ = new QComboBox(bar->parentWidget());
  zoom_box_->setObjectName("ZoomBox");
  // Items are added in enum order, so the box index is the ZoomItem itself; ArrangeOnce passes it
  // on unconverted, and an index of -1 equals kNoZoomItem.
  for (int item = 0; item < kZoomItemCount; ++item) zoom_box_->addItem(ToQ(ZoomItemCaption(item)));
  // Selected before the signal is connected, so filling the box starts no arrangement.
  zoom_box_->setCurrentIndex(kZoomFitPage);
  connect(zoom_box_, &QComboBox::currentIndexChanged, this, &PrintPreviewWindow::RunLayout);
  bar->addWidget(zoom_box_);

  previous_page_button_ = AddButton(bar, "PrevPageBut", "Пред."_cp, "Предыдущая страница"_cp);
  next_page_button_ = AddButton(bar, "NextPageBut", "След."_cp, "Следующая страница"_cp);
  fit_page_button_ = AddIconButton(bar, "FitPageBut", CommandIcon("zoom-fit-best"), "Страница целиком"_cp);
  fit_width_button_ =
      AddIconButton(bar, "FitWidthBut", CommandIcon("object-flip-horizontal"), "По ширине страницы"_cp);
  grid_button_ = AddIconButton(bar, "GridBut", CommandIcon("view-grid-symbolic"), "Показать/убрать сетку"_cp);
  // The two mouse modes show the cursor each of them gives the page.
  zoom_cursor_button_ =
      AddIconButton(bar, "ZoomCursorBut", QIcon(":/cursors/ZOOM_CURSOR"), "Масштабировать"_cp);
  hand_cursor_button_ = AddIconButton(bar, "HandCursorBut", QIcon(":/cursors/HAND_CURSOR"),
                                      "Этой рукой можно подвигать большой документ"_cp);
  // The ampersand makes the digit a keyboard shortcut, Alt+1 here and Alt+2 for the next button.
  one_page_button_ = AddButton(bar, "OnePageBut", "&1", "Показывать по одной странице"_cp);
  two_page_button_ = AddButton(bar, "TwoPageBut", "&2", "Показывать по две страницы"_cp);
  close_button_ = AddButton(bar, "CloseBut", "Закрыть"_cp, "Закрыть предпросмотр"_cp);
  bar->addStretch(1);

  for (QToolButton* toggle : {fit_page_button_, fit_width_button_, grid_button_, zoom_cursor_button_, hand_cursor_button_,
                              one_page_button_, two_page_button_})
    toggle->setCheckable(true);
  // A button group is exclusive by default, so one button of each pair stays down. The two fit
  // buttons are left out of any group, because at 100%, for example, neither is pressed.
  auto* cursor_mode = new QButtonGroup(this);
  cursor_mode->addButton(zoom_cursor_button_);
  cursor_mode->addButton(hand_cursor_button_);
  zoom_cursor_button_->setChecked(true);
  auto* page_mode = new QButtonGroup(this);
  page_mode->addButton(one_page_button_);
  page_mode->addButton(two_page_button_);
  one_page_button_->setChecked(true);

  connect(previous_page_button_, &QToolButton::clicked, this, [this] { nav_->Previous(); ShowPage(); });
  connect(next_page_button_, &QToolButton::clicked, this, [this] { nav_->Next(); ShowPage(); });
  connect(fit_page_button_, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitPage); });
  connect(fit_width_button_, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitWidth); });
  // Both page modes go to fit page, the one zoom that allows two pages. The group has already
  // switched the buttons when clicked arrives, so the arrangement reads the new mode.
  connect(one_page_button_, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitPage); });
  connect(two_page_button_, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitPage); });
  // The page boxes do not exist yet; the lambda reads their pointers when the button is toggled.
  connect(grid_button_, &QToolButton::toggled, this, [this](bool grid) {
    first_page_box_->SetGrid(grid);
    second_page_box_->SetGrid(grid);
  });
  // Connected after the initial setChecked, which would otherwise reach UpdateCursor with no page
  // box. One button is enough: choosing the hand releases this one and toggles it too.
  connect(zoom_cursor_button_, &QToolButton::toggled, this, &PrintPreviewWindow::UpdateCursor);
  connect(close_button_, &QToolButton::clicked, this, &QDialog::close);
  return bar->parentWidget();
}

QWidget* PrintPreviewWindow::BuildPageArea() {
  scroll_box_ = new QScrollArea(this);
  scroll_box_->setObjectName("ScrollBox");
  // The container takes its size from the arrangement, so the scroll area must not stretch it to
  // the viewport.
  scroll_box_->setWidgetResizable(false);
  scroll_box_->viewport()->installEventFilter(this);

  // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
  container_ = new QWidget;
  container_->setObjectName("Container");
  container_->setAutoFillBackground(true);
  QPalette grey = container_->palette();
  grey.setColor(QPalette::Window, Qt::gray);
  container_->setPalette(grey);

  const QString page_hint = ToQ("Просмотр страницы"_cp);
  page_panel_ = new QWidget(container_);
  page_panel_->setObjectName("PagePanel");
  first_page_box_ = new PageBox(*pages_, page_panel_);
  first_page_box_->setObjectName("FirstPageBox");
  second_page_panel_ = new QWidget(container_);
  second_page_panel_->setObjectName("PagePanel2");
  second_page_box_ = new PageBox(*pages_, second_page_panel_);
  second_page_box_->setObjectName("SecondPageBox");
  for (PageBox* box : {first_page_box_, second_page_box_}) {
    box->setToolTip(page_hint);
    box->setStatusTip(page_hint);
  }
  // Mouse input is taken from the first page alone. Its box also supplies the fractions for
  // centring a zoom click.
  connect(first_page_box_, &PageBox::MousePressed, this, &PrintPreviewWindow::PageMouseDown);
  connect(first_page_box_, &PageBox::MouseMoved, this, &PrintPreviewWindow::PageMouseMove);
  connect(first_page_box_, &PageBox::MouseReleased, this, &PrintPreviewWindow::PageMouseUp);

  scroll_box_->setWidget(container_);
  return scroll_box_;
}

QWidget* PrintPreviewWindow::BuildStatusBar() {
  QHBoxLayout* bar = NewBar(this, 0);
  first_page_step_ = AddButton(bar, "FirstPageSpeed", "«"_cp, "На первую страницу"_cp);
  previous_page_step_ = AddButton(bar, "PrevPageSpeed", "‹"_cp, "Предыдущая страница"_cp);
  page_label_ = new QLabel(bar->parentWidget());
  page_label_->setObjectName("CurPageLabel");
  bar->addWidget(page_label_);
  next_page_step_ = AddButton(bar, "NextPageSpeed", "›"_cp, "Следующая страница"_cp);
  last_page_step_ = AddButton(bar, "LastPageSpeed", "»"_cp, "На последнюю страницу"_cp);
  zoom_label_ = new QLabel(bar->parentWidget());
  zoom_label_->setObjectName("ZoomLabel");
  bar->addWidget(zoom_label_);
  hint_label_ = new QLabel(bar->parentWidget());
  hint_label_->setObjectName("HintLabel");
  // The stretch gives the hint all the spare width, so the labels before it keep to the left.
  bar->addWidget(hint_label_, 1);

  page_label_->setStatusTip(ToQ("Показывает номер текущей страницы"_cp));
  zoom_label_->setStatusTip(ToQ("Текущий масштаб (100% = нормальный)"_cp));
  connect(first_page_step_, &QToolButton::clicked, this, [this] { nav_->First(); ShowPage(); });
  connect(previous_page_step_, &QToolButton::clicked, this, [this] { nav_->Previous(); ShowPage(); });
  connect(next_page_step_, &QToolButton::clicked, this, [this] { nav_->Next(); ShowPage(); });
  connect(last_page_step_, &QToolButton::clicked, this, [this] { nav_->Last(); ShowPage(); });
  return bar->parentWidget();
}

// The hint of whatever control is under the mouse goes to the status bar.
bool PrintPreviewWindow::event(QEvent* event) {
  // The label is null until the status bar is built, and events can arrive earlier. Returning true
  // keeps the tip from travelling on to the owner window; the empty tip sent when the mouse leaves
  // clears the label.
  if (event->type() == QEvent::StatusTip && hint_label_) {
    hint_label_->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  // Rearranges for the new client size, then lets the resize continue to the viewport as usual.
  if (scroll_box_ && watched == scroll_box_->viewport() && event->type() == QEvent::Resize) RunLayout();
  return QDialog::eventFilter(watched, event);
}

void PrintPreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first arrangement happens here, when the window is being shown and its viewport has a size
  // to fit into.
  RunLayout();
}

// Blocks the box's signal and arranges explicitly, so there is one run whether or not the index
// changes. Without this, choosing two pages while fit page is already selected, or a second zoom
// click with the custom item selected, would change nothing, because the box stays silent for an
// unchanged index.
void PrintPreviewWindow::SelectZoomItem(int item) {
  {
    const QSignalBlocker quiet(zoom_box_);
    zoom_box_->setCurrentIndex(item);
  }
  RunLayout();
}

// Showing or hiding the scroll bars changes the client area, so the
// arrangement is made again once for the new one.
void PrintPreviewWindow::RunLayout() {
  // Does nothing until the page area exists.
  if (!scroll_box_) return;
  const QSize before = scroll_box_->viewport()->size();
  ArrangeOnce();
  // The second pass is not repeated even if it changes the size again, so bars that come and go
  // cannot cause an endless loop.
  if (scroll_box_->viewport()->size() != before) ArrangeOnce();
  ShowPage();
}

// Reads the zoom box, the page mode and the viewport size, lets layout_ compute, and writes the
// outcome back into the same controls, because the layout may have replaced what was asked for.
void PrintPreviewWindow::ArrangeOnce() {
  // The arrangement resizes the client area itself; RunLayout deals with that.
  scroll_box_->viewport()->removeEventFilter(this);
  layout_->SelectItem(zoom_box_->currentIndex());
  layout_->SetTwoPages(two_page_button_->isChecked());
  const QSize client = scroll_box_->viewport()->size();
  arrangement_ = layout_->Arrange(client.width(), client.height());
  const PreviewArrangement& a = arrangement_;

  {
    // Without the blocker a changed index would call RunLayout from inside the arrangement.
    const QSignalBlocker quiet(zoom_box_);
    zoom_box_->setCurrentIndex(a.zoom_item);
  }
  fit_page_button_->setChecked(a.fit_page_pressed);
  fit_width_button_->setChecked(a.fit_width_pressed);
  // Asking for 200% with two pages shown ends here with one: checking this button releases the
  // other, and ShowPage then asks nav_ for a single page. setChecked does not emit clicked, so the
  // zoom is not reset to fit page.
  if (!a.two_pages) one_page_button_->setChecked(true);

  container_->resize(a.container_width, a.container_height);
  page_panel_->setGeometry(a.first_page.left, a.first_page.top, a.first_page.width, a.first_page.height);
  // The boxes are children of their panels, so they start at 0, 0 and fill them.
  first_page_box_->setGeometry(0, 0, a.first_page.width, a.first_page.height);
  second_page_panel_->setGeometry(a.second_page.left, a.second_page.top, a.second_page.width, a.second_page.height);
  second_page_box_->setGeometry(0, 0, a.second_page.width, a.second_page.height);
  second_page_panel_->setVisible(a.two_pages);
  // The bars are forced on or off rather than left to Qt, so the viewport size follows the
  // arrangement's decision.
  const Qt::ScrollBarPolicy bars = a.scroll_bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  scroll_box_->setHorizontalScrollBarPolicy(bars);
  scroll_box_->setVerticalScrollBarPolicy(bars);
  zoom_label_->setText(QLocale().toString(a.zoom_percent) + "%");
  scroll_box_->viewport()->installEventFilter(this);
}

// Brings the label, both boxes and the six paging buttons in line with nav_; callers move nav_
// first.
void PrintPreviewWindow::ShowPage() {
  page_label_->setText(ToQ(nav_->Label()));
  first_page_box_->SetPage(nav_->Current());
  second_page_box_->SetPage(nav_->SecondPage(two_page_button_->isChecked()));
  for (QToolButton* forward : {next_page_button_, next_page_step_, last_page_step_})
    forward->setEnabled(nav_->CanGoForward());
  for (QToolButton* back : {previous_page_button_, previous_page_step_, first_page_step_})
    back->setEnabled(nav_->CanGoBack());
}

void PrintPreviewWindow::UpdateCursor() {
  first_page_box_->setCursor(zoom_cursor_button_->isChecked() ? zoom_cursor_ : hand_cursor_);
}

// In hand mode a press with any button starts a drag. In zoom mode the left button enlarges, the
// right one shrinks, and others are ignored.
void PrintPreviewWindow::PageMouseDown(QMouseEvent* event) {
  if (hand_cursor_button_->isChecked()) {
    dragging_ = true;
    // Global coordinates, because the box moves under the mouse while scrolling and local ones
    // would shift with it.
    drag_point_ = event->globalPosition().toPoint();
    return;
  }
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  // Taken before zooming, which resizes the box: a click at 200 on a box 800 wide is 0.25 and
  // remains the same spot of the page at the new size.
  const double fraction_x = event->position().x() / first_page_box_->width();
  const double fraction_y = event->position().y() / first_page_box_->height();
  layout_->StepZoom(event->button() == Qt::LeftButton);
  // StepZoom has changed the kept factor, and the custom item makes the arrangement use it. The
  // scroll bars are set afterwards, when arrangement_ and the container have their new sizes.
  SelectZoomItem(kZoomCustom);
  const QSize client = scroll_box_->viewport()->size();
  const ScrollPosition target =
      CenterOnPagePoint(arrangement_, fraction_x, fraction_y, client.width(), client.height());
  scroll_box_->horizontalScrollBar()->setValue(target.x);
  scroll_box_->verticalScrollBar()->setValue(target.y);
}

// Dragging pulls the page along: the view scrolls against the mouse.
void PrintPreviewWindow::PageMouseMove(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint point = event->globalPosition().toPoint();
  const QPoint moved = point - drag_point_;
  // Each move counts from the previous one: with the mouse 10 pixels further right, a bar at 120
  // goes to 110.
  drag_point_ = point;
  scroll_box_->horizontalScrollBar()->setValue(scroll_box_->horizontalScrollBar()->value() - moved.x());
  scroll_box_->verticalScrollBar()->setValue(scroll_box_->verticalScrollBar()->value() - moved.y());
}

void PrintPreviewWindow::PageMouseUp(QMouseEvent*) { dragging_ = false; }

void PrintPreviewWindow::PrintPages() {
  QPrinter printer(QPrinter::HighResolution);
  const std::optional<PageRange> pages = ChoosePrinter(this, printer, title_, true);
  if (!pages) return;
  // Called from a button's signal, and exceptions must not pass through Qt's event handling, so a
  // failure is shown here. By then PrintRange has ended and its status window is gone.
  try {
    if (PrintRange(printer, pages->first, pages->last)) ReportPdfFile(this, printer);
  } catch (const Error& error) {
    ShowError(this, error.what());
  }
}

// The status window is a local, so it closes on success, cancel and exception alike.
bool PrintPreviewWindow::PrintRange(QPrinter& printer, int first, int last) {
  PrintProgressWindow status(this);
  status.show();
  return PrintArticle(*view_.page(), printer, title_, first, last, &status);
}

}  // namespace kalvoro
