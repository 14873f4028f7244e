#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"
#include "picture/PictureType.h"
#include "report/Document.h"
#include "report/Layout.h"
#include "store/RecordSet.h"
#include "styles/SheetData.h"
#include "styles/StyleRegistry.h"

#include <QString>

#include <memory>

namespace kodrix {

// A style read from its file and bound to the record list, ready to be laid out; without
// data it is laid out bare.
struct BoundSheet {
    report::Document document;
    std::shared_ptr<const SheetData> data;
};

// What the sheet preview needs to know besides the records.
struct SheetRequest {
    QString styleName;
    QString savepath; // output folder, as the settings show it now
    std::optional<PictureType> picturetype;
};

// The checks and the binding of the sheet preview, in its order: the output folder must
// exist (else "二维码没有生成…"), the style must be a listed style (StyleRegistry::styleFile)
// whose file exists (else the message with its full path), the style must read and bind (else
// "预览出错！" and why). The style file is only read.
Result<BoundSheet> loadSheet(const StyleRegistry &styles, const SheetRequest &request,
                             const RecordSet &records);

// The designer's preview of a design: laid out with the records when their codes have been
// made (the output folder exists and the list has records) and the design binds to them, else
// the bare design, as the style list previews it. The design itself is not changed.
BoundSheet designPreviewSheet(report::Document design, const SheetRequest &request, const RecordSet &records);

// The style as designed, without records, for the style list's bare preview: a listed style
// (StyleRegistry::styleFile); a missing file gives the message naming the style.
Result<report::Document> loadBareStyle(const StyleRegistry &styles, const QString &styleName);

// The pages of a bound sheet, and of a bare style; [Date] and [Time] print the moment of the call.
// A sheet that needs more than `options.maxPages` pages gives no pages and, as its refusal, how
// many records fit (style_text::sheetTooLong): records are never left out unnoticed.
report::PreparedReport prepareSheet(const BoundSheet &sheet, const report::LayoutOptions &options = {});
report::PreparedReport prepareBareStyle(const report::Document &document);

// "预览出错！" with the reason on a second line.
QString previewFailedMessage(const QString &reason);

// Lays out and writes the sheet, or the bare style, as a PDF file.
// A refused sheet (prepareSheet) writes nothing and gives its refusal.
Status writeSheetPdf(const StyleRegistry &styles, const SheetRequest &request, const RecordSet &records,
                     const QString &pdfFile, const report::LayoutOptions &options = {});
Status writeBareStylePdf(const StyleRegistry &styles, const QString &styleName, const QString &pdfFile);

} // namespace kodrix
