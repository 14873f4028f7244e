/*
 * Implements the single undo level with a table in SQLite's temp schema, which only this
 * connection sees and which goes when the connection closes. keepRowsForUndo drops any earlier
 * copy and snapshots the matching rows with their rowids. restoreKeptRows puts them back in one
 * transaction and drops the copy only when that succeeds.
 */
#include "store/ListUndo.h"

#include "store/Record.h"

#include <QStringList>

namespace kodrix {

namespace {

const QString kUndoTable = QStringLiteral("temp.list_undo");

QString columnList() {
    QStringList names;
    for (const ColumnInfo &info : allColumns())
        names << QString::fromLatin1(info.name);
    return names.join(QStringLiteral(", "));
}

} // namespace

Status keepRowsForUndo(Database &database, const QString &where, const QVariantList &values) {
    forgetKeptRows(database);
    // The rowid is kept as kept_rowid because a plain copy would lose it, and the rows could not
    // return to their old places.
    const QString copy =
        QStringLiteral("create table %1 as select rowid as kept_rowid, %2 from list where %3")
            .arg(kUndoTable, columnList(), where);
    if (!database.ExecSql(copy, values))
        return Status::failure(database.lastError());
    return {};
}

Status restoreKeptRows(Database &database) {
    const QString columns = columnList();
    const Status restored = database.inTransaction([&]() -> Status {
        // If a row with one of the kept rowids has been added since, the insert fails and the
        // transaction rolls back.
        const QString back = QStringLiteral("insert into list (rowid, %1) select kept_rowid, %1 from %2")
                                 .arg(columns, kUndoTable);
        if (!database.ExecSql(back))
            return Status::failure(database.lastError());
        return {};
    });
    // The copy is dropped only after a commit, so a failed restore still has it and can be tried
    // again.
    if (restored)
        forgetKeptRows(database);
    return restored;
}

void forgetKeptRows(Database &database) {
    // The result is ignored; "if exists" makes this a no-op when nothing is kept.
    database.ExecSql(QStringLiteral("drop table if exists %1").arg(kUndoTable));
}

} // namespace kodrix
