#include "store/WorkingList.h"

#include "store/RecordCommands.h"

namespace kodrix {

void WorkingList::setRecords(RecordSet *records) {
    replaceRows([records] { return records; });
}

void WorkingList::replaceRows(const std::function<RecordSet *()> &change) {
    emit changed(ListChange::Replacing);
    records_ = change();
    emit changed(ListChange::Replaced);
}

Status WorkingList::deleteCurrent() {
    const int before = records_ ? records_->size() : 0;
    const Status deleted = deleteCurrentRecord(records_);
    // A failed write leaves the row out of the set until it is read again: show that too.
    if (records_ && records_->size() != before)
        emit changed(ListChange::RowsRemoved);
    return deleted;
}

Status WorkingList::clear() {
    if (records_ == nullptr)
        return clearRecordList(records_);
    Status cleared;
    replaceRows([&] {
        cleared = clearRecordList(records_);
        return records_;
    });
    return cleared;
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
