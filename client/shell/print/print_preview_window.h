// The print preview window: the article's pages as they will be printed, at a
// chosen zoom, one or two at a time, with an inch grid and page-range printing.
#pragma once

#include <QCursor>
#include <QDialog>
#include <QPoint>
#include <memory>
#include <string>

#include "shell/print/page_navigation.h"
#include "shell/print/preview_layout.h"

class QComboBox;
class QHBoxLayout;
class QIcon;
class QLabel;
class QMouseEvent;
class QPrinter;
class QScrollArea;
class QToolButton;
class QWebEngineView;

namespace kalvoro {

class PageBox;
class PageImages;

class PrintPreviewWindow : public QDialog {
  Q_OBJECT

 public:
  // Lays the article view's page out on the default printer's paper under a
  // status window. `cancelled` tells whether the user stopped that
  // preparation; the window must then not be shown. `title` (cp1251) names
  // print jobs. Throws Error when the article view gives no pages.
  PrintPreviewWindow(QWidget* owner, QWebEngineView& view, std::string title, bool& cancelled);
  ~PrintPreviewWindow() override;

  int PageCount() const;
  // Prints pages first..last of the article on the printer under a status
  // window; false when the user cancelled.
  bool PrintRange(QPrinter& printer, int first, int last);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool PreparePages(QWidget* owner);
  void BuildWindow();
  QWidget* BuildToolBar();
  QWidget* BuildPageArea();
  QWidget* BuildStatusBar();
  QToolButton* AddButton(QHBoxLayout* bar, const char* name, std::string_view caption,
                         std::string_view hint);
  QToolButton* AddIconButton(QHBoxLayout* bar, const char* name, const QIcon& icon, std::string_view hint);

  void RunLayout();
  void ArrangeOnce();
  void ShowPage();
  void SelectZoomItem(int item);
  void UpdateCursor();
  void PrintPages();
  void PageMouseDown(QMouseEvent* event);
  void PageMouseMove(QMouseEvent* event);
  void PageMouseUp(QMouseEvent* event);

  QWebEngineView& view_;
  std::string title_;
  std::unique_ptr<PageImages> pages_;
  std::unique_ptr<PreviewLayout> layout_;
  std::unique_ptr<PageNavigation> nav_;
  PreviewArrangement arrangement_;
  QCursor zoom_cursor_;
  QCursor hand_cursor_;
  bool dragging_ = false;
  QPoint drag_point_;

  QComboBox* zoom_box_ = nullptr;
  QToolButton* print_button_ = nullptr;
  QToolButton* previous_page_button_ = nullptr;
  QToolButton* next_page_button_ = nullptr;
  QToolButton* fit_page_button_ = nullptr;
  QToolButton* fit_width_button_ = nullptr;
  QToolButton* grid_button_ = nullptr;
  QToolButton* zoom_cursor_button_ = nullptr;
  QToolButton* hand_cursor_button_ = nullptr;
  QToolButton* one_page_button_ = nullptr;
  QToolButton* two_page_button_ = nullptr;
  QToolButton* close_button_ = nullptr;
  QToolButton* first_page_step_ = nullptr;
  QToolButton* previous_page_step_ = nullptr;
  QToolButton* next_page_step_ = nullptr;
  QToolButton* last_page_step_ = nullptr;
  QLabel* page_label_ = nullptr;
  QLabel* zoom_label_ = nullptr;
  QLabel* hint_label_ = nullptr;
  QScrollArea* scroll_box_ = nullptr;
  QWidget* container_ = nullptr;
  QWidget* page_panel_ = nullptr;
  QWidget* second_page_panel_ = nullptr;
  PageBox* first_page_box_ = nullptr;
  PageBox* second_page_box_ = nullptr;
};

}  // namespace kalvoro
