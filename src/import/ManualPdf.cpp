/*
 * Lays out markdown source text as a rich-text document and prints it into an in-memory A4 PDF;
 * writeManualPdf reads a UTF-8 source file, passes it through manualPdf and hands the bytes to
 * writeFileAtomically.
 */
#include "import/ManualPdf.h"

#include "common/FileWrite.h"
#include "import/ImportMessages.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace kodrix {

QByteArray manualPdf(const QString &source) {
    QTextDocument document;
    QFont font;
    // The families are tried in order, so whichever of these fonts the machine has is used.
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("Droid Sans Fallback")});
    font.setPointSizeF(11);
    document.setDefaultFont(font);
    document.setMarkdown(source, QTextDocument::MarkdownNoHTML);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before the buffer's bytes are
        // returned.
        QPdfWriter pdf(&buffer);
        // The first line with every "# " removed: "# User manual" gives the title "User manual".
        pdf.setTitle(source.section(QLatin1Char('\n'), 0, 0).remove(QStringLiteral("# ")));
        pdf.setCreator(QStringLiteral("Kodrix"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        pdf.setResolution(300);
        document.print(&pdf);
    }
    return bytes;
}

Status writeManualPdf(const QString &sourceFile, const QString &pdfFile) {
    QFile in(sourceFile);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(ErrorKind::Unreadable,
                               documentUnreadableMessage(sourceFile, in.errorString()));
    return writeFileAtomically(pdfFile, manualPdf(QString::fromUtf8(in.readAll())));
}

} // namespace kodrix
