#pragma once

#include "store/StyleTable.h"

#include <QAbstractTableModel>
#include <QList>

namespace kodrix {

// The style list as a table for the style grid: name and last change time, newest first.
class StyleListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<StyleRow> rows);
    const QList<StyleRow> &rows() const { return rows_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    QList<StyleRow> rows_;
};

} // namespace kodrix
