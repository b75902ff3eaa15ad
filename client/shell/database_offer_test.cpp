// The start on a program folder whose database cannot be used: a message that
// names the file, never a silent stop; a new empty database only when the user
// agrees, with the damaged file kept beside it.
#include "shell/database_offer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "text/cp1251_literal.h"
#include "store/damaged_folder.h"
#include "testing/test_reporters.h"

namespace kalvoro {
namespace {

using namespace literals;
using testing::DamagedFolder;
using testing::FileBytes;
namespace fs = std::filesystem;

// The name has to be one of FolderFaults(), since the search result is dereferenced as it is.
const testing::FolderFault& Fault(std::string_view name) {
  const auto& faults = testing::FolderFaults();
  return *std::find_if(faults.begin(), faults.end(), [&](const auto& fault) { return fault.name == name; });
}

// What the last box showed; NoIcon remains when no box appeared.
struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
};

// Opens the folder's data, answering the one box it shows with `answer`.
ProgramData OpenAnswering(const fs::path& folder, QMessageBox::StandardButton answer, SeenBox& seen) {
  QTimer timer;
  timer.setInterval(10);
  // OpenProgramData blocks while its box is open, but the box's own event loop still runs this
  // timer, which reads the box and then clicks.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // Takes out the invisible zero-width spaces and word joiners, so that a path in the text
    // compares equal to the real one. A box without the wanted button gets its first button
    // clicked.
    seen = {box->icon(), box->text().remove(QChar(0x200B)).remove(QChar(0x2060))};
    (box->button(answer) ? box->button(answer) : box->buttons().front())->click();
  });
  timer.start();
  testing::RecordingReporter reporter;
  return OpenProgramData(nullptr, folder.string() + "/", folder.string() + "/Cache/", reporter);
}

TEST(DatabaseOfferTest, EachFaultIsExplainedAndOnlyAnAgreedOfferReplacesTheFile) {
  struct Case {
    const char* fault;
    QMessageBox::StandardButton answer;
    QMessageBox::Icon icon;  // a question offers the new database
    bool opens;
  } cases[] = {
      {"garbage", QMessageBox::Yes, QMessageBox::Question, true},
      {"truncated", QMessageBox::No, QMessageBox::Question, false},
      {"DB folder missing", QMessageBox::Yes, QMessageBox::Question, true},
      {"disk full", QMessageBox::Ok, QMessageBox::Critical, false},
      {"read-only DB folder", QMessageBox::Ok, QMessageBox::Critical, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    DamagedFolder folder(&Fault(c.fault));
    // A fault that could not be produced on this system is skipped.
    if (!folder.Applied()) continue;
    const bool had_file = fs::exists(folder.Database());
    // Kept to prove later that the damaged file was moved aside, or left alone, byte for byte.
    const std::string before = had_file ? FileBytes(folder.Database()) : "";
    SeenBox seen;
    const ProgramData data = OpenAnswering(folder.Folder(), c.answer, seen);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_TRUE(seen.text.contains(QString::fromStdString(folder.Folder().string()))) << seen.text.toStdString();
    ASSERT_EQ(data.data != nullptr, c.opens);
    // In this table a successful opening always follows an agreed replacement, so both values
    // agree.
    EXPECT_EQ(data.new_database, c.opens);
    const fs::path aside = folder.Database().parent_path() / "kalvoro-damaged-1.db";
    if (c.opens) {
      EXPECT_EQ(data.data->ArticleCount(), 0);
      if (had_file) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content.
        EXPECT_TRUE(FileBytes(aside) == before);
        EXPECT_TRUE(seen.text.contains(QString::fromStdString(aside.string())));
      }
    } else {
      // The fault is lifted before the files are examined, so that it cannot disturb the checks.
      folder.Undo();
      EXPECT_FALSE(fs::exists(aside));
      if (had_file) {
        EXPECT_TRUE(FileBytes(folder.Database()) == before);
      }
    }
  }
}

// The counterpart of the faults: the 40 articles of the fixture are there, and the untouched
// NoIcon proves that no box was shown.
TEST(DatabaseOfferTest, AnIntactDatabaseOpensWithoutAQuestion) {
  DamagedFolder folder;
  SeenBox seen;
  const ProgramData data = OpenAnswering(folder.Folder(), QMessageBox::No, seen);
  ASSERT_NE(data.data, nullptr);
  EXPECT_FALSE(data.new_database);
  EXPECT_EQ(data.data->ArticleCount(), 40);
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
}

}  // namespace
}  // namespace kalvoro
