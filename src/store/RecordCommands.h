#pragma once

#include "common/Result.h"
#include "store/RecordSet.h"

namespace kodrix {

// The list commands of the main window. Each takes the set of the workspace, which is null
// when the database could not be opened; that is reported, as is deleting from an empty list.
// No question is asked and no picture file is touched.

// Deletes the current record, writes the deletion and reads the list again (the first
// record becomes current). When the write fails the error is returned and the list is not
// read again.
Status deleteCurrentRecord(RecordSet *records);

// Empties table `list` and reads the list again. When the delete fails (a database that
// cannot be written) the engine's text is returned and the set keeps its rows.
Status clearRecordList(RecordSet *records);

} // namespace kodrix
