#include "store/record_text.h"

#include "store/article_fields.h"

namespace kalvoro {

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

}  // namespace kalvoro
