#pragma once

#include "store/RecordSet.h"

#include <QString>

#include <optional>
#include <span>

namespace kodrix {

// The grid's find: the next row after `from`, going round the end of the list to its start,
// one of whose `columns` holds `text`; the row `from` itself is tried last. None when no
// row does or the text is empty.
std::optional<int> findNextRow(const RecordSet &records, std::span<const Column> columns, const QString &text,
                               int from, Qt::CaseSensitivity sensitivity);

} // namespace kodrix
