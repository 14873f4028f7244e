#pragma once

#include "common/Result.h"
#include "report/Layout.h"

#include <QString>

namespace kodrix::report {

struct PdfOptions {
    QString title;
    int dotsPerInch = 600;
};

// Writes every prepared page to a PDF file (vector text with embedded fonts, each page at its
// own paper size). The file is replaced in one step when complete (writeFileAtomically): a
// failed write leaves the old file as it was. A path that names something other than a regular
// file (a folder, a device, a fifo; links followed) is refused before anything is laid out.
Status writePdf(const PreparedReport &report, const QString &path, const PdfOptions &options = {});

} // namespace kodrix::report
