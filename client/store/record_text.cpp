#include "store/record_text.h"

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"

namespace kalvoro {

using namespace literals;

std::string ArticleFieldText(const Article& article, int field) {
  switch (field) {
    case kArticleId: return std::to_string(article.id);
    case kArticleVer: return std::to_string(article.version);
    case kArticleRedirect: return article.redirect ? "1" : "0";
    case kArticleTitle: return article.title;
    case kArticleTime: return article.time;
    case kArticleStatus: return article.status;
    case kArticlePrefixType: return article.prefix_type ? std::to_string(*article.prefix_type) : std::string();
    case kArticleAuthor: return article.author;
    case kArticleText: return article.text;
    default: return {};
  }
}

std::string PictureFieldText(const Picture& picture, int field) {
  switch (field) {
    case kPictureId: return std::to_string(picture.id);
    case kPictureFolder: return picture.folder;
    case kPictureTitle: return picture.title;
    case kPictureKeywords: return picture.keywords;
    case kPictureTime: return picture.time;
    case kPictureLoaded: return picture.loaded ? (*picture.loaded ? "True" : "False") : "";
    default: return {};
  }
}

namespace {

const std::string& FieldOf(const std::vector<std::string>& fields, int field) {
  static const std::string kMissing;
  return static_cast<size_t>(field) < fields.size() ? fields[static_cast<size_t>(field)] : kMissing;
}

std::optional<int64_t> NumberOf(const std::vector<std::string>& fields, int field) {
  const std::string& text = FieldOf(fields, field);
  if (text.empty()) return std::nullopt;
  return ReadInteger(text);
}

std::optional<bool> FlagOf(const std::vector<std::string>& fields, int field) {
  const std::string text = UpperCase(FieldOf(fields, field));
  if (text.empty()) return std::nullopt;
  for (const std::string_view word : {"TRUE", "T", "1", "YES"})
    if (text == word) return true;
  for (const std::string_view word : {"FALSE", "F", "0", "NO"})
    if (text == word) return false;
  throw Error("'" + FieldOf(fields, field) + std::string("' не является логическим значением"_cp));
}

}  // namespace

Article ArticleFromFieldTexts(std::vector<std::string>&& fields) {
  if (fields.size() < kArticleFieldCount) fields.resize(kArticleFieldCount);
  Article article;
  article.id = NumberOf(fields, kArticleId).value_or(0);
  article.version = NumberOf(fields, kArticleVer).value_or(0);
  article.redirect = fields[kArticleRedirect] == "1";
  article.title = std::move(fields[kArticleTitle]);
  article.time = std::move(fields[kArticleTime]);
  article.status = std::move(fields[kArticleStatus]);
  article.prefix_type = NumberOf(fields, kArticlePrefixType);
  article.author = std::move(fields[kArticleAuthor]);
  article.text = std::move(fields[kArticleText]);
  return article;
}

Article ArticleFromFieldTexts(const std::vector<std::string>& fields) {
  return ArticleFromFieldTexts(std::vector<std::string>(fields));
}

Picture PictureFromFieldTexts(const std::vector<std::string>& fields) {
  Picture picture;
  picture.id = NumberOf(fields, kPictureId).value_or(0);
  picture.folder = FieldOf(fields, kPictureFolder);
  picture.title = FieldOf(fields, kPictureTitle);
  picture.keywords = FieldOf(fields, kPictureKeywords);
  picture.time = FieldOf(fields, kPictureTime);
  picture.loaded = FlagOf(fields, kPictureLoaded);
  return picture;
}

}  // namespace kalvoro
