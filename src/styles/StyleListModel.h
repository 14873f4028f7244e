#pragma once

#include "store/StyleTable.h"

#include <QAbstractTableModel>
#include <QList>

namespace kodrix {

// The style list as a table for the style grid: name, last change time and the style's type
// (the template type entry it lays out, see StyleKind.h), newest first.
class StyleListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // `types` holds one entry per row (empty where unknown); missing ones show empty.
    void setRows(QList<StyleRow> rows, QStringList types = {});
    const QList<StyleRow> &rows() const { return rows_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    QList<StyleRow> rows_;
    QStringList types_;
};

} // namespace kodrix
