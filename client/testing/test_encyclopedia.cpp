/*
 * Builds sample records and keeps a program folder open for tests to fill. The constructor lays
 * out the files before Reopen opens them, and every change then goes through the store of the
 * currently opened folder, committed before the call returns.
 */
#include "testing/test_encyclopedia.h"

#include <filesystem>

#include "testing/test_folders.h"

namespace kalvoro::testing {

Article PlainArticle(int64_t id, std::string_view title, std::string_view text, bool redirect) {
  Article article;
  article.id = id;
  // Version follows id, so an article with a higher id also counts as the newer edition.
  article.version = id;
  article.redirect = redirect;
  article.title = title;
  article.time = "2020-01-01 00:00";
  article.prefix_type = 0;
  article.text = text;
  return article;
}

Picture PlainPicture(int64_t id, std::string_view caption, bool loaded) {
  Picture picture;
  picture.id = id;
  picture.folder = "abc";
  picture.title = caption;
  picture.time = "2020-01-01 00:00";
  picture.loaded = loaded;
  return picture;
}

TestEncyclopedia::TestEncyclopedia() : folder_(NewTestFolder("encyclopedia")) {
  std::filesystem::create_directories(folder_ + "Images");
  WriteDatabase(folder_, {});
  Reopen();
}

TestEncyclopedia::~TestEncyclopedia() = default;

void TestEncyclopedia::Put(const Article& article) {
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.Upsert(article);
  transaction.Commit();
}

void TestEncyclopedia::Put(const Picture& picture) {
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.Upsert(picture);
  transaction.Commit();
}

void TestEncyclopedia::RemoveArticle(int64_t id) {
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.DeleteArticle(id);
  transaction.Commit();
}

void TestEncyclopedia::RemovePicture(int64_t id) {
  Store& store = data_->GetStore();
  WriteTransaction transaction(store);
  store.DeletePicture(id);
  transaction.Commit();
}

void TestEncyclopedia::Reopen() {
  // Closes the old folder first; assigning alone would open the second while the first still held
  // the database.
  data_.reset();
  data_ = std::make_unique<ProgramFolder>(folder_, reporter_);
}

}  // namespace kalvoro::testing
