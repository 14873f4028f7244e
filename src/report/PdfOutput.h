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
// failed write leaves the old file as it was.
Status writePdf(const PreparedReport &report, const QString &path, const PdfOptions &options = {});

} // namespace kodrix::report
