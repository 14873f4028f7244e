/*
 * Decides which record grid columns stay visible for a content type given by name. Every column
 * except the trailing kAlwaysShownGridColumns starts hidden. The type's own columns from
 * kTypeColumns are then shown again at their positions in gridColumns().
 */
#include "store/ui/TypeColumns.h"

#include "qr/ContentType.h"
#include "store/GridColumns.h"

#include <algorithm>
#include <initializer_list>

namespace kodrix {

namespace {

struct TypeColumns {
    ContentType type;
    std::initializer_list<Column> columns;
};

// Each content type's own columns. Both text types show only the text column, and Wifi shows
// account, password and encryption type.
const TypeColumns kTypeColumns[] = {
    {ContentType::SingleText, {Column::wenben}},
    {ContentType::MultiText, {Column::wenben}},
    {ContentType::Mecard,
     {Column::xingming, Column::gongsi, Column::zhiwei, Column::dianhua, Column::qq, Column::email, Column::dizhi,
      Column::gerenzhuye}},
    {ContentType::Vcard,
     {Column::xingming, Column::nickname, Column::gongsi, Column::zhiwei, Column::worktel, Column::hometel,
      Column::cell, Column::workfax, Column::homefax, Column::workaddr, Column::homeaddr, Column::qq, Column::email,
      Column::gerenzhuye}},
    {ContentType::Phone, {Column::dianhua}},
    {ContentType::Url, {Column::wangzhi}},
    {ContentType::Email, {Column::email}},
    {ContentType::Sms, {Column::shoujihaoma, Column::xinxi}},
    {ContentType::Wifi, {Column::zhanghao, Column::mima, Column::jiamileixing}},
};

} // namespace

std::vector<bool> typeColumnsShown(const QString &contentType) {
    const auto columns = gridColumns();
    const int count = static_cast<int>(columns.size());
    // Clamped at 0. With, say, 30 grid columns and 11 always shown, the first 19 start hidden.
    const int hidden = std::max(count - kAlwaysShownGridColumns, 0);
    std::vector<bool> shown(columns.size(), true);
    std::fill_n(shown.begin(), hidden, false);

    const auto type = contentTypeFromName(contentType);
    // A name that is no known type leaves only the always-shown columns visible.
    if (!type)
        return shown;
    const auto entry = std::find_if(std::begin(kTypeColumns), std::end(kTypeColumns),
                                    [&](const TypeColumns &t) { return t.type == *type; });
    // Each of the type's columns is located by value in gridColumns(), because its index there
    // need not equal its enum value.
    for (Column column : entry->columns) {
        const auto at = std::find_if(columns.begin(), columns.end(), [&](const GridColumn &g) { return g.column == column; });
        shown[static_cast<size_t>(at - columns.begin())] = true;
    }
    return shown;
}

} // namespace kodrix
