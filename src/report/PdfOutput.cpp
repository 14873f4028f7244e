#include "report/PdfOutput.h"

#include "report/Renderer.h"
#include "report/ReportMessages.h"

#include "common/FileWrite.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kodrix::report {

namespace {

QPageLayout layoutFor(const PreparedPage &page) {
    // The prepared page gives the paper as placed; the PDF page gets exactly that size.
    const QPageSize size(page.paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

Status writePdf(const PreparedReport &report, const QString &path, const PdfOptions &options) {
    // The rename below would put a regular file in place of a device node or a fifo.
    if (const QFileInfo target(path); target.exists() && !target.isFile())
        return Status::failure(pdfTargetNotRegularMessage(path));
    // Painted into memory, then written beside the old file and renamed over it in one step:
    // the user's previous PDF stays whole until the new one is complete.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(options.title);
        writer.setCreator(QStringLiteral("Kodrix"));
        writer.setResolution(options.dotsPerInch);
        if (!report.pages.empty())
            writer.setPageLayout(layoutFor(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            return Status::failure(pdfNotWrittenMessage(path, kPdfNotCreatedReason));
        RenderOptions render;
        render.dotsPerInch = options.dotsPerInch;
        for (size_t i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(report.pages[i]));
                if (!writer.newPage()) {
                    painter.end();
                    return Status::failure(pdfNotWrittenMessage(path, kPdfPageNotStartedReason));
                }
            }
            paintPage(painter, report, static_cast<int>(i), render);
        }
        if (!painter.end() || bytes.isEmpty())
            return Status::failure(pdfNotWrittenMessage(path, kPdfNotFinishedReason));
    }
    if (Status written = writeFileAtomically(path, bytes); !written)
        return Status::failure(pdfNotWrittenMessage(path, written.reason()));
    return {};
}

} // namespace kodrix::report
