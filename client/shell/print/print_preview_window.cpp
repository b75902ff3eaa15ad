#include "shell/print/print_preview_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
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

// Hot spots: the middle of the lens and the palm.
constexpr QPoint kZoomHotSpot(12, 12);
constexpr QPoint kHandHotSpot(15, 18);

QCursor ResourceCursor(const char* name, QPoint hot_spot) {
  return QCursor(QPixmap(QString(":/cursors/") + name), hot_spot.x(), hot_spot.y());
}

// A strip of controls side by side; its widget is the row's parent widget.
QHBoxLayout* NewBar(QWidget* parent, int vertical_margin) {
  auto* row = new QHBoxLayout(new QWidget(parent));
  row->setContentsMargins(4, vertical_margin, 4, vertical_margin);
  return row;
}

}  // namespace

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
    move(available.center() - rect().center());
  }
  setWindowState(Qt::WindowMaximized);
  zoom_cursor_ = ResourceCursor("ZOOM_CURSOR", kZoomHotSpot);
  hand_cursor_ = ResourceCursor("HAND_CURSOR", kHandHotSpot);
  cancelled = !PreparePages(owner);
  if (!cancelled) BuildWindow();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

int PrintPreviewWindow::PageCount() const { return pages_ ? pages_->count() : 0; }

// Lays the page out on the default printer's paper, reporting each page.
bool PrintPreviewWindow::PreparePages(QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  PrintProgressWindow status(owner);
  status.show();
  const std::optional<QByteArray> pdf =
      LayOutArticle(*view_.page(), ArticlePageLayout(printer), &status);
  if (!pdf) return false;
  pages_ = std::make_unique<PageImages>(*pdf, QSize(printer.resolution(), printer.resolution()));
  for (int page = 1; page <= pages_->count(); ++page)
    if (!status.Step(page)) return false;
  layout_ = std::make_unique<PreviewLayout>(pages_->paper(), logicalDpiY());
  nav_ = std::make_unique<PageNavigation>(pages_->count());
  return true;
}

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
  button->setStatusTip(ToQ(hint));
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}

QWidget* PrintPreviewWindow::BuildToolBar() {
  QHBoxLayout* bar = NewBar(this, 2);

  PrintBut = AddButton(bar, "PrintBut", "Печать..."_cp, "Отправить документ на печать"_cp);
  connect(PrintBut, &QToolButton::clicked, this, &PrintPreviewWindow::PrintButClick);

  ZoomBox = new QComboBox(bar->parentWidget());
  ZoomBox->setObjectName("ZoomBox");
  for (int item = 0; item < kZoomItemCount; ++item) ZoomBox->addItem(ToQ(ZoomItemCaption(item)));
  ZoomBox->setCurrentIndex(kZoomFitPage);
  connect(ZoomBox, &QComboBox::currentIndexChanged, this, &PrintPreviewWindow::RunLayout);
  bar->addWidget(ZoomBox);

  PrevPageBut = AddButton(bar, "PrevPageBut", "Пред."_cp, "Предыдущая страница"_cp);
  NextPageBut = AddButton(bar, "NextPageBut", "След."_cp, "Следующая страница"_cp);
  FitPageBut = AddButton(bar, "FitPageBut", "[ ]", "Страница целиком"_cp);
  FitWidthBut = AddButton(bar, "FitWidthBut", "[<>]", "По ширине страницы"_cp);
  GridBut = AddButton(bar, "GridBut", "#", "Показать/убрать сетку"_cp);
  ZoomCursorBut = AddButton(bar, "ZoomCursorBut", "+/-", "Масштабировать"_cp);
  HandCursorBut =
      AddButton(bar, "HandCursorBut", "<+>", "Этой рукой можно подвигать большой документ"_cp);
  OnePageBut = AddButton(bar, "OnePageBut", "&1", "Показывать по одной странице"_cp);
  TwoPageBut = AddButton(bar, "TwoPageBut", "&2", "Показывать по две страницы"_cp);
  CloseBut = AddButton(bar, "CloseBut", "Закрыть"_cp, "Закрыть предпросмотр"_cp);
  bar->addStretch(1);

  for (QToolButton* toggle : {FitPageBut, FitWidthBut, GridBut, ZoomCursorBut, HandCursorBut,
                              OnePageBut, TwoPageBut})
    toggle->setCheckable(true);
  auto* cursor_mode = new QButtonGroup(this);
  cursor_mode->addButton(ZoomCursorBut);
  cursor_mode->addButton(HandCursorBut);
  ZoomCursorBut->setChecked(true);
  auto* page_mode = new QButtonGroup(this);
  page_mode->addButton(OnePageBut);
  page_mode->addButton(TwoPageBut);
  OnePageBut->setChecked(true);

  connect(PrevPageBut, &QToolButton::clicked, this, [this] { nav_->Previous(); ShowPage(); });
  connect(NextPageBut, &QToolButton::clicked, this, [this] { nav_->Next(); ShowPage(); });
  connect(FitPageBut, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitPage); });
  connect(FitWidthBut, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitWidth); });
  connect(OnePageBut, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitPage); });
  connect(TwoPageBut, &QToolButton::clicked, this, [this] { SelectZoomItem(kZoomFitPage); });
  connect(GridBut, &QToolButton::toggled, this, [this](bool grid) {
    first_page_box_->SetGrid(grid);
    second_page_box_->SetGrid(grid);
  });
  connect(ZoomCursorBut, &QToolButton::toggled, this, &PrintPreviewWindow::UpdateCursor);
  connect(CloseBut, &QToolButton::clicked, this, &QDialog::close);
  return bar->parentWidget();
}

