#pragma once

#include "common/Result.h"

#include <QString>

namespace kodrix {

// A style name is the base name of one file directly in the style folder, never a path: it
// is refused when it is empty, starts with a dot, holds "..", "/", "\" or a control character
// (NUL included). Every command that turns a name into a style file asks this first.
Status checkStyleName(const QString &name);

// The name with its control characters written as "\xNN", for messages.
QString visibleStyleName(const QString &name);

} // namespace kodrix
