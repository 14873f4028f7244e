#include "styles/SheetPreview.h"

#include "report/Fr3Reader.h"
#include "report/PdfOutput.h"
#include "report/ReportMessages.h"
#include "styles/SheetBinding.h"
#include "styles/StyleMessages.h"
#include "styles/StyleTypes.h"

#include <QFileInfo>

namespace kodrix {

QString previewFailedMessage(const QString &reason) {
    return reason.startsWith(style_text::kPreviewFailed)
               ? reason
               : style_text::kPreviewFailed + QLatin1Char('\n') + reason;
}

namespace {

bool codesMade(const SheetRequest &request, const RecordSet &records) {
    return !request.savepath.isEmpty() && QFileInfo(request.savepath).isDir() && !records.isEmpty();
}

Result<BoundSheet> bindRecords(report::Document document, const SheetRequest &request,
                               const RecordSet &records) {
    if (Status bound = bindSheet(document, request.savepath, request.picturetype); !bound)
        return Result<BoundSheet>::failure(previewFailedMessage(bound.error()));
    return BoundSheet{
        std::move(document),
        std::make_shared<SheetData>(records, pictureCarrierText(request.savepath, request.picturetype))};
}

} // namespace

Result<BoundSheet> loadSheet(const ProgramFolder &folder, const SheetRequest &request,
                             const RecordSet &records) {
    using R = Result<BoundSheet>;
    if (request.savepath.isEmpty() || !QFileInfo(request.savepath).isDir())
        return R::failure(style_text::kNotGenerated);
    const QString path = stylePath(folder, request.styleName);
    if (!QFileInfo(path).isFile())
        return R::failure(style_text::styleFileMissing(styleFolderPath(folder) + request.styleName));

    auto document = report::readFr3File(path);
    if (!document)
        return R::failure(previewFailedMessage(document.error()));
    return bindRecords(std::move(document).value(), request, records);
}

BoundSheet designPreviewSheet(report::Document design, const SheetRequest &request,
                              const RecordSet &records) {
    if (codesMade(request, records)) {
        if (auto sheet = bindRecords(design, request, records))
            return std::move(sheet).value();
    }
    return BoundSheet{std::move(design), nullptr};
}

Result<report::Document> loadBareStyle(const ProgramFolder &folder, const QString &styleName) {
    const QString path = stylePath(folder, styleName);
    if (!QFileInfo(path).isFile())
        return Result<report::Document>::failure(style_text::styleFileMissing(styleName));
    return report::readFr3File(path);
}

report::PreparedReport prepareSheet(const BoundSheet &sheet) {
    return report::prepareReport(sheet.document, sheet.data);
}

report::PreparedReport prepareBareStyle(const report::Document &document) {
    return report::prepareReport(document, nullptr);
}

namespace {

// Writes the pages, or nothing when the layout was given up on a work limit.
Status writePrepared(const report::PreparedReport &prepared, const QString &styleName,
                     const QString &pdfFile) {
    if (prepared.overLimit)
        return Status::failure(report::workLimitMessage(styleName, *prepared.overLimit));
    return report::writePdf(prepared, pdfFile, {styleName});
}

} // namespace

Status writeSheetPdf(const ProgramFolder &folder, const SheetRequest &request, const RecordSet &records,
                     const QString &pdfFile) {
    auto sheet = loadSheet(folder, request, records);
    if (!sheet)
        return Status::failure(sheet.error());
    return writePrepared(prepareSheet(*sheet), request.styleName, pdfFile);
}

Status writeBareStylePdf(const ProgramFolder &folder, const QString &styleName, const QString &pdfFile) {
    auto document = loadBareStyle(folder, styleName);
    if (!document)
        return Status::failure(document.error());
    return writePrepared(prepareBareStyle(*document), styleName, pdfFile);
}

} // namespace kodrix