QWidget* PrintPreviewWindow::BuildPageArea() {
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setWidgetResizable(false);
  ScrollBox->viewport()->installEventFilter(this);

  Container = new QWidget;
  Container->setObjectName("Container");
  Container->setAutoFillBackground(true);
  QPalette grey = Container->palette();
  grey.setColor(QPalette::Window, Qt::gray);
  Container->setPalette(grey);

  const QString page_hint = ToQ("Просмотр страницы"_cp);
  PagePanel = new QWidget(Container);
  PagePanel->setObjectName("PagePanel");
  first_page_box_ = new PageBox(*pages_, PagePanel);
  first_page_box_->setObjectName("FirstPageBox");
  PagePanel2 = new QWidget(Container);
  PagePanel2->setObjectName("PagePanel2");
  second_page_box_ = new PageBox(*pages_, PagePanel2);
  second_page_box_->setObjectName("SecondPageBox");
  for (PageBox* box : {first_page_box_, second_page_box_}) {
    box->setToolTip(page_hint);
    box->setStatusTip(page_hint);
  }
  connect(first_page_box_, &PageBox::mousePressed, this, &PrintPreviewWindow::PB1MouseDown);
  connect(first_page_box_, &PageBox::mouseMoved, this, &PrintPreviewWindow::PB1MouseMove);
  connect(first_page_box_, &PageBox::mouseReleased, this, &PrintPreviewWindow::PB1MouseUp);

  ScrollBox->setWidget(Container);
  return ScrollBox;
}

QWidget* PrintPreviewWindow::BuildStatusBar() {
  QHBoxLayout* bar = NewBar(this, 0);
  FirstPageSpeed = AddButton(bar, "FirstPageSpeed", "«"_cp, "На первую страницу"_cp);
  PrevPageSpeed = AddButton(bar, "PrevPageSpeed", "‹"_cp, "Предыдущая страница"_cp);
  CurPageLabel = new QLabel(bar->parentWidget());
  CurPageLabel->setObjectName("CurPageLabel");
  bar->addWidget(CurPageLabel);
  NextPageSpeed = AddButton(bar, "NextPageSpeed", "›"_cp, "Следующая страница"_cp);
  LastPageSpeed = AddButton(bar, "LastPageSpeed", "»"_cp, "На последнюю страницу"_cp);
  ZoomLabel = new QLabel(bar->parentWidget());
  ZoomLabel->setObjectName("ZoomLabel");
  bar->addWidget(ZoomLabel);
  HintLabel = new QLabel(bar->parentWidget());
  HintLabel->setObjectName("HintLabel");
  bar->addWidget(HintLabel, 1);

  CurPageLabel->setStatusTip(ToQ("Показывает номер текущей страницы"_cp));
  ZoomLabel->setStatusTip(ToQ("Текущий масштаб (100% = нормальный)"_cp));
  connect(FirstPageSpeed, &QToolButton::clicked, this, [this] { nav_->First(); ShowPage(); });
  connect(PrevPageSpeed, &QToolButton::clicked, this, [this] { nav_->Previous(); ShowPage(); });
  connect(NextPageSpeed, &QToolButton::clicked, this, [this] { nav_->Next(); ShowPage(); });
  connect(LastPageSpeed, &QToolButton::clicked, this, [this] { nav_->Last(); ShowPage(); });
  return bar->parentWidget();
}

// The hint of whatever control is under the mouse goes to the status bar.
bool PrintPreviewWindow::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip && HintLabel) {
    HintLabel->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (ScrollBox && watched == ScrollBox->viewport() && event->type() == QEvent::Resize) RunLayout();
  return QDialog::eventFilter(watched, event);
}

void PrintPreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RunLayout();
}

void PrintPreviewWindow::SelectZoomItem(int item) {
  {
    const QSignalBlocker quiet(ZoomBox);
    ZoomBox->setCurrentIndex(item);
  }
  RunLayout();
}

