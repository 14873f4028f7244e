#pragma once

#include "common/Result.h"
#include "report/Layout.h"

#include <QPageLayout>

class QPrinter;

namespace kodrix::report {

// The paper of a prepared page, its orientation and no margins.
QPageLayout pageLayoutOf(const PreparedPage &page);

// Prints the prepared pages in the printer's page range, each on paper of its own size
// unless `keepPrinterLayout` (the user chose the paper in the page setup). May run on a
// worker thread.
Status printReport(QPrinter &printer, const PreparedReport &report, bool keepPrinterLayout);

} // namespace kodrix::report
