#include "store/WorkingList.h"

#include "store/ListUndo.h"
#include "store/RecordCommands.h"

namespace kodrix {

void WorkingList::setRecords(RecordSet *records) {
    replaceRows([records] { return records; });
}

void WorkingList::replaceRows(const std::function<RecordSet *()> &change) {
    undoable_ = false; // the kept rows belong to the rows as they were
    emit changed(ListChange::Replacing);
    records_ = change();
    emit changed(ListChange::Replaced);
}

bool WorkingList::keepForUndo(const QString &where, const QVariantList &values) {
    // Without a copy the command still runs, as it always has; it just cannot be undone.
    return records_ != nullptr && keepRowsForUndo(records_->database(), where, values).ok();
}

Status WorkingList::deleteCurrent() {
    const int before = records_ ? records_->size() : 0;
    const bool kept = records_ && !records_->atEnd() && records_->rowidAt(records_->currentRow()) != 0 &&
                      keepForUndo(QStringLiteral("rowid = ?"), {records_->rowidAt(records_->currentRow())});
    const Status deleted = deleteCurrentRecord(records_);
    undoable_ = kept && deleted.ok();
    // A failed write leaves the row out of the set until it is read again: show that too.
    if (records_ && records_->size() != before)
        emit changed(ListChange::RowsRemoved);
    return deleted;
}

Status WorkingList::clear() {
    if (records_ == nullptr)
        return clearRecordList(records_);
    const bool kept = keepForUndo(QStringLiteral("1"));
    Status cleared;
    replaceRows([&] {
        cleared = clearRecordList(records_);
        undoable_ = kept && cleared.ok(); // known before the change is announced
        return records_;
    });
    return cleared;
}

Status WorkingList::undo() {
    if (!undoable_ || records_ == nullptr)
        return {};
    Status restored;
    replaceRows([&] {
        restored = restoreKeptRows(records_->database());
        if (restored)
            restored = records_->requery();
        return records_;
    });
    return restored;
}

void WorkingList::setCurrentRow(int row) {
    if (records_ == nullptr)
        return;
    records_->setCurrentRow(row);
    emit changed(ListChange::CurrentRow);
}

bool WorkingList::locateContaining(Column column, const QString &text) {
    if (records_ == nullptr)
        return false;
    const bool found = records_->LocateContaining(column, text);
    emit changed(ListChange::CurrentRow); // also when it stays: the grid comes back to it
    return found;
}

bool WorkingList::locatePrefix(Column column, const QString &text) {
    if (records_ == nullptr)
        return false;
    const bool found = records_->locatePrefix(column, text);
    emit changed(ListChange::CurrentRow);
    return found;
}

} // namespace kodrix
