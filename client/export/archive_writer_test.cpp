/*
 * Writes small archives through ArchiveWriter and reads the first one back with libzim's own
 * reader. The tests set the two ways of failing side by side: a taken path costs a page or
 * redirect only its own entry, while a taken path for a plain file fails the archive.
 */
#include "export/archive_writer.h"

#include <gtest/gtest.h>
#include <zim/archive.h>
#include <zim/entry.h>

#include "export/archive_reader_checks.h"
#include "export/export_fixture.h"
#include "testing/test_folders.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {
namespace {

using namespace literals;
namespace fs = std::filesystem;

TEST(ArchiveWriterTest, EntryWhosePathIsTakenIsRefusedAndTheArchiveGoesOn) {
  const fs::path file = fs::path(testing::NewTestFolder("writer")) / "a.zim";
  {
    ArchiveWriter writer(file, file);
    EXPECT_TRUE(writer.AddPage("A.html", "A", "<html>first</html>"));
    EXPECT_FALSE(writer.AddPage("A.html", "B", "<html>second</html>"));
    EXPECT_TRUE(writer.AddRedirect("R.html", "R", "A.html"));
    // Redirects share the paths of the pages, so this one is refused although its target exists.
    EXPECT_FALSE(writer.AddRedirect("A.html", "C", "R.html"));
    EXPECT_TRUE(writer.AddPage("D.html", "D", "<html>after</html>"));
    writer.SetMainPath("A.html");
    RecordingProgress progress;
    writer.Finish(progress);
  }
  const zim::Archive archive(file.string());
  EXPECT_EQ(archive.getEntryByPath("A.html").getTitle(), "A");
  EXPECT_EQ(EntryText(archive, "A.html"), "<html>first</html>");
  EXPECT_EQ(EntryText(archive, "R.html"), "<html>first</html>");
  EXPECT_EQ(EntryText(archive, "D.html"), "<html>after</html>");
}

TEST(ArchiveWriterTest, FailureOfTheArchiveIsToldInRussian) {
  const fs::path file = fs::path(testing::NewTestFolder("writer")) / "a.zim";
  ArchiveWriter writer(file, file);
  writer.AddFile("style.css", "a");
  try {
    // AddFile goes through Guard alone, so the refusal that AddPage reports as false becomes an
    // Error here.
    writer.AddFile("style.css", "b");
    FAIL() << "a second file of the same path went in";
  } catch (const Error& error) {
    // Holds only while the disk has room: Fail names a full disk before any other reason.
    EXPECT_EQ(error.what(), std::string("Не удалось записать файл "_cp) + file.string() + ": " +
                                std::string("библиотека формата ZIM не смогла записать архив"_cp));
  }
}

}  // namespace
}  // namespace kalvoro
