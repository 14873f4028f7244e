#pragma once

#include "common/Result.h"

#include <QString>

namespace kodrix {

// Makes sure `path` is a folder that only this user can change: it is created with mode
// 700 when absent; an existing one is taken only when it is a real folder (not a symbolic
// link) owned by this user and not writable by group or others. An existing folder is
// never changed; one that fails the test is refused with a message naming it.
Result<QString> ensurePrivateFolder(const QString &path);

} // namespace kodrix
