#include "shell/sync/sync_ui_fixture.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QPlainTextEdit>

#include "shell/qt_text.h"

namespace kalvoro::sync_ui_testing {

using sync_testing::ArticleRecord;

std::optional<std::string> MemorySecretStore::ReadSecret(const std::string& key) {
  // The check for the key comes first because operator[] would insert an empty secret for an
  // unknown one.
  if (!available || !secrets.contains(key)) return std::nullopt;
  return secrets[key];
}

bool MemorySecretStore::WriteSecret(const std::string& key, const std::string& secret) {
  if (!available) return false;
  secrets[key] = secret;
  return true;
}

// Message boxes block their caller in an event loop of their own. The timer still ticks there, so
// a box can be answered from inside the call that opened it.
BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
  timer_.setInterval(20);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    texts_.push_back(box->text());
    QAbstractButton* button = box->button(answer_);
    // A box without the wanted button is closed by its first one, so that a test does not hang on
    // it.
    if (!button) button = box->buttons().front();
    button->click();
  });
  timer_.start();
}

BoxAnswerer::~BoxAnswerer() = default;

std::vector<sync_testing::Record> LocalArticles() {
  return {ArticleRecord(1, 1, "ALPHA"), ArticleRecord(2, 2, "BETA"), ArticleRecord(3, 3, "GAMMA"), ArticleRecord(4, 4, "DELTA"),
          ArticleRecord(5, 5, "EPSILON")};
}

std::vector<sync_testing::Record> ServerArticles() {
  // GAMMA differs from the local record in its second number, 7 instead of 3, and in its text,
  // which the refresh test looks for.
  auto gamma = ArticleRecord(3, 7, "GAMMA");
  gamma[8] = "new text of gamma";
  return {ArticleRecord(1, 1, "ALPHA"), ArticleRecord(2, 2, "BETA"), gamma, ArticleRecord(4, 4, "DELTA"), ArticleRecord(6, 8, "ZETA")};
}

ClientSetup::ClientSetup(const std::vector<sync_testing::Record>& articles)
    : folder(sync_testing::MakeProgramFolder(articles)), data(std::make_unique<ProgramFolder>(folder, reporter)) {
  Restart();
}

// The old store is destroyed here, so settings objects built on *store before this call must not
// be used after it. Only values already saved to the INI file come back.
void ClientSetup::Restart() {
  store = std::make_unique<SettingsStore>(QString::fromStdString(ini));
  store->Load();
}

void ClientSetup::PointAt(const std::string& site) { store->WriteValue("SiteAddress", site); }

bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
  QDeadlineTimer deadline(limitMs);
  // The condition is tested before the deadline, so one that comes true during the last round of
  // events still counts.
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

std::vector<std::string> LogLines(const QPlainTextEdit* log) {
  std::vector<std::string> lines;
  const QString text = log->toPlainText();
  // Splitting an empty text would give one empty line instead of none.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(FromQ(line));
  return lines;
}

}  // namespace kalvoro::sync_ui_testing
