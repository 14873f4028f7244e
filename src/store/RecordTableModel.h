#pragma once

#include "store/RecordSet.h"
#include "store/WorkingList.h"

#include <QAbstractTableModel>

#include <functional>

namespace kodrix {

// The working list as a table for the record grid: one row per record of the one RecordSet,
// one column per grid column (gridColumns()). Values are read from the set when the view asks
// for them, so a long list costs nothing until it is scrolled into view. Read-only.
class RecordTableModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit RecordTableModel(QObject *parent = nullptr);

    // Shows the list and follows its announcements from now on (and no other list's).
    void follow(WorkingList &list);
    // The set shown; none (an empty grid) when the database could not be opened.
    void setRecords(RecordSet *records);
    RecordSet *records() const { return records_; }

    // Shows the set again after it was read anew, cleared or had rows deleted.
    void reload();

    // Runs `change`, which replaces the set's rows (a requery after an import), inside one
    // reset, so that the grid reads nothing from the set while it changes.
    void reloadAround(const std::function<void()> &change);

    // Moves the row indicator (the vertical header's mark) after the set's current row moved.
    void currentRowMoved();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

  private:
    void listChanged(ListChange change);

    WorkingList *list_ = nullptr;
    RecordSet *records_ = nullptr;
    int markedRow_ = -1; // the row whose indicator is drawn
};

} // namespace kodrix
