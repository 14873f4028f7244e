/*
 * Turns a print style file into laid-out pages for preview, and into a PDF file. loadSheet runs
 * its checks in order (output folder, listed style, existing file, readable style) and hands the
 * document to bindRecords, which binds it to the output folder and picture suffix and pairs it
 * with shared SheetData built from the records. designPreviewSheet binds an in-memory design the
 * same way but falls back to the bare design. writeSheetPdf and writeBareStylePdf check the PDF
 * target, then load, lay out and write, in that order.
 */
#include "styles/SheetPreview.h"

#include "report/Fr3Reader.h"
#include "report/PdfOutput.h"
#include "report/ReportMessages.h"
#include "styles/PdfTarget.h"
#include "styles/SheetBinding.h"
#include "styles/StyleMessages.h"
#include "styles/StyleTypes.h"

#include <QFileInfo>

namespace kodrix {

QString previewFailedMessage(const QString &reason) {
    return style_text::kPreviewFailed + QLatin1Char('\n') + reason;
}

namespace {

// The same folder test as loadSheet, plus at least one record; designPreviewSheet only tries
// binding when this holds.
bool codesMade(const SheetRequest &request, const RecordSet &records) {
    return !request.savepath.isEmpty() && QFileInfo(request.savepath).isDir() && !records.isEmpty();
}

Result<BoundSheet> bindRecords(report::Document document, const SheetRequest &request,
                               const RecordSet &records) {
    // The binding works on this function's own copy of the document, so a caller passing an
    // lvalue, as designPreviewSheet does, keeps its design unchanged for the fallback.
    if (Status bound = bindSheet(document, request.savepath, pictureTypeSuffix(request.picturetype)); !bound)
        return Result<BoundSheet>::failure(bound.failureInfo()); // the binding's messages are whole
    return BoundSheet{
        std::move(document),
        std::make_shared<SheetData>(
            records, pictureCarrierText(request.savepath, pictureTypeSuffix(request.picturetype)))};
}

} // namespace

Result<BoundSheet> loadSheet(const StyleRegistry &styles, const SheetRequest &request,
                             const RecordSet &records) {
    using R = Result<BoundSheet>;
    // Checked before the style is looked up, so with no output folder the answer is kNotGenerated
    // whatever the style.
    if (request.savepath.isEmpty() || !QFileInfo(request.savepath).isDir())
        return R::failure(style_text::kNotGenerated);
    auto path = styles.styleFile(request.styleName);
    if (!path)
        return R::failure(path.error());
    // A listed style whose file is gone: the message gets the style folder path plus the name, to
    // which styleFileMissing appends ".fr3".
    if (!QFileInfo(*path).isFile())
        return R::failure(style_text::styleFileMissing(styleFolderPath(styles.folder()) + request.styleName));

    auto document = report::readFr3File(*path);
    if (!document)
        return R::failure(previewFailedMessage(document.error()));
    return bindRecords(std::move(document).value(), request, records);
}

BoundSheet designPreviewSheet(report::Document design, const SheetRequest &request,
                              const RecordSet &records) {
    if (codesMade(request, records)) {
        // A failed binding is dropped here without its reason, and the bare design is previewed
        // instead.
        if (auto sheet = bindRecords(design, request, records))
            return std::move(sheet).value();
    }
    return BoundSheet{std::move(design), nullptr};
}

Result<report::Document> loadBareStyle(const StyleRegistry &styles, const QString &styleName) {
    using R = Result<report::Document>;
    auto path = styles.styleFile(styleName);
    if (!path)
        return R::failure(path.error());
    if (!QFileInfo(*path).isFile())
        return R::failure(style_text::styleFileMissing(styleName));
    return report::readFr3File(*path);
}

report::PreparedReport prepareSheet(const BoundSheet &sheet, const report::LayoutOptions &options) {
    report::PreparedReport prepared = report::prepareReport(sheet.document, sheet.data, options);
    if (prepared.pageCapReached) {
        // Zero when the sheet has no data, or rowCount gives no value for the set.
        const int records = sheet.data ? sheet.data->rowCount(kSheetDataSet).value_or(0) : 0;
        prepared.refusal = style_text::sheetTooLong(options.maxPages, prepared.dataRowsPlaced, records);
        // Every page is dropped so a partial sheet is never shown or written; e.g. maxPages 50
        // with 480 rows placed of 600 records gives the refusal with 50, 480 and 600.
        prepared.pages.clear();
    }
    return prepared;
}

report::PreparedReport prepareBareStyle(const report::Document &document) {
    return report::prepareReport(document, nullptr);
}

namespace {

// Writes the pages, or nothing when the sheet was refused (past its page cap) or its layout
// given up on a work limit.
Status writePrepared(const report::PreparedReport &prepared, const QString &styleName,
                     const QString &pdfFile) {
    // A work limit is reported ahead of a refusal; either one keeps writePdf from running.
    if (prepared.overLimit)
        return Status::failure(report::workLimitMessage(styleName, *prepared.overLimit));
    if (!prepared.refusal.isEmpty())
        return Status::failure(prepared.refusal);
    return report::writePdf(prepared, pdfFile, {styleName});
}

} // namespace

Status writeSheetPdf(const StyleRegistry &styles, const SheetRequest &request, const RecordSet &records,
                     const QString &pdfFile, const report::LayoutOptions &options) {
    // The target is checked before any style file is read.
    if (Status target = checkPdfTarget(styles.folder(), pdfFile); !target)
        return target;
    auto sheet = loadSheet(styles, request, records);
    if (!sheet)
        return Status::failure(sheet.error());
    return writePrepared(prepareSheet(*sheet, options), request.styleName, pdfFile);
}

Status writeBareStylePdf(const StyleRegistry &styles, const QString &styleName, const QString &pdfFile) {
    if (Status target = checkPdfTarget(styles.folder(), pdfFile); !target)
        return target;
    auto document = loadBareStyle(styles, styleName);
    if (!document)
        return Status::failure(document.error());
    return writePrepared(prepareBareStyle(*document), styleName, pdfFile);
}

} // namespace kodrix
