#pragma once

#include "store/ContentType.h"

#include <vector>

namespace kodrix {

// Which record grid columns (in gridColumns() order) a content type shows: every column but
// the last eleven is hidden, then the type's own columns are shown again.
std::vector<bool> typeColumnsShown(ContentType contentType);

} // namespace kodrix
