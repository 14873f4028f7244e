#pragma once

#include "common/ProgramFolder.h"
#include "settings/Settings.h"
#include "store/RecordSet.h"

#include <QString>

#include <functional>

namespace kodrix {

// The `id` of a record added now: the local time as the 17 digits "yyyyMMddHHmmsszzz".
QString recordIdNow();

// What an import works on: the working list, the live settings whose content type a
// spreadsheet import replaces, and the program folder whose "softpara.ini" stores that type.
struct ImportTarget {
    RecordSet &records;
    Settings &settings;
    const ProgramFolder &folder;
    std::function<QString()> makeId = recordIdNow;
};

// How an import ended. The caller shows `message` when it is not empty, re-reads the grid
// when the list changed and applies the column layout when the content type changed.
struct ImportOutcome {
    enum class Status {
        Ignored,  // nothing happened
        Imported, // records were stored
        Refused,  // the file was refused or could not be stored; nothing changed
    };
    Status status = Status::Ignored;
    QString message;
    bool listChanged = false;
    bool contentTypeChanged = false;
    int recordsAdded = 0;

    static ImportOutcome refused(QString text) { return {Status::Refused, std::move(text), false, false, 0}; }
};

// Replaces the list with the records of a workbook (".xls", ".xlsx", ".ods", or a ".csv" or
// ".tsv" table laid out the same way) and makes its content type current.
// The rows go into the table as they are read, in one transaction that also stores the
// content type, so a refusal or a failure leaves the list and the type as they were.
ImportOutcome importSpreadsheet(const QString &file, ImportTarget &target);

// Appends one record per line of a text file; the content type stays as it is.
ImportOutcome importTextFile(const QString &file, ImportTarget &target);

// Whether a text import suits the list: its lines fill only 文本, so a list whose content
// type encodes other fields (a card, a phone number ...) would get records whose codes are
// empty. Callers ask before a text import and go on only when the user says so.
bool textImportSuitsList(const Settings &settings);

using Importer = ImportOutcome (*)(const QString &file, ImportTarget &target);

// The import for a file, chosen by the ending of its name after the last dot, in any case:
// "xls", "xlsx", "ods", "csv" and "tsv" for a workbook, "txt" for a text file; none for any
// other name. The workbook's kind is then told by its content (openWorkbook()).
Importer importerFor(const QString &file);

// Runs the import that importerFor() chooses. A file of no known kind is refused with a
// message saying which kinds are read, and anything that is not a regular file (a pipe, a
// device) is refused without being opened.
ImportOutcome importFile(const QString &file, ImportTarget &target);

} // namespace kodrix
