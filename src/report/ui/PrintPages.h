#pragma once

#include "common/Result.h"
#include "report/Layout.h"

#include <QPageLayout>

class QPrinter;

namespace kodrix::report {

// The paper of a prepared page, its orientation and the style's margins.
QPageLayout pageLayoutOf(const PreparedPage &page);

// Prints the prepared pages in the printer's page range, each on paper of its own size
// unless `keepPrinterLayout` (the user chose the paper in the page setup). May run on a
// worker thread.
Status printReport(QPrinter &printer, const PreparedReport &report, bool keepPrinterLayout);

// A print job without a dialog: the printer by its name (empty: the system's default), copies
// and the pages (1-based, inclusive; 0 for "all").
struct PrintJob {
    QString printer;
    int copies = 1;
    int firstPage = 0, lastPage = 0;
    QString title; // the job's name in the print system
};

// Prints through the system's print service, by the same road as the preview's 打印: a job on
// a named printer, painted by printReport. Fails, saying so, when no printer is installed or
// the named one is unknown.
Status printOnPrinter(const PreparedReport &report, const PrintJob &job);

} // namespace kodrix::report
