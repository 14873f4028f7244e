/*
 * Turns a byte count into the progress line's size text.
 */
#include "update/SizeText.h"

namespace kodrix::update {

QString formatSize(qint64 bytes) {
    qint64 kb = bytes / 1024;
    const qint64 rest = bytes % 1024;
    // Example: 1536 bytes is 1 KB with 512 left over; 1 is odd, so the result is 2 KB.
    if (rest > 512 || (rest == 512 && kb % 2 != 0))
        ++kb;
    if (kb <= 1000)
        return QString::asprintf("%lld KB", static_cast<long long>(kb));
    return QString::asprintf("%.2f MB", static_cast<double>(kb) / 1024.0);
}

} // namespace kodrix::update
