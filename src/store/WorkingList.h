#pragma once

#include "common/Result.h"
#include "store/RecordSet.h"

#include <QObject>
#include <QVariantList>

#include <functional>

namespace kodrix {

// What changed in the working list.
enum class ListChange {
    Replacing,   // the rows are about to be read anew (an import, a reopened database)
    Replaced,    // they have been; also after a list that could not be read stayed empty
    RowsRemoved, // rows were deleted (the list was read again)
    CurrentRow,  // only the current row moved
};

// The working list as the windows share it: the one RecordSet of the workspace (none when the
// database could not be opened) and one signal that announces every change made through it,
// so that the grid, its type columns and whatever else shows the list follow it by
// themselves. Changes go through here; the set itself stays the plain store object that the
// run and the command-line tool use.
class WorkingList final : public QObject {
    Q_OBJECT
  public:
    explicit WorkingList(QObject *parent = nullptr) : QObject(parent) {}

    RecordSet *records() const { return records_; }
    // Shows another set (or none), read anew.
    void setRecords(RecordSet *records);

    // Runs `change`, which reads the rows anew (after an import wrote the table) or opens
    // another set, between the announcements Replacing and Replaced; the set it returns is
    // the one shown from then on.
    void replaceRows(const std::function<RecordSet *()> &change);

    // The list commands of the main window (see RecordCommands.h); the failures are theirs.
    // Each keeps what it takes away for one undo.
    Status deleteCurrent();
    Status clear();
    // Whether the last deleteCurrent() or clear() can be undone: nothing else has changed the
    // rows since (an import, another list, an undo forget it).
    bool canUndo() const { return undoable_; }
    // Puts the records the last delete or clear took away back in their places.
    Status undo();

    void setCurrentRow(int row);
    // The searches of the query panel (see RecordSet); they announce a moved row.
    bool locateContaining(Column column, const QString &text);
    bool locatePrefix(Column column, const QString &text);

  signals:
    void changed(kodrix::ListChange change);

  private:
    // Keeps the rows `where` selects for an undo; true when they were kept.
    bool keepForUndo(const QString &where, const QVariantList &values = {});

    RecordSet *records_ = nullptr;
    bool undoable_ = false;
};

} // namespace kodrix
