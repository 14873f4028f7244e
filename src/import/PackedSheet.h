#pragma once

#include "common/Result.h"
#include "import/Workbook.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace kodrix {

// The limits of a sheet read from a zipped workbook (.xlsx, .ods): the rows of an .xls sheet,
// and as many cells as a table of separated fields may hold.
inline constexpr int kSheetMaxRows = 65536;
inline constexpr int kSheetMaxCells = kCsvMaxFields;
// The largest row and column numbers the formats allow.
inline constexpr int kSheetLastRow = 1048576;
inline constexpr int kSheetLastColumn = 16384;

// Collects the cells of a sheet with a value into one text buffer and a small index entry
// per cell, and becomes the Workbook that serves them. A sheet of 65,536 rows of 25 columns
// costs its text and 12 bytes a cell, not a string object a cell.
class PackedSheetBuilder {
  public:
    // Where a text lies in the buffer.
    struct Span {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    explicit PackedSheetBuilder(QString file) : file_(std::move(file)) {}

    // Appends text to the buffer; the texts appended since `start()` form one span.
    std::uint32_t start() const { return static_cast<std::uint32_t>(text_.size()); }
    Status append(QStringView text);
    Span since(std::uint32_t begin) const { return {begin, start()}; }
    // Drops what was appended since `begin` (a text that became no cell).
    void dropSince(std::uint32_t begin) { text_.resize(begin); }

    // Adds a cell at `row` and `column` (from 1) holding `text`; an empty text, and a place
    // outside the sheet's columns, add nothing. Cells may come in any order. Fails with a
    // message for the user past the limits of rows, cells and text.
    Status add(int row, int column, Span text);

    std::unique_ptr<Workbook> finish();

  private:
    struct Cell {
        std::uint32_t row;
        std::uint32_t column;
        Span text;
    };

    QString file_;
    std::vector<char16_t> text_;
    std::vector<Cell> cells_;
    bool ordered_ = true;
    int rowsWithCells_ = 0;
};

} // namespace kodrix
