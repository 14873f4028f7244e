#pragma once

#include "store/ContentType.h"
#include "store/RecordTableModel.h"
#include "store/WorkingList.h"

#include <QMap>
#include <QTableView>

class QAction;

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
    // The list shown: a list of the grid's own until it is given the workspace's. The grid
    // follows every change the list announces.
    WorkingList &list() { return *list_; }
    void useList(WorkingList &list);
    RecordSet *records() const { return model_.records(); }
    void setRecords(RecordSet *records);

    // Sets the colours the main window gives the grid when it is first shown.
    void applyColours();

    // Shows the columns of a content type (and hides the others), fitted to their contents.
    void showTypeColumns(ContentType contentType);
    ContentType contentType() const { return type_; }

    // Widths (by column) the user set for the shown type; they win over fitting. Given when
    // the type is shown; announced by userWidthsChanged() after the user drags a column edge
    // or double-clicks it (which fits that one column).
    void setUserWidths(const QMap<int, int> &widths);
    const QMap<int, int> &userWidths() const { return userWidths_; }
    // Fits every shown column to its title and the values in view, up to kWidestFit, and
    // then gives the columns the user sized their widths.
    void fitColumns();
    static constexpr int kWidestFit = 360;

    // Selects the set's current row and scrolls it into view.
    void followCurrentRow();
    // Shows the set again after it changed (delete, clear, import).
    void refresh();
    // The grid's own find box (Ctrl+F), made when first asked for.
    GridFindBox &findBox();
    // "撤销": puts back what the last 删除记录 or 清空数据 took away (Ctrl+Z in the window, or
    // the grid's menu); enabled while the list can undo.
    QAction &undoAction() { return *undo_; }

  signals:
    // An undo could not put the records back.
    void failed(const QString &message);
    // The user gave columns of the shown type other widths.
    void userWidthsChanged(kodrix::ContentType type, const QMap<int, int> &widths);

  protected:
    int sizeHintForColumn(int column) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void takeCurrentRow(const QModelIndex &current);

    void listChanged(ListChange change);
    void sectionResized(int column, int newWidth);

    WorkingList ownList_;
    WorkingList *list_ = &ownList_;
    RecordTableModel model_;
    GridFindBox *findBox_ = nullptr;
    QAction *undo_ = nullptr;
    bool following_ = false;
    ContentType type_ = ContentType::SingleText;
    bool typeShown_ = false;
    QMap<int, int> userWidths_;
    bool userSizing_ = false; // a mouse button is down on the column titles
    bool widthsTouched_ = false;
};

} // namespace kodrix
