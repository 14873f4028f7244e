#pragma once

#include "common/Result.h"
#include "report/Document.h"

#include <QByteArray>

namespace kodrix::report {

// Writes the document as UTF-8 XML with standalone="no" (so that every reader takes it as UTF-8),
// numbers of the known numeric attributes with a decimal point, control characters and markup
// characters as character references. Unknown elements and attributes are written as read.
QByteArray writeFr3(const Document &document);

// Writes atomically: the old file stays whole when the write fails.
Status writeFr3File(const Document &document, const QString &path);

} // namespace kodrix::report
