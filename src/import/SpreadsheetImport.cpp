// Spreadsheet import: the whole list is replaced by the rows of one workbook.
#include "import/Import.h"
#include "import/ImportMessages.h"
#include "import/SheetRecords.h"
#include "qr/ContentType.h"
#include "settings/SettingsFile.h"
#include "store/ListContentType.h"

#include <QSet>

namespace kodrix {

namespace {

// Where a replacement stopped short, in the order the user is told: a sheet the import
// cannot read, then a file name that a later row repeats (compared exactly), then a row the
// database would not store.
struct Refusals {
    std::optional<QString> sheet;
    std::optional<QString> repeatedName;
    std::optional<QString> notStored;

    std::optional<QString> message() const {
        if (sheet)
            return sheet;
        if (repeatedName)
            return repeatedFileNameMessage(*repeatedName);
        if (notStored)
            return listNotStoredMessage(*notStored);
        return std::nullopt;
    }
};

// Reads the rows of the workbook straight into the table while the workbook is open; the
// rows are not held in the list on the way. Once a row repeats a name, or the database
// refuses one, no more are written, but the names are still checked so that a repeated one
// is reported first, as it would be had every row been read before any was written.
Status writeSheetRows(const Workbook &sheet, ImportTarget &target, const RecordSet::RowWriter &write,
                      Refusals &refusals, int &count, std::optional<ContentType> &type) {
    QSet<QString> seen;
    seen.reserve(sheet.rowCount());
    const Result<ContentType> read = readSheetRecords(sheet, target.makeId, [&](Record &&record) {
        if (refusals.repeatedName)
            return;
        QString name = record[Column::filename];
        if (seen.contains(name)) {
            refusals.repeatedName = std::move(name);
            return;
        }
        seen.insert(std::move(name));
        if (refusals.notStored)
            return;
        if (Status stored = write(record); !stored)
            refusals.notStored = stored.error();
        ++count;
    });
    if (!read)
        refusals.sheet = read.error();
    else
        type = *read;
    return refusals.message() ? Status::failure(*refusals.message()) : Status();
}

} // namespace

ImportOutcome importSpreadsheet(const QString &file, ImportTarget &target) {
    auto opened = openXlsWorkbook(file);
    if (!opened)
        return ImportOutcome::refused(opened.error());
    std::unique_ptr<Workbook> workbook = std::move(opened).value();
    Refusals refusals;
    std::optional<ContentType> type;
    int count = 0;
    Database &database = target.records.database();
    const Status written = target.records.replaceTable(
        [&](const RecordSet::RowWriter &write) {
            const Status read = writeSheetRows(*workbook, target, write, refusals, count, type);
            // FreeXL holds every cell of the sheet: let go of them before the list is read back.
            workbook.reset();
            return read;
        },
        [&] { return storeListContentType(database, contentTypeName(*type)); });
    if (!written)
        return ImportOutcome::refused(refusals.message().value_or(listNotStoredMessage(written.error())));

    // The type is stored in the database in the same transaction as the list, so the two
    // never disagree; the settings file's copy follows after, and when it cannot be written
    // the database's type wins at the next start and mends the file.
    const QString previousType = target.settings.doctype;
    const QString typeName = contentTypeName(*type);
    target.settings.doctype = typeName;
    saveContentType(typeName, target.folder);
    return {ImportOutcome::Status::Imported, kImportDoneMessage, true, typeName != previousType, count};
}

} // namespace kodrix
