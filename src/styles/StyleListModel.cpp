/*
 * Shows the style rows as a flat three-column Qt table of name, last change time and type entry.
 * setRows swaps both lists inside a model reset so that attached views reload, and the type list
 * runs parallel to the rows by index.
 */
#include "styles/StyleListModel.h"

#include "styles/StyleMessages.h"

namespace kodrix {

void StyleListModel::setRows(QList<StyleRow> rows, QStringList types) {
    beginResetModel();
    rows_ = std::move(rows);
    types_ = std::move(types);
    endResetModel();
}

int StyleListModel::rowCount(const QModelIndex &parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int StyleListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant StyleListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const StyleRow &row = rows_[index.row()];
    switch (index.column()) {
    case 0:
        return row.name;
    case 1:
        return row.lasttime;
    default:
        // QStringList::value gives an empty string past its end, so a short type list shows empty
        // cells.
        return types_.value(index.row());
    }
}

QVariant StyleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return style_text::kNameTitle;
    case 1:
        return style_text::kTimeTitle;
    default:
        return style_text::kTypeTitle;
    }
}

} // namespace kodrix
