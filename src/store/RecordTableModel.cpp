/*
 * Presents the working list's RecordSet to a Qt table view. Rows come from the set's size, and
 * columns and their titles come from gridColumns(). Each cell's text is read from the set only
 * when the view asks for it. follow() ties the model to one WorkingList and turns its
 * announcements into model resets or vertical-header repaints, so every Replacing must be followed
 * by the Replaced that closes the reset it opened. markedRow_ remembers the row whose indicator
 * was last drawn, so that a move of the current row can repaint both the old row and the new one.
 */
#include "store/RecordTableModel.h"

#include "store/GridColumns.h"

namespace kodrix {

RecordTableModel::RecordTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordTableModel::setRecords(RecordSet *records) {
    beginResetModel();
    records_ = records;
    endResetModel();
}

void RecordTableModel::follow(WorkingList &list) {
    // A null signal drops every connection from the old list to this model, so the announcements
    // of a list no longer followed are never handled.
    if (list_ != nullptr)
        disconnect(list_, nullptr, this, nullptr);
    list_ = &list;
    connect(list_, &WorkingList::changed, this, &RecordTableModel::listChanged);
    setRecords(list.records());
}

void RecordTableModel::listChanged(ListChange change) {
    switch (change) {
    // The reset opened here stays open until Replaced, so the view reads nothing from the set
    // while the change runs.
    case ListChange::Replacing:
        beginResetModel();
        break;
    case ListChange::Replaced:
        // The set is fetched again because the change may have swapped in a different set or none
        // at all, and the old marked row no longer refers to anything.
        records_ = list_->records();
        markedRow_ = -1;
        endResetModel();
        break;
    case ListChange::RowsRemoved:
        // Deleted rows shift every row after them, so the whole model is reset rather than
        // patched.
        reload();
        break;
    case ListChange::CurrentRow:
        currentRowMoved();
        break;
    }
}

void RecordTableModel::reload() {
    beginResetModel();
    endResetModel();
}

void RecordTableModel::reloadAround(const std::function<void()> &change) {
    beginResetModel();
    change();
    endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || records_ == nullptr)
        return 0;
    return records_->size();
}

int RecordTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(gridColumns().size());
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const {
    // rowCount() is zero when no set is shown, so this check also guards the records_ dereference
    // below.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const Column column = gridColumns()[static_cast<size_t>(index.column())].column;
        return records_->at(index.row())[column];
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

void RecordTableModel::currentRowMoved() {
    const int rows = rowCount();
    const int current = records_ ? records_->currentRow() : -1;
    // The old marked row is repainted to clear its mark and the new current row to draw it; values
    // outside the rows, such as -1 after a reset, are skipped. For example, a move from row 3 to
    // row 5 repaints headers 3 and 5.
    for (int row : {markedRow_, current}) {
        if (row >= 0 && row < rows)
            emit headerDataChanged(Qt::Vertical, row, row);
    }
    markedRow_ = current;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Only the current row's section carries the mark; every other section, and every role but
        // display, gets nothing.
        const bool current = role == Qt::DisplayRole && records_ && section == records_->currentRow();
        return current ? QVariant(QStringLiteral("▶")) : QVariant();
    }
    if (section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return columnTitle(gridColumns()[static_cast<size_t>(section)].column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is never given, so the grid cannot edit cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace kodrix
