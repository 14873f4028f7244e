/*
 * A find dialog parented to the grid's window. findNext collects the grid's visible columns in
 * on-screen order and hands them to findNextRow, together with the text, the current row and the
 * case choice. It then moves the working list's current row to the hit, which the grid and its
 * model follow through the list's announcement. With an empty text, or no set shown, it finds
 * nothing and says nothing.
 */
#include "store/ui/GridFindBox.h"

#include "common/ui/Messages.h"
#include "store/GridColumns.h"
#include "store/RecordFind.h"
#include "store/ui/QueryTexts.h"
#include "store/ui/RecordGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace kodrix {

GridFindBox::GridFindBox(RecordGrid &grid)
    : QDialog(grid.window()), grid_(grid), text_(new QLineEdit(this)),
      caseSensitive_(new QCheckBox(kFindCaseSensitive, this)) {
    setWindowTitle(kFindCaption);
    auto *next = new QPushButton(kFindNext, this);
    auto *close = new QPushButton(kFindClose, this);
    // As the default button, Next runs findNext when Enter is pressed in the text box.
    next->setDefault(true);

    auto *input = new QHBoxLayout;
    input->addWidget(new QLabel(kFindLabel, this));
    input->addWidget(text_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(caseSensitive_);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(input);
    layout->addLayout(buttons);

    connect(next, &QPushButton::clicked, this, &GridFindBox::findNext);
    // Close only hides the dialog, so the text and the case choice remain for the next Ctrl+F.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

bool GridFindBox::findNext() {
    RecordSet *records = grid_.records();
    if (records == nullptr || text_->text().isEmpty())
        return false;
    // The shown columns in the order the user sees them.
    std::vector<Column> columns;
    const QHeaderView *titles = grid_.horizontalHeader();
    const auto all = gridColumns();
    // Visual positions are mapped back to logical columns, so a column the user dragged to the
    // front is searched first; hidden columns are left out.
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int logical = titles->logicalIndex(visual);
        if (logical >= 0 && logical < static_cast<int>(all.size()) && !grid_.isColumnHidden(logical))
            columns.push_back(all[static_cast<size_t>(logical)].column);
    }
    const auto row = findNextRow(*records, columns, text_->text(), records->currentRow(),
                                 caseSensitive_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (!row) {
        showMessage(findNothingMessage(text_->text()), this);
        return false;
    }
    // The row is set through the list rather than the set, so the change is announced and the grid
    // selects and scrolls to it.
    grid_.list().setCurrentRow(*row);
    return true;
}

} // namespace kodrix
