#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kodrix {

class RecordGrid;

// The grid's own find box: looks for a text in the grid's shown columns, from the row after
// the current one round to it, and makes the row found current. It never filters the list.
class GridFindBox final : public QDialog {
    Q_OBJECT
  public:
    explicit GridFindBox(RecordGrid &grid);

    // Finds the next row; false (after telling the user) when no row holds the text.
    bool findNext();
    QLineEdit &textInput() { return *text_; }
    QCheckBox &caseSensitive() { return *caseSensitive_; }

  private:
    RecordGrid &grid_;
    QLineEdit *text_;
    QCheckBox *caseSensitive_;
};

} // namespace kodrix
