#include "store/RecordFind.h"

namespace kodrix {

namespace {

bool holds(const Record &record, Column column, const QString &text, Qt::CaseSensitivity sensitivity) {
    if (sensitivity == Qt::CaseSensitive)
        return record.text(column).contains(text);
    return record[column].contains(text, Qt::CaseInsensitive);
}

} // namespace

std::optional<int> findNextRow(const RecordSet &records, std::span<const Column> columns, const QString &text,
                               int from, Qt::CaseSensitivity sensitivity) {
    const int size = records.size();
    if (text.isEmpty() || size == 0)
        return std::nullopt;
    const int start = from < 0 || from >= size ? size - 1 : from;
    for (int step = 1; step <= size; ++step) {
        const int row = (start + step) % size;
        const Record &record = records.at(row);
        for (Column column : columns)
            if (holds(record, column, text, sensitivity))
                return row;
    }
    return std::nullopt;
}

} // namespace kodrix
