#pragma once

#include "common/Result.h"

#include <QString>

#include <memory>

namespace kodrix {

// A spreadsheet workbook opened for reading: the cells of its first sheet as text, the way
// a spreadsheet program shows them. Rows and columns count from 1.
class Workbook {
  public:
    virtual ~Workbook() = default;

    // The text of one cell. A cell without a value, and any cell outside the sheet, gives
    // the empty text.
    virtual QString cell(int row, int column) const = 0;
    // The extent of the sheet: no cell beyond these holds a value.
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
};

// Opens an Excel 97-2003 or Excel 5.0/95 workbook (".xls", BIFF8 or BIFF5) with its first
// sheet selected. Fails with a message for the user when the file is missing, is not such a
// workbook, is protected by a password, or is damaged.
Result<std::unique_ptr<Workbook>> openXlsWorkbook(const QString &file);

// Opens a table of separated fields (".csv", ".tsv") as a one-sheet workbook: each line a
// row, each field a cell, as the text stands. The encoding is UTF-8 or UTF-16 by its
// byte-order mark, else UTF-8 when the bytes are valid UTF-8, else GBK. With `tabs` the
// fields are separated by tabs; otherwise by a comma, a semicolon or a tab, whichever the
// first lines use most. A field in double quotes may hold separators, line breaks and
// doubled quotes. Fails with a message for the user when the file is missing, too large,
// not text, or breaks off inside a quoted field.
Result<std::unique_ptr<Workbook>> openCsvWorkbook(const QString &file, bool tabs);

// The limits of such a table. The whole file is read at once, so its size is capped; the
// cap lies far above a 65,534-row list of 25 columns.
inline constexpr int kCsvMaxMegabytes = 64;
// The most characters a spreadsheet cell holds; a code holds far fewer.
inline constexpr int kCsvMaxFieldChars = 32767;
// 65,536 rows of 128 columns; each field costs an offset of 4 bytes.
inline constexpr int kCsvMaxFields = 65536 * 128;

// Opens an Office Open XML workbook (".xlsx") or an OpenDocument spreadsheet (".ods"), told
// apart by the parts inside the zip archive, with its first sheet. The parts are inflated
// and read as they stream, under caps on their size and on how far they inflate. Fails with
// a message for the user when the file is missing, no such workbook, has no sheet, misses a
// part the sheet needs, is damaged or hostile (an archive that inflates without end, XML
// with a document type definition), or its first sheet holds more than kSheetMaxRows rows.
Result<std::unique_ptr<Workbook>> openZippedWorkbook(const QString &file);

// Opens a workbook by its content, then by the ending of its name: an OLE compound file as
// an .xls workbook, a zip archive as an .xlsx or .ods workbook, and other files ending in
// ".csv" or ".tsv" as a table of separated fields. Any other file is refused with a message.
Result<std::unique_ptr<Workbook>> openWorkbook(const QString &file);

} // namespace kodrix
