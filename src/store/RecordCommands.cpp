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

Status clearRecordList(Database *database, RecordSet *records) {
    if (database == nullptr || records == nullptr)
        return Status::failure(kListNotOpenMessage);
    database->ExecSql(QStringLiteral("delete from list"));
    return records->requery();
}

} // namespace kodrix
