/*
 * Two commands on the working list: both refuse a null set, then one deletes the current row and
 * writes it through a batch update, and the other empties the table directly and rereads the set.
 */
#include "store/RecordCommands.h"

#include "store/StoreMessages.h"

namespace kodrix {

Status deleteCurrentRecord(RecordSet *records) {
    if (records == nullptr)
        return Status::failure(kListNotOpenMessage);
    if (records->atEnd())
        return Status::failure(kNoCurrentRecordMessage);
    records->deleteCurrent();
    return records->batchUpdate();
}

Status clearRecordList(RecordSet *records) {
    if (records == nullptr)
        return Status::failure(kListNotOpenMessage);
    Database &database = records->database();
    // Runs outside the set's batch, and the requery then drops any pending inserts or deletions.
    if (!database.ExecSql(QStringLiteral("delete from list")))
        return Status::failure(database.lastError());
    return records->requery();
}

} // namespace kodrix
