#pragma once

#include <QString>

#include <vector>

namespace kodrix {

// Which record grid columns (in gridColumns() order) a content type shows: every column but
// the last eleven is hidden, then the type's own columns are shown again. A text that is none
// of the nine type names shows only the always-shown columns.
std::vector<bool> typeColumnsShown(const QString &contentType);

} // namespace kodrix
