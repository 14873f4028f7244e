#pragma once

#include <QString>

namespace kodrix::update {

// Size text of the progress line: whole kilobytes (rounded, halves to the even neighbour)
// up to 1000 KB, else megabytes with two decimals ("500 KB", "1000 KB", "0.98 MB").
QString formatSize(qint64 bytes);

} // namespace kodrix::update
