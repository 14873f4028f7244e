/*
 * Works out which grid columns a content type shows. All columns before the last
 * kAlwaysShownGridColumns start hidden, then each field listed in the type's info is shown again
 * at its place in gridColumns().
 */
#include "store/TypeColumns.h"

#include "store/ContentType.h"
#include "store/GridColumns.h"

#include <algorithm>

namespace kodrix {

std::vector<bool> typeColumnsShown(ContentType contentType) {
    const auto columns = gridColumns();
    const int count = static_cast<int>(columns.size());
    // The max keeps the count from going negative: a grid with fewer columns than that constant
    // hides nothing.
    const int hidden = std::max(count - kAlwaysShownGridColumns, 0);
    std::vector<bool> shown(columns.size(), true);
    std::fill_n(shown.begin(), hidden, false);

    // A type shows the fields its codes are made of.
    for (Column column : contentTypeInfo(contentType).fields) {
        const auto at = std::find_if(columns.begin(), columns.end(),
                                     [&](const GridColumn &g) { return g.column == column; });
        shown[static_cast<size_t>(at - columns.begin())] = true;
    }
    return shown;
}

} // namespace kodrix
