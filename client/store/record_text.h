// The text form of a record's fields, as the synchronization protocol carries
// them and as the client always compared them: whole numbers in decimal, a
// redirect as "1" or "0", a missing value as "".
#pragma once

#include <string>

#include "store/store.h"

namespace kalvoro {

// Field positions as in article_fields.h.
std::string ArticleFieldText(const Article& article, int field);
std::string PictureFieldText(const Picture& picture, int field);

}  // namespace kalvoro
