// A program folder for the tests with an encyclopedia they fill through the
// store: DB/kalvoro.db, empty at first, and an Images folder, opened as the
// program opens it. Removed with the folders of the test process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/program_folder.h"
#include "store/store.h"
#include "testing/test_reporters.h"
#include "store/database_file.h"

namespace kalvoro::testing {

// An article of the word list (PREFIX_TYPE 0) of version `id`, last edited
// "2020-01-01 00:00".
Article PlainArticle(int64_t id, std::string_view title, std::string_view text, bool redirect = false);
// A picture of the folder "abc", last edited "2020-01-01 00:00".
Picture PlainPicture(int64_t id, std::string_view caption, bool loaded = true);

class TestEncyclopedia {
 public:
  TestEncyclopedia();
  ~TestEncyclopedia();
  TestEncyclopedia(const TestEncyclopedia&) = delete;
  TestEncyclopedia& operator=(const TestEncyclopedia&) = delete;

  // The program folder; ends with '/'.
  const std::string& Folder() const { return folder_; }
  std::string DatabasePath() const { return DatabaseFileOf(folder_); }
  ProgramFolder& Data() { return *data_; }

  // Each stores or deletes in a transaction of its own.
  void Put(const Article& article);
  void Put(const Picture& picture);
  void RemoveArticle(int64_t id);
  void RemovePicture(int64_t id);
  // Opens the folder anew, as a new start of the program does.
  void Reopen();

 private:
  std::string folder_;
  FailingReporter reporter_;
  std::unique_ptr<ProgramFolder> data_;
};

}  // namespace kalvoro::testing
