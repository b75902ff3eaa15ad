// Field positions of the article and picture tables. Downloaded records are
// stored field by field by position, so these numbers are the order of the
// server's records as well; the client and the server share this header.
#pragma once

namespace kalvoro {

enum ArticleField : int {
  kArticleId = 0,          // whole number, primary key
  kArticleVer = 1,         // whole number, the server's edition of this text
  kArticleRedirect = 2,    // "0" ordinary article, "1" redirect entry
  kArticleTitle = 3,       // upper-case title
  kArticleTime = 4,        // "YYYY-MM-DD HH:MM"
  kArticleStatus = 5,      // short status code of the text
  kArticlePrefixType = 6,  // 0 article, 1 date, 2 century, 3 year
  kArticleAuthor = 7,      // stored and compared, never interpreted
  kArticleText = 8,        // wiki markup
};
inline constexpr int kArticleFieldCount = 9;
// An index record of the server carries every field but the text.
inline constexpr int kArticleIndexFieldCount = 8;

enum PictureField : int {
  kPictureId = 0,        // picture number, names the files
  kPictureFolder = 1,    // collection folder, 3 characters
  kPictureTitle = 2,     // caption
  kPictureKeywords = 3,  // stored, never compared or shown
  kPictureTime = 4,      // time of the last change
  kPictureLoaded = 5,    // outcome of the file download (client's own)
};
inline constexpr int kPictureFieldCount = 6;
// A picture record of the server carries every field but LOADED.
inline constexpr int kPictureRecordFieldCount = 5;

// Page kinds held in PREFIX_TYPE.
enum PrefixType : int {
  kPrefixArticle = 0,
  kPrefixDate = 1,
  kPrefixCentury = 2,
  kPrefixYear = 3,
};

}  // namespace kalvoro
