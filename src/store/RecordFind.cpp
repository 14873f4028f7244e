/*
 * Searches the set's rows for a text in chosen columns, starting after a given row and wrapping
 * round.
 */
#include "store/RecordFind.h"

namespace kodrix {

std::optional<int> findNextRow(const RecordSet &records, std::span<const Column> columns, const QString &text,
                               int from, Qt::CaseSensitivity sensitivity) {
    const int size = records.size();
    if (text.isEmpty() || size == 0)
        return std::nullopt;
    // An out-of-range from starts at row 0: with 5 rows and from = -1, start is 4 and rows 0 to 4
    // are tried; with from = 3 they are 4, 0, 1, 2, 3.
    const int start = from < 0 || from >= size ? size - 1 : from;
    for (int step = 1; step <= size; ++step) {
        const int row = (start + step) % size;
        const Record &record = records.at(row);
        for (Column column : columns)
            if (record.text(column).contains(text, sensitivity))
                return row;
    }
    return std::nullopt;
}

} // namespace kodrix
