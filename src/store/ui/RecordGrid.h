#pragma once

#include "store/RecordTableModel.h"

#include <QTableView>

namespace kodrix {

class GridFindBox;

// The record grid `ewmshujuDBGridEh`: the working list read-only, one whole row selected,
// the set's current row highlighted. Clicking a row makes it the set's current row; after a
// search moved the set's current row, followCurrentRow() brings the grid after it.
class RecordGrid final : public QTableView {
    Q_OBJECT
  public:
    explicit RecordGrid(QWidget *parent = nullptr);

    RecordTableModel &recordModel() { return model_; }
    RecordSet *records() const { return model_.records(); }
    void setRecords(RecordSet *records);

    // Sets the colours the main window gives the grid when it is first shown.
    void applyColours();

    // Shows the columns of a content type (and hides the others).
    void showTypeColumns(const QString &contentType);

    // Selects the set's current row and scrolls it into view.
    void followCurrentRow();
    // Shows the set again after it changed (delete, clear, import).
    void refresh();
    // The grid's own find box (Ctrl+F), made when first asked for.
    GridFindBox &findBox();

  private:
    void takeCurrentRow(const QModelIndex &current);

    RecordTableModel model_;
    GridFindBox *findBox_ = nullptr;
    bool following_ = false;
};

} // namespace kodrix
