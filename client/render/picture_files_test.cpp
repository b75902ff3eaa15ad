/*
 * Exercises FindPictureFiles with real records and files made by the fixture, covering missing
 * files, a missing record, a bad number and folder names that point elsewhere.
 */
#include "render/picture_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "render/render_fixture.h"
#include "store/store.h"
#include "text/cp1251_literal.h"
#include "text/error.h"

namespace kalvoro {
namespace {

using namespace literals;

using PictureFilesTest = RenderFixture;

TEST_F(PictureFilesTest, FilesOfTheRecordInTheGivenFolder) {
  AddPicture(41, "Оба файла"_cp, true, true);
  AddPicture(42, "Уменьшенная"_cp, true, false);
  AddPicture(43, "Только большая"_cp, false, true);
  const std::optional<PictureFiles> both = FindPictureFiles(Data().GetStore(), ImagesFolder(), "41");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->caption, "Оба файла"_cp);
  EXPECT_EQ(both->reduced, "abc/000041.jpg");
  EXPECT_EQ(both->full, "abc/a000041.jpg");
  // Leading zeros do not matter: the number is read as an integer and the file name is built from
  // the record's ID.
  const std::optional<PictureFiles> reduced = FindPictureFiles(Data().GetStore(), ImagesFolder(), "0042");
  ASSERT_TRUE(reduced);
  EXPECT_EQ(reduced->reduced, "abc/000042.jpg");
  EXPECT_EQ(reduced->full, "");
  EXPECT_FALSE(FindPictureFiles(Data().GetStore(), ImagesFolder(), "43"));
  EXPECT_FALSE(FindPictureFiles(Data().GetStore(), ImagesFolder(), "44"));  // no record
  // The folder given is where the files are looked for, whatever the
  // process's working folder.
  const std::string elsewhere = ImagesFolder() + "abc/";
  // This would need abc/abc/000041.jpg, which does not exist.
  EXPECT_FALSE(FindPictureFiles(Data().GetStore(), elsewhere, "41"));
  EXPECT_THROW(FindPictureFiles(Data().GetStore(), ImagesFolder(), "4x"), Error);
}

TEST_F(PictureFilesTest, FolderThatWouldLeaveTheImagesFolderNamesNoFile) {
  // Starting one level down gives ".." a real target: it leads back to the images folder itself,
  // while "." and the empty name both lead to abc.
  const std::string images = ImagesFolder() + "abc/";
  for (const char* folder : {"..", ".", ""}) {
    Store& store = Data().GetStore();
    WriteTransaction transaction(store);
    // The same ID each time, so each pass replaces the record of the one before.
    store.Upsert(Picture{50, folder, std::string("Чужая"_cp), "", "2008-01-15 12:34", true});
    transaction.Commit();
    // The file such a folder would name is there.
    std::ofstream(images + folder + "/000050.jpg") << "jpg";
    EXPECT_FALSE(FindPictureFiles(store, images, "50")) << folder;
  }
}

}  // namespace
}  // namespace kalvoro
