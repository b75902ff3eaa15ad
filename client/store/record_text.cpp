/*
 * Converts articles and pictures to field texts, compares single fields with a text, and builds
 * records back from lists of texts. The two visitors hold the mapping from field position to
 * member and pass the value to a number or a text callable. Producing and comparing texts differ
 * only in those callables, so they cannot disagree about which field is which. Reading uses
 * FieldOf, NumberOf and FlagOf, which treat a field missing from the end like an empty one.
 */
#include "store/record_text.h"

#include <charconv>

#include "store/article_fields.h"
#include "text/cp1251.h"
#include "text/cp1251_literal.h"
#include "text/error.h"
#include "text/integer_text.h"

namespace kalvoro {

using namespace literals;

namespace {

// Calls `number` with the value of a number field and `text` with the text of
// any other field (a missing number is the text "").
template <typename Result, typename Number, typename Text>
Result VisitArticleField(const Article& article, int field, Number number, Text text) {
  switch (field) {
    case kArticleId: return number(article.id);
    case kArticleVer: return number(article.version);
    case kArticleRedirect: return text(article.redirect ? "1" : "0");
    case kArticleTitle: return text(article.title);
    case kArticleTime: return text(article.time);
    case kArticleStatus: return text(article.status);
    case kArticlePrefixType: return article.prefix_type ? number(*article.prefix_type) : text("");
    case kArticleAuthor: return text(article.author);
    case kArticleText: return text(article.text);
    // An unknown position reads as the empty text, so comparing it with "" succeeds.
    default: return text("");
  }
}

template <typename Result, typename Number, typename Text>
Result VisitPictureField(const Picture& picture, int field, Number number, Text text) {
  switch (field) {
    case kPictureId: return number(picture.id);
    case kPictureFolder: return text(picture.folder);
    case kPictureTitle: return text(picture.title);
    case kPictureKeywords: return text(picture.keywords);
    case kPictureTime: return text(picture.time);
    // The outer test asks whether the flag is set at all and the inner one for its value: unset
    // gives "", set gives "True" or "False".
    case kPictureLoaded: return text(picture.loaded ? (*picture.loaded ? "True" : "False") : "");
    default: return text("");
  }
}

std::string NumberText(int64_t number) { return std::to_string(number); }
std::string Text(std::string_view text) { return std::string(text); }

// Compares a field with one text without making the field's text.
struct FieldIs {
  std::string_view text;
  bool operator()(int64_t number) const {
    // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run out
    // of room and its error code needs no check.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    // to_chars writes no terminating null, so the length comes from the end pointer. The match is
    // exact: 7 equals "7" but not "007".
    return text == std::string_view(digits, static_cast<size_t>(end - digits));
  }
  bool operator()(std::string_view field) const { return text == field; }
};

}  // namespace

std::string ArticleFieldText(const Article& article, int field) {
  return VisitArticleField<std::string>(article, field, NumberText, Text);
}

std::string PictureFieldText(const Picture& picture, int field) {
  return VisitPictureField<std::string>(picture, field, NumberText, Text);
}

bool ArticleFieldIs(const Article& article, int field, std::string_view text) {
  // One object serves as both callables: the argument type selects the overload, and a literal
  // such as "1" converts to string_view, never to int64_t.
  const FieldIs is{text};
  return VisitArticleField<bool>(article, field, is, is);
}

bool PictureFieldIs(const Picture& picture, int field, std::string_view text) {
  const FieldIs is{text};
  return VisitPictureField<bool>(picture, field, is, is);
}

namespace {

const std::string& FieldOf(const std::vector<std::string>& fields, int field) {
  // Static, because the function returns a reference that must stay valid after it returns.
  static const std::string kMissing;
  // A negative position becomes a huge value in the cast and so also counts as missing.
  return static_cast<size_t>(field) < fields.size() ? fields[static_cast<size_t>(field)] : kMissing;
}

std::optional<int64_t> NumberOf(const std::vector<std::string>& fields, int field) {
  const std::string& text = FieldOf(fields, field);
  // Decided before ReadInteger, so that a missing number is no error. Callers choose what it
  // means: ID and version become 0, while prefix_type stays unset.
  if (text.empty()) return std::nullopt;
  return ReadInteger(text);
}

std::optional<bool> FlagOf(const std::vector<std::string>& fields, int field) {
  // Only the comparison uses the upper-cased copy, so "yes" matches "YES" while the error below
  // quotes the text as it was given.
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
  // Makes every position below valid to index, since the fields are accessed directly; the added
  // ones are empty and read as missing. Longer lists keep their extra fields, which are ignored.
  if (fields.size() < kArticleFieldCount) fields.resize(kArticleFieldCount);
  Article article;
  article.id = NumberOf(fields, kArticleId).value_or(0);
  article.version = NumberOf(fields, kArticleVer).value_or(0);
  // Any text other than exactly "1" means no redirect, without an error, unlike the flag of a
  // picture.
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
  // The temporary copy selects the overload that moves the texts out, so the caller's list stays
  // unchanged.
  return ArticleFromFieldTexts(std::vector<std::string>(fields));
}

// Reads through FieldOf, so a short list needs no resizing and the texts are copied. A flag or
// number that does not read ends in an exception, and no partly filled picture is returned.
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
