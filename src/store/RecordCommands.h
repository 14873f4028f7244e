#pragma once

#include "common/Result.h"
#include "store/Database.h"
#include "store/RecordSet.h"

namespace kodrix {

// The list commands of the main window. Each takes the set and database of the workspace,
// which are null when the database could not be opened; that is reported, as is deleting
// from an empty list. No question is asked and no picture file is touched.

// Deletes the current record, writes the deletion and reads the list again (the first
// record becomes current). When the write fails the error is returned and the list is not
// read again.
Status deleteCurrentRecord(RecordSet *records);

// Empties table `list` and reads the list again. A failed delete is not reported: the list
// read afterwards shows the table as it is.
Status clearRecordList(Database *database, RecordSet *records);

} // namespace kodrix
