#include "report/ui/PrintPages.h"

#include "report/Renderer.h"
#include "report/ui/PreviewTexts.h"

#include <QPainter>
#include <QPrinter>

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
        printer.setPageLayout(pageLayoutOf(report.pages[size_t(first)]));
    QPainter painter;
    if (!painter.begin(&printer))
        return Status::failure(preview_text::kPrinterNotStarted);
    RenderOptions options;
    options.dotsPerInch = printer.resolution();
    for (int index = first; index <= last; ++index) {
        if (index > first) {
            if (!keepPrinterLayout)
                printer.setPageLayout(pageLayoutOf(report.pages[size_t(index)]));
            if (!printer.newPage())
                return Status::failure(preview_text::kPrintFailed);
        }
        paintPage(painter, report, index, options);
    }
    return painter.end() ? Status() : Status::failure(preview_text::kPrintFailed);
}

} // namespace kodrix::report
