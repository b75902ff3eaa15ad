// The text form of a record's fields, as the synchronization protocol carries
// them, as sources and tests write them, and as the client always compared
// them: whole numbers in decimal, a redirect as "1" or "0", a download flag as
// "True" or "False", a missing value as "".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace kalvoro {

// Field positions as in article_fields.h.
std::string ArticleFieldText(const Article& article, int field);
std::string PictureFieldText(const Picture& picture, int field);
// Whether the field's text form is `text`, told without making that text.
bool ArticleFieldIs(const Article& article, int field, std::string_view text);
bool PictureFieldIs(const Picture& picture, int field, std::string_view text);

// The value of a record's field texts in field order. Whole numbers read by
// the integer-text rule, a redirect is "1", a download flag reads "True",
// "T", "Yes", "1" or "False", "F", "No", "0" in any case; "" is a missing value, and so is a field
// left off the end. Throws Error naming the text that does not read.
Article ArticleFromFieldTexts(const std::vector<std::string>& fields);
// The same taking the texts over instead of copying them.
Article ArticleFromFieldTexts(std::vector<std::string>&& fields);
Picture PictureFromFieldTexts(const std::vector<std::string>& fields);

}  // namespace kalvoro
