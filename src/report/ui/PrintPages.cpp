#include "report/ui/PrintPages.h"

#include "report/Renderer.h"
#include "report/ui/PreviewTexts.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace kodrix::report {

QPageLayout pageLayoutOf(const PreparedPage &page) {
    const QSizeF paper = page.landscape ? page.paperMm.transposed() : page.paperMm;
    // The style's margins are those of the paper as it lies, as QPageLayout takes them. The pages
    // are painted from the paper's corner whatever the margins; they are what page setup shows.
    return QPageLayout(QPageSize(paper, QPageSize::Millimeter),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, page.marginsMm,
                       QPageLayout::Millimeter);
}

namespace {

// The page's paper and margins; painting still starts at the paper's corner, as the pages are
// placed from it (a layout given to the printer would otherwise move the origin to its margins).
void usePageOf(QPrinter &printer, const PreparedPage &page) {
    printer.setPageLayout(pageLayoutOf(page));
    printer.setFullPage(true);
}

} // namespace

Status printReport(QPrinter &printer, const PreparedReport &report, bool keepPrinterLayout) {
    const int count = int(report.pages.size());
    int first = 0;
    int last = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(printer.fromPage() - 1, 0);
        last = std::min(printer.toPage() - 1, count - 1);
    }
    if (first > last)
        return {};
    printer.setFullPage(true);
    if (!keepPrinterLayout)
        usePageOf(printer, report.pages[size_t(first)]);
    QPainter painter;
    if (!painter.begin(&printer))
        return Status::failure(preview_text::kPrinterNotStarted);
    RenderOptions options;
    options.dotsPerInch = printer.resolution();
    for (int index = first; index <= last; ++index) {
        if (index > first) {
            if (!keepPrinterLayout)
                usePageOf(printer, report.pages[size_t(index)]);
            if (!printer.newPage())
                return Status::failure(preview_text::kPrintFailed);
        }
        paintPage(painter, report, index, options);
    }
    return painter.end() ? Status() : Status::failure(preview_text::kPrintFailed);
}

Status printOnPrinter(const PreparedReport &report, const PrintJob &job) {
    if (QPrinterInfo::availablePrinters().isEmpty())
        return Status::failure(preview_text::kNoPrinterInstalled);
    const QPrinterInfo target =
        job.printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(job.printer);
    if (target.isNull())
        return Status::failure(job.printer.isEmpty() ? preview_text::kNoDefaultPrinter
                                                     : preview_text::noSuchPrinter(job.printer));
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(job.title);
    printer.setCopyCount(std::max(1, job.copies));
    if (job.firstPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(job.firstPage, std::max(job.firstPage, job.lastPage));
    }
    return printReport(printer, report, false);
}

} // namespace kodrix::report
