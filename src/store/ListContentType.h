#pragma once

#include "common/Result.h"
#include "store/ContentType.h"
#include "store/Database.h"

#include <QString>

#include <optional>

namespace kodrix {

// The content type of the working list, kept in the database beside the list so that the
// two change in one transaction: whatever moment the program is stopped at, the stored list
// and its stored type belong together. The settings file holds a copy of the type for
// older databases, which do not hold one.

// Stores `doctype` as the list's type. Call it inside the transaction that replaces the list.
Status storeListContentType(Database &database, ContentType doctype);

// The stored type, or nothing when this database has never stored one.
Result<std::optional<ContentType>> readListContentType(Database &database);

} // namespace kodrix
