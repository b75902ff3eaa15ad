// The server's records as the store's values, and the comparison of a local
// record with the server's index record.
#pragma once

#include "sync/reply_fields.h"
#include "store/store.h"

namespace kalvoro {

// The article of a record of every article field, taking the record's texts
// over. Throws Error (the run stops) when a number field holds anything else.
Article ArticleFromRecord(ReplyRecord&& record);
// The picture of a record of the server's picture fields (no LOADED).
Picture PictureFromRecord(const ReplyRecord& record);

// Whether the local record matches the server's index record field by field,
// each compared in its text form.
bool SameIndexFields(const Article& local, const ReplyRecord& server);
bool SamePictureFields(const Picture& local, const ReplyRecord& server);

}  // namespace kalvoro
