#include "shell/search_index_window.h"

#include <QApplication>
#include <QProgressDialog>

#include "text/cp1251_literal.h"
#include "text/error.h"
#include "shell/messages.h"
#include "shell/qt_text.h"
#include "search/search_index.h"
#include "store/store.h"
#include "sync/sync_messages.h"

namespace kalvoro {
namespace {

using namespace literals;

class ProgressWindow : public search::BuildProgress {
 public:
  explicit ProgressWindow(QWidget* parent)
      : dialog_(ToQ("Построение указателя для поиска по тексту статей..."_cp), ToQ("Отменить"_cp), 0, 0, parent) {
    dialog_.setWindowTitle(ToQ(ApplicationTitle()));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(0);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
  }

  bool Continue(int64_t done, int64_t total) override {
    // The bar counts in thousandths: article counts may pass an int's range.
    dialog_.setMaximum(1000);
    dialog_.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
    dialog_.setLabelText(ToQ("Построение указателя для поиска по тексту статей: "_cp) +
                         QString::number(done) + ToQ(" из "_cp) + QString::number(total));
    QApplication::processEvents();
    return !dialog_.wasCanceled();
  }

 private:
  QProgressDialog dialog_;
};

}  // namespace

bool MakeTitleIndexesWithProgress(Store& store) {
  try {
    if (!store.LacksIndexes()) return true;
    QProgressDialog busy(ToQ(sync_text::kMakingTitleIndexes), QString(), 0, 0);
    busy.setWindowTitle(ToQ(ApplicationTitle()));
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setMinimumDuration(0);
    busy.setValue(0);
    QApplication::processEvents();
    if (!store.RestoreIndexes()) ShowWarning(nullptr, std::string(sync_text::kTitleIndexesPostponed));
    return true;
  } catch (const Error& error) {
    ShowError(nullptr, error.what());
    return false;
  }
}

void BuildSearchIndexWithProgress(search::SearchIndex& index, QWidget* parent) {
  try {
    if (index.IsComplete()) return;
    ProgressWindow window(parent);
    index.Build(window);
  } catch (const Error& error) {
    ShowError(parent, error.what());
  }
}

}  // namespace kalvoro
