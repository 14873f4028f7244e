/*
 * Collects a sheet's cell texts in one UTF-16 buffer and its cells as (row, column, span) entries,
 * then turns them into a read-only Workbook. Callers append a cell's text, take its span with
 * since(), add() it at a place, and call finish() once at the end; finish() sorts cells that came
 * out of order, keeps the last of duplicates and builds a row index. The resulting sheet finds a
 * cell by two binary searches, first over the rows holding cells, then over that row's columns.
 */
#include "import/PackedSheet.h"

#include "import/ImportMessages.h"

#include <algorithm>

namespace kodrix {

namespace {

// Texts take at most 256 MB of memory, four times what a sheet of 65,536 rows of 25 columns
// of addresses and names needs; past that a hostile file (repeated spaces, huge runs of text)
// is refused before it takes the machine's memory.
constexpr std::size_t kMaxTextChars = std::size_t(128) << 20;

// The row is left out: rowNumbers_ and rowEnds_ give it for each run of cells.
struct StoredCell {
    std::uint32_t column;
    PackedSheetBuilder::Span text;
};

class PackedSheet final : public Workbook {
  public:
    PackedSheet(std::vector<char16_t> text, std::vector<StoredCell> cells,
                std::vector<std::uint32_t> rowNumbers, std::vector<std::uint32_t> rowEnds, int columns)
        : text_(std::move(text)), cells_(std::move(cells)), rowNumbers_(std::move(rowNumbers)),
          rowEnds_(std::move(rowEnds)), columns_(columns) {}

    QString cell(int row, int column) const override {
        if (row < 1 || column < 1)
            return {};
        const auto found =
            std::lower_bound(rowNumbers_.begin(), rowNumbers_.end(), static_cast<std::uint32_t>(row));
        if (found == rowNumbers_.end() || *found != static_cast<std::uint32_t>(row))
            return {};
        const auto index = static_cast<std::size_t>(found - rowNumbers_.begin());
        // Example: rowNumbers_ {1, 4} and rowEnds_ {2, 5} put row 4's cells at indices 2 to 4;
        // asking for row 3 finds 4 and returns the empty text.
        const auto first = cells_.begin() + (index == 0 ? 0 : rowEnds_[index - 1]);
        const auto last = cells_.begin() + rowEnds_[index];
        const auto at = std::lower_bound(
            first, last, static_cast<std::uint32_t>(column),
            [](const StoredCell &cell, std::uint32_t wanted) { return cell.column < wanted; });
        if (at == last || at->column != static_cast<std::uint32_t>(column))
            return {};
        return QString(reinterpret_cast<const QChar *>(text_.data() + at->text.begin),
                       static_cast<qsizetype>(at->text.end - at->text.begin));
    }

    // The highest row and column holding a cell, not a count of rows or columns; 0 for an empty
    // sheet.
    int rowCount() const override { return rowNumbers_.empty() ? 0 : static_cast<int>(rowNumbers_.back()); }
    int columnCount() const override { return columns_; }

  private:
    std::vector<char16_t> text_;
    std::vector<StoredCell> cells_;         // row by row, each row by column
    std::vector<std::uint32_t> rowNumbers_; // the rows that hold cells, ascending
    std::vector<std::uint32_t> rowEnds_;    // the index after each such row's last cell
    int columns_;
};

} // namespace

// Checked before inserting, so the buffer never holds more than kMaxTextChars and every offset
// fits in 32 bits.
Status PackedSheetBuilder::append(QStringView text) {
    if (text_.size() + static_cast<std::size_t>(text.size()) > kMaxTextChars)
        return Status::failure(workbookTooLargeMessage(file_));
    text_.insert(text_.end(), text.utf16(), text.utf16() + text.size());
    return {};
}

Status PackedSheetBuilder::add(int row, int column, Span text) {
    // An empty text is accepted before any limit is checked, so empty cells never fail.
    if (text.end == text.begin)
        return {};
    if (row > kSheetLastRow)
        return Status::failure(sheetTooManyRowsMessage(file_, kSheetMaxRows));
    if (row < 1 || column < 1 || column > kSheetLastColumn)
        return {}; // no program shows a cell there, and the import never reads one
    if (text.end - text.begin > static_cast<std::uint32_t>(kCsvMaxFieldChars))
        return Status::failure(csvFieldTooLongMessage(file_, row, kCsvMaxFieldChars));
    if (cells_.size() >= static_cast<std::size_t>(kSheetMaxCells))
        return Status::failure(csvTooManyFieldsMessage(file_, kSheetMaxCells));
    const auto r = static_cast<std::uint32_t>(row);
    const auto c = static_cast<std::uint32_t>(column);
    // A change of row starts a new run and counts towards the row limit; a lower row than the
    // last, or a column not past the last one in the same row, marks the cells unsorted for
    // finish().
    if (cells_.empty() || cells_.back().row != r) {
        if (++rowsWithCells_ > kSheetMaxRows)
            return Status::failure(sheetTooManyRowsMessage(file_, kSheetMaxRows));
        if (!cells_.empty() && cells_.back().row > r)
            ordered_ = false;
    } else if (cells_.back().column >= c) {
        ordered_ = false;
    }
    cells_.push_back({r, c, text});
    return {};
}

std::unique_ptr<Workbook> PackedSheetBuilder::finish() {
    if (!ordered_) {
        // The last of two cells at one place wins, as it would in the spreadsheet program.
        std::stable_sort(cells_.begin(), cells_.end(), [](const auto &a, const auto &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        // stable_sort keeps arrival order among cells at one place, so this loop lets later ones
        // replace earlier ones: (2, 3, "a") then (2, 3, "b") keeps "b".
        std::vector<decltype(cells_)::value_type> unique;
        for (const auto &cell : cells_) {
            if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column)
                unique.back() = cell;
            else
                unique.push_back(cell);
        }
        cells_ = std::move(unique);
    }
    std::vector<StoredCell> cells;
    cells.reserve(cells_.size());
    std::vector<std::uint32_t> rowNumbers;
    std::vector<std::uint32_t> rowEnds;
    int columns = 0;
    for (const auto &cell : cells_) {
        if (rowNumbers.empty() || rowNumbers.back() != cell.row) {
            if (!rowNumbers.empty())
                rowEnds.push_back(static_cast<std::uint32_t>(cells.size()));
            rowNumbers.push_back(cell.row);
        }
        cells.push_back({cell.column, cell.text});
        columns = std::max(columns, static_cast<int>(cell.column));
    }
    if (!rowNumbers.empty())
        rowEnds.push_back(static_cast<std::uint32_t>(cells.size()));
    // The builder's cells are freed and its text moved out, so the builder holds nothing after
    // finish().
    cells_ = {};
    text_.shrink_to_fit();
    return std::make_unique<PackedSheet>(std::move(text_), std::move(cells), std::move(rowNumbers),
                                         std::move(rowEnds), columns);
}

} // namespace kodrix
