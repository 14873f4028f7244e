#pragma once

#include "common/Result.h"
#include "store/Database.h"
#include "store/Record.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

namespace kodrix {

// The working list: every row of table `list` in insertion order, with a current row.
// Inserts and deletions stay pending in the set until one batch update writes all of them
// in a single transaction; the set is then read again. The record grid, the import and the
// generation run all work on this one object.
class RecordSet {
  public:
    explicit RecordSet(Database &database) : database_(database) {}

    // Reads the table again (pending changes are dropped) and makes the first row current.
    // When the table cannot be read the set is left empty.
    Status requery();

    int size() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    const Record &at(int row) const { return rows_[static_cast<size_t>(row)].record; }

    // The current row; equal to size() when the set is past its end.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    void first() { current_ = 0; }
    void next() {
        if (current_ < size())
            ++current_;
    }
    bool atEnd() const { return current_ >= size(); }
    const Record &current() const { return at(current_); }
    // The table's row id of a row of the set; 0 for a pending insert.
    qint64 rowidAt(int row) const { return rows_[static_cast<size_t>(row)].rowid; }

    // Makes room for `count` more rows, so that a large import grows the set only once.
    void reserve(int count) { rows_.reserve(rows_.size() + static_cast<size_t>(std::max(count, 0))); }

    // Appends a pending row and makes it current.
    void insert(const Record &record);
    void insert(Record &&record);
    // Marks the current row for deletion and removes it from the set.
    void deleteCurrent();
    bool hasPendingChanges() const { return !pendingDeletes_.empty() || pendingInserts_ > 0; }
    // Takes the pending inserts out of the set again, without reading the table; pending
    // deletions stay. A current row past the remaining rows moves to the last of them.
    void dropPendingInserts();

    enum class BatchMode { KeepOtherRows, ReplaceTable };
    // Writes the pending inserts and deletions in one transaction; the set then shows the
    // table as a requery would, with the first row current. With ReplaceTable the table is
    // emptied first, in the same transaction; `alsoWrite`, when given, runs in that
    // transaction too, after the rows. On failure nothing is written and the pending
    // changes stay.
    Status batchUpdate(BatchMode mode = BatchMode::KeepOtherRows,
                       const std::function<Status()> &alsoWrite = {});

    // Writes one row of a replacement (see replaceTable); fails when the row is not stored.
    using RowWriter = std::function<Status(const Record &record)>;
    // Replaces the table, in one transaction, with the set's pending inserts followed by the
    // rows `rows` hands to its writer as it makes them, so that a large list goes into the
    // table without being held in the set first. The table is emptied only when the first row
    // is written (or when `rows` ends without one), so nothing is written when `rows` fails
    // before that. `alsoWrite`, when given, runs in the transaction after the rows. When
    // `rows` or a write fails nothing is written and the set stays as it was; on success the
    // set is read again, as requery() does.
    Status replaceTable(const std::function<Status(const RowWriter &write)> &rows,
                        const std::function<Status()> &alsoWrite = {});

    Database &database() { return database_; }

    // Moves to the first row whose `column` contains `text` (case-sensitive) and returns true;
    // when none does (the empty text matches none), returns to the row that was current, by
    // `id`, and returns false.
    bool LocateContaining(Column column, const QString &text);

    // Among the rows whose `column` begins with `text`, moves to the one whose value sorts
    // first; returns false and stays when there is none.
    bool locatePrefix(Column column, const QString &text);

  private:
    struct Row {
        qint64 rowid = 0; // 0 while the row is a pending insert
        Record record;
    };

    void adoptWrittenRows(BatchMode mode, const std::vector<qint64> &insertedRowids);

    Database &database_;
    RecordArena arena_; // the values of the rows read from the table
    std::vector<Row> rows_;
    std::vector<qint64> pendingDeletes_;
    int pendingInserts_ = 0;
    int current_ = 0;
};

} // namespace kodrix
