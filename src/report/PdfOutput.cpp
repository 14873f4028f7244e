#include "report/PdfOutput.h"

#include "report/Renderer.h"
#include "report/ReportMessages.h"

#include <QFile>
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
    const QString partial = path + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        writer.setTitle(options.title);
        writer.setCreator(QStringLiteral("Kodrix"));
        writer.setResolution(options.dotsPerInch);
        if (!report.pages.empty())
            writer.setPageLayout(layoutFor(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            QFile::remove(partial);
            return Status::failure(pdfNotWrittenMessage(path, QStringLiteral("无法创建文件")));
        }
        RenderOptions render;
        render.dotsPerInch = options.dotsPerInch;
        for (size_t i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(report.pages[i]));
                if (!writer.newPage()) {
                    painter.end();
                    QFile::remove(partial);
                    return Status::failure(pdfNotWrittenMessage(path, QStringLiteral("无法开始新的一页")));
                }
            }
            paintPage(painter, report, static_cast<int>(i), render);
        }
        if (!painter.end()) {
            QFile::remove(partial);
            return Status::failure(pdfNotWrittenMessage(path, QStringLiteral("写入未完成")));
        }
    }
    if (QFileInfo(partial).size() <= 0) {
        QFile::remove(partial);
        return Status::failure(pdfNotWrittenMessage(path, QStringLiteral("写入未完成")));
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return Status::failure(pdfNotWrittenMessage(path, QStringLiteral("无法替换原文件")));
    }
    return {};
}

} // namespace kodrix::report
