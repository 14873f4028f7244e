#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace kodrix {

// Replaces the file at `path` with `bytes` as one step: the bytes go to the temporary file
// `path` + ".tmp" beside it, which is written, flushed to disk and only then renamed over
// the old file. Two processes must not write one path at once.
// When any step fails the old file stays whole, the temporary file is removed and the
// failure carries the system's reason.
Status writeFileAtomically(const QString &path, const QByteArray &bytes);

// Writes `bytes` to `path` directly (creating or truncating it), checking every write and the
// close; on failure the half-written file is removed.
Status writeFileChecked(const QString &path, const QByteArray &bytes);

} // namespace kodrix
