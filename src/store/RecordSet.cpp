/*
 * Keeps the rows of table `list` in memory: rows read from the table carry their rowid and keep
 * their values in arena_, and pending inserts carry rowid 0. requery fills the set through
 * readListRows. insert and deleteCurrent change the set in memory and record what must be written.
 * batchUpdate and replaceTable write through Database::inTransaction and a ListInserter, then
 * bring the set in line with the table; each place that clears arena_ first removes the rows read
 * from the table.
 */
#include "store/RecordSet.h"
#include "store/ListRows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace kodrix {

Status RecordSet::requery() {
    // The old rows go first, so that a large list is never held twice in memory.
    rows_.clear();
    rows_.shrink_to_fit();
    arena_.clear();
    pendingDeletes_.clear();
    pendingInserts_ = 0;
    current_ = 0;
    // The count only sizes the reservation; when that query fails the rows are still read, only
    // without reserving.
    if (auto count = database_.OpenSql(QStringLiteral("select count(*) from list")); count && count->next())
        rows_.reserve(count->value(0).toULongLong());
    Status read = readListRows(database_, arena_, [this](qint64 rowid, Record &&record) {
        rows_.push_back({rowid, std::move(record)});
    });
    // A read that fails part way drops the rows already taken, so no partial list is kept.
    if (!read) {
        rows_.clear();
        rows_.shrink_to_fit();
        arena_.clear();
        return read;
    }
    return {};
}

void RecordSet::setCurrentRow(int row) {
    // size() is allowed and means past the end.
    current_ = std::clamp(row, 0, size());
}

void RecordSet::insert(const Record &record) {
    // The copy gets a block of its own from new[], so the pending row does not depend on the
    // arena.
    insert(Record(record));
}

void RecordSet::insert(Record &&record) {
    rows_.push_back({0, std::move(record)});
    ++pendingInserts_;
    current_ = size() - 1;
}

void RecordSet::deleteCurrent() {
    if (atEnd())
        return;
    const auto it = rows_.begin() + current_;
    // A row from the table is queued for deletion by rowid; a pending insert just stops being
    // counted, as it was never written.
    if (it->rowid != 0)
        pendingDeletes_.push_back(it->rowid);
    else
        --pendingInserts_;
    rows_.erase(it);
    // The current index now names the next row; example: with 3 rows and the current row at 2, it
    // moves to 1. An emptied set keeps 0, which is past its end.
    if (current_ >= size() && current_ > 0)
        current_ = size() - 1;
}

void RecordSet::dropPendingInserts() {
    std::erase_if(rows_, [](const Row &row) { return row.rowid == 0; });
    pendingInserts_ = 0;
    if (current_ >= size())
        current_ = std::max(size() - 1, 0);
}

Status RecordSet::batchUpdate(BatchMode mode, const std::function<Status()> &alsoWrite) {
    // Filled in the order the pending rows appear in rows_; adoptWrittenRows relies on this to
    // give each pending row its rowid.
    std::vector<qint64> insertedRowids;
    insertedRowids.reserve(static_cast<size_t>(pendingInserts_));
    Status written = database_.inTransaction([&]() -> Status {
        // ReplaceTable empties the whole table instead of deleting row by row; the rows read
        // earlier are then gone from the table, and adoptWrittenRows drops them from the set too.
        if (mode == BatchMode::ReplaceTable) {
            if (!database_.ExecSql(QStringLiteral("delete from list")))
                return Status::failure(database_.lastError());
        } else {
            QSqlQuery remove(database_.connection());
            if (!remove.prepare(QStringLiteral("delete from list where rowid=?")))
                return Status::failure(database_.lastError());
            // One prepared statement is reused, rebinding the rowid for each deletion.
            for (qint64 rowid : pendingDeletes_) {
                remove.addBindValue(rowid);
                if (!remove.exec())
                    return Status::failure(remove.lastError().text());
            }
        }
        ListInserter insert(database_);
        for (const Row &row : rows_) {
            if (row.rowid != 0)
                continue;
            auto inserted = insert.insert(row.record);
            if (!inserted)
                return Status::failure(inserted.error());
            insertedRowids.push_back(*inserted);
        }
        // The inserter's prepared() status is checked even when no row was inserted.
        if (Status prepared = insert.prepared(); !prepared)
            return prepared;
        return alsoWrite ? alsoWrite() : Status();
    });
    // On failure the set is untouched: rowids stay 0 and the pending lists remain, so the update
    // can be tried again.
    if (!written)
        return written;
    adoptWrittenRows(mode, insertedRowids);
    return {};
}

