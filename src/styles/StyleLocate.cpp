/*
 * Finds the row for the locate box by prefix on name or last change time, and builds the text keys
 * that the box's date and time fields search with.
 */
#include "styles/StyleLocate.h"

namespace kodrix {

int locateStyle(const QList<StyleRow> &rows, StyleColumn column, const QString &key, int current) {
    auto valueOf = [column](const StyleRow &row) -> const QString & {
        return column == StyleColumn::Name ? row.name : row.lasttime;
    };
    int found = -1;
    for (int row = 0; row < rows.size(); ++row) {
        const QString &value = valueOf(rows[row]);
        // An empty key matches only an empty value.
        const bool matches = key.isEmpty() ? value.isEmpty() : value.startsWith(key);
        // QString < compares code units, so case counts, and the strict < keeps the earlier row
        // among equal values; e.g. names "ab2", "ab1" with key "ab" give index 1.
        if (matches && (found < 0 || value < valueOf(rows[found])))
            found = row;
    }
    return found < 0 ? current : found;
}

QString styleDateKey(QDate date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString styleDateTimeKey(QDate date, QTime time) {
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace kodrix
