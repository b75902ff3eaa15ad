/*
 * Gives the store's own files the Database a Store holds.
 */
#include "store/sql_access.h"

#include "store/store.h"

namespace kalvoro {

Database& SqlAccess::Of(Store& store) { return *store.database_; }

}  // namespace kalvoro
