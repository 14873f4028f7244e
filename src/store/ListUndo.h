#pragma once

#include "common/Result.h"
#include "store/Database.h"

#include <QVariantList>

namespace kodrix {

// One level of undo for taking records out of the list (删除记录, 清空数据) in the window: the
// rows about to go are copied, with their row ids, into a temporary table of the connection,
// and put back from there in their old places. The copy lives only as long as the connection
// and is replaced by the next one.

// Copies the rows of table `list` that `where` selects (an SQL condition with `values` bound
// to its placeholders) as the ones to put back.
Status keepRowsForUndo(Database &database, const QString &where, const QVariantList &values = {});

// Puts the kept rows back into `list` under their old row ids and forgets them.
Status restoreKeptRows(Database &database);

// Forgets the kept rows.
void forgetKeptRows(Database &database);

} // namespace kodrix
