#pragma once

#include "store/Record.h"

#include <span>

namespace kodrix {

// One column of the record grid: the list column it shows and its width in pixels. The
// title is the column's own (columnTitle()).
struct GridColumn {
    Column column;
    int width;
};

// The record grid's columns in their fixed order.
std::span<const GridColumn> gridColumns();

// The grid columns that are never hidden: the file name and the ten pass-through values.
inline constexpr int kAlwaysShownGridColumns = 11;

} // namespace kodrix
