#pragma once

#include "common/ui/FloatingPanel.h"
#include "store/Record.h"

#include <span>

class QComboBox;
class QLineEdit;

namespace kodrix {

class RecordGrid;

// One input of the query panel: the column it searches and how.
struct QueryInput {
    const char *objectName;
    const char *label;
    Column column;
    enum class Match { Contains, Prefix } match;
};

// The inputs in tab order.
std::span<const QueryInput> queryInputs();

// The record query panel `ewmshujuGroupBox`. Every key released in an input, and every change
// of the encryption list, moves the list's current row to a record that matches that one
// input (the others are not combined); the list is never filtered. When nothing matches the
// current row stays.
class RecordQueryPanel final : public FloatingPanel {
    Q_OBJECT
  public:
    RecordQueryPanel(RecordGrid &grid, QWidget *parent);

    // The input of a column, for the tests and the window.
    QWidget *input(Column column) const;

  signals:
    // A search could not run (the list is not open).
    void failed(const QString &message);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Esc closes the panel.
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void search(const QueryInput &input, const QString &text);
    // The caption says when the last search found nothing.
    void showFound(bool found);

    RecordGrid &grid_;
    std::vector<QWidget *> inputs_; // in queryInputs() order
};

} // namespace kodrix
