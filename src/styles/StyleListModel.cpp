#include "styles/StyleListModel.h"

#include "styles/StyleMessages.h"

namespace kodrix {

void StyleListModel::setRows(QList<StyleRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int StyleListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int StyleListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant StyleListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const StyleRow &row = rows_[index.row()];
    return index.column() == 0 ? row.name : row.lasttime;
}

QVariant StyleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    return section == 0 ? style_text::kNameTitle : style_text::kTimeTitle;
}

} // namespace kodrix
