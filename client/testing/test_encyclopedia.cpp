#include "testing/test_encyclopedia.h"

#include <filesystem>

#include "testing/test_folders.h"

namespace kalvoro::testing {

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
  data_.reset();
  data_ = std::make_unique<ProgramFolder>(folder_, reporter_);
}

}  // namespace kalvoro::testing