Status RecordSet::replaceTable(const std::function<Status(const RowWriter &write)> &rows,
                               const std::function<Status()> &alsoWrite) {
    Status written = database_.inTransaction([&]() -> Status {
        std::optional<ListInserter> insert;
        Status started;
        // The inserter, the delete and the set's pending rows are made on the first call only;
        // later calls return the cached status, so a failure there comes back for every later row
        // too.
        auto start = [&]() -> Status {
            if (insert)
                return started;
            insert.emplace(database_);
            if (!database_.ExecSql(QStringLiteral("delete from list")))
                return started = Status::failure(database_.lastError());
            for (const Row &row : rows_) {
                if (row.rowid != 0)
                    continue;
                if (auto inserted = insert->insert(row.record); !inserted)
                    return started = Status::failure(inserted.error());
            }
            return started = insert->prepared();
        };
        // The first row the engine refuses fails the replacement, whatever `rows` does next.
        Status stored;
        // Once a row fails, stored stays failed: later rows are not inserted and each call returns
        // that failure.
        const RowWriter write = [&](const Record &record) -> Status {
            if (Status ready = start(); !ready)
                return ready;
            if (stored) {
                if (auto inserted = insert->insert(record); !inserted)
                    stored = Status::failure(inserted.error());
            }
            return stored;
        };
        if (Status made = rows(write); !made)
            return made;
        // Called again so that a `rows` that wrote nothing still empties the table and writes the
        // pending rows.
        if (Status ready = start(); !ready)
            return ready;
        if (!stored)
            return stored;
        return alsoWrite ? alsoWrite() : Status();
    });
    if (!written)
        return written;
    // The set is rebuilt from the table, which also drops the pending rows now written.
    requery();
    return {};
}

// After a batch update the table holds exactly the rows of the set, in the set's order: the
// rows it kept, then the inserted ones with their new rowids. Taking those rowids gives the
// set a re-read would give, without reading (and holding) the list a second time.
void RecordSet::adoptWrittenRows(BatchMode mode, const std::vector<qint64> &insertedRowids) {
    if (mode == BatchMode::ReplaceTable) {
        // The old rows were read into the arena; the inserted ones own their values.
        std::erase_if(rows_, [](const Row &row) { return row.rowid != 0; });
        // Cleared only after the rows that point into it are erased.
        arena_.clear();
    }
    size_t next = 0;
    // The pending rows come in the same order as in batchUpdate's insert loop, so the i-th new
    // rowid goes to the i-th pending row.
    for (Row &row : rows_)
        if (row.rowid == 0)
            row.rowid = insertedRowids[next++];
    pendingDeletes_.clear();
    pendingInserts_ = 0;
    current_ = 0;
}

bool RecordSet::LocateContaining(Column column, const QString &text) {
    // The current row's id, null when past the end, is kept to return to when no row matches.
    const QString rememberedId = atEnd() ? QString() : current()[Column::id];
    if (!text.isEmpty()) {
        for (int row = 0; row < size(); ++row) {
            if (at(row).text(column).contains(text)) {
                current_ = row;
                return true;
            }
        }
    }
    for (int row = 0; row < size(); ++row) {
        if (at(row).text(Column::id) == rememberedId) {
            current_ = row;
            return false;
        }
    }
    // No row has the remembered id, so the set moves past its end.
    current_ = size();
    return false;
}

bool RecordSet::locatePrefix(Column column, const QString &text) {
    int best = -1;
    RecordText bestValue;
    for (int row = 0; row < size(); ++row) {
        const RecordText value = at(row).text(column);
        // Most rows differ in the first character: settled here without a full comparison.
        if (!text.isEmpty() && (value.size() < text.size() || value.at(0) != text.front()))
            continue;
        // With an empty text the skip above does nothing and startsWith alone decides; with a
        // non-empty one, the size test above keeps at(0) from being read on an empty value.
        if (!value.startsWith(text))
            continue;
        // Strict < keeps the earliest row among equal values; bestValue views into that row's
        // record, which stays in rows_ for the whole loop.
        if (best < 0 || value.compare(bestValue) < 0) {
            best = row;
            bestValue = value;
        }
    }
    if (best < 0)
        return false;
    current_ = best;
    return true;
}

} // namespace kodrix