// Showing or hiding the scroll bars changes the client area, so the
// arrangement is made again once for the new one.
void PrintPreviewWindow::RunLayout() {
  if (!ScrollBox) return;
  const QSize before = ScrollBox->viewport()->size();
  ArrangeOnce();
  if (ScrollBox->viewport()->size() != before) ArrangeOnce();
  ShowPage();
}

void PrintPreviewWindow::ArrangeOnce() {
  // The arrangement resizes the client area itself; RunLayout deals with that.
  ScrollBox->viewport()->removeEventFilter(this);
  layout_->SelectItem(ZoomBox->currentIndex());
  layout_->SetTwoPages(TwoPageBut->isChecked());
  const QSize client = ScrollBox->viewport()->size();
  arrangement_ = layout_->Arrange(client.width(), client.height());
  const PreviewArrangement& a = arrangement_;

  {
    const QSignalBlocker quiet(ZoomBox);
    ZoomBox->setCurrentIndex(a.zoom_item);
  }
  FitPageBut->setChecked(a.fit_page_pressed);
  FitWidthBut->setChecked(a.fit_width_pressed);
  if (!a.two_pages) OnePageBut->setChecked(true);

  Container->resize(a.container_width, a.container_height);
  PagePanel->setGeometry(a.page1.left, a.page1.top, a.page1.width, a.page1.height);
  first_page_box_->setGeometry(0, 0, a.page1.width, a.page1.height);
  PagePanel2->setGeometry(a.page2.left, a.page2.top, a.page2.width, a.page2.height);
  second_page_box_->setGeometry(0, 0, a.page2.width, a.page2.height);
  PagePanel2->setVisible(a.two_pages);
  const Qt::ScrollBarPolicy bars = a.scroll_bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  ScrollBox->setHorizontalScrollBarPolicy(bars);
  ScrollBox->setVerticalScrollBarPolicy(bars);
  ZoomLabel->setText(QLocale().toString(a.zoom_percent) + "%");
  ScrollBox->viewport()->installEventFilter(this);
}

void PrintPreviewWindow::ShowPage() {
  CurPageLabel->setText(ToQ(nav_->Label()));
  first_page_box_->SetPage(nav_->current());
  second_page_box_->SetPage(nav_->SecondPage(TwoPageBut->isChecked()));
  for (QToolButton* forward : {NextPageBut, NextPageSpeed, LastPageSpeed})
    forward->setEnabled(nav_->CanGoForward());
  for (QToolButton* back : {PrevPageBut, PrevPageSpeed, FirstPageSpeed})
    back->setEnabled(nav_->CanGoBack());
}

void PrintPreviewWindow::UpdateCursor() {
  first_page_box_->setCursor(ZoomCursorBut->isChecked() ? zoom_cursor_ : hand_cursor_);
}

void PrintPreviewWindow::PB1MouseDown(QMouseEvent* event) {
  if (HandCursorBut->isChecked()) {
    dragging_ = true;
    drag_point_ = event->globalPosition().toPoint();
    return;
  }
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const double fraction_x = event->position().x() / first_page_box_->width();
  const double fraction_y = event->position().y() / first_page_box_->height();
  layout_->ZoomClick(event->button() == Qt::LeftButton);
  SelectZoomItem(kZoomCustom);
  const QSize client = ScrollBox->viewport()->size();
  const ScrollPosition target =
      CenterOnPagePoint(arrangement_, fraction_x, fraction_y, client.width(), client.height());
  ScrollBox->horizontalScrollBar()->setValue(target.x);
  ScrollBox->verticalScrollBar()->setValue(target.y);
}

// Dragging pulls the page along: the view scrolls against the mouse.
void PrintPreviewWindow::PB1MouseMove(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint point = event->globalPosition().toPoint();
  const QPoint moved = point - drag_point_;
  drag_point_ = point;
  ScrollBox->horizontalScrollBar()->setValue(ScrollBox->horizontalScrollBar()->value() - moved.x());
  ScrollBox->verticalScrollBar()->setValue(ScrollBox->verticalScrollBar()->value() - moved.y());
}

void PrintPreviewWindow::PB1MouseUp(QMouseEvent*) { dragging_ = false; }

void PrintPreviewWindow::PrintButClick() {
  QPrinter printer(QPrinter::HighResolution);
  const std::optional<PageRange> pages = ChoosePrinter(this, printer, title_, true);
  if (!pages) return;
  try {
    PrintRange(printer, pages->first, pages->last);
  } catch (const Error& error) {
    ShowError(this, error.what());
  }
}

bool PrintPreviewWindow::PrintRange(QPrinter& printer, int first, int last) {
  PrintProgressWindow status(this);
  status.show();
  return PrintArticle(*view_.page(), printer, title_, first, last, &status);
}

}  // namespace kalvoro
