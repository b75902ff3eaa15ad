// The rows of a record as every writer of the store's tables stores them:
// the store's own writes and a bulk load share these statements and bindings.
#pragma once

#include <string_view>

#include "store/store.h"

namespace kalvoro {

class Statement;

// Both bind the article's columns in the order BindArticleRow gives them.
inline constexpr std::string_view kInsertArticleSql =
    "INSERT INTO articles (ver, redirect, title, time, status, prefix_type, author, title_key, id) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr std::string_view kUpdateArticleSql =
    "UPDATE articles SET ver = ?, redirect = ?, title = ?, time = ?, status = ?, prefix_type = ?, author = ?, "
    "title_key = ? WHERE id = ?";
inline constexpr std::string_view kInsertArticleTextSql = "INSERT INTO article_texts (id, text) VALUES (?, ?)";
inline constexpr std::string_view kInsertPictureSql =
    "INSERT INTO pictures (folder, title, keywords, time, loaded, id) VALUES (?, ?, ?, ?, ?, ?)";
inline constexpr std::string_view kUpdatePictureSql =
    "UPDATE pictures SET folder = ?, title = ?, keywords = ?, time = ?, loaded = ? WHERE id = ?";

void BindArticleRow(Statement& statement, const Article& article);
void BindArticleText(Statement& statement, const Article& article);
void BindPictureRow(Statement& statement, const Picture& picture);

}  // namespace kalvoro
