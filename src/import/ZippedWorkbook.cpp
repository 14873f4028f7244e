// Tells an .xlsx workbook from an .ods spreadsheet by the parts inside the archive.
#include "import/ImportMessages.h"
#include "import/Workbook.h"
#include "import/ZipWorkbooks.h"

namespace kodrix {

namespace {

// An OpenDocument package names its kind in its first entry.
bool isOpenDocumentSpreadsheet(const ZipArchive &archive) {
    auto mimetype = ZipEntry::open(archive, QStringLiteral("mimetype"), 1024);
    if (!mimetype)
        return false;
    return (*mimetype)->readAll().trimmed() == "application/vnd.oasis.opendocument.spreadsheet";
}

} // namespace

Result<std::unique_ptr<Workbook>> openZippedWorkbook(const QString &file) {
    auto archive = ZipArchive::open(file);
    if (!archive)
        return Result<std::unique_ptr<Workbook>>::failure(archive.error());
    if (isOpenDocumentSpreadsheet(**archive))
        return openOdsWorkbook(**archive);
    if ((*archive)->contains(QStringLiteral("[Content_Types].xml")))
        return openXlsxWorkbook(**archive);
    return Result<std::unique_ptr<Workbook>>::failure(notAWorkbookMessage(file));
}

} // namespace kodrix
