/*
 * A table view over a RecordTableModel that mirrors one WorkingList. The model and the grid both
 * follow the list's announcements: the grid keeps its selection on the list's current row and
 * enables its undo action whenever the list can undo. A user's click writes the row back to the
 * set, and following_ marks the selections the grid makes itself so that these are not written
 * back. Columns are fitted to their content after new rows arrive or the content type changes,
 * except for widths the user set. Those widths are recorded only while a mouse button is down on
 * the titles and are reported, per content type, on release.
 */
#include "store/ui/RecordGrid.h"

#include "common/ui/GridLook.h"
#include "common/ui/HeitiFont.h"
#include "store/GridColumns.h"
#include "store/TypeColumns.h"
#include "store/ui/GridFindBox.h"
#include "store/ui/QueryTexts.h"

#include <QAction>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>

namespace kodrix {

namespace {

const QColor kSelectedBackground(255, 255, 102);

// Cells as the list draws them: red on yellow for the selected row, black on blue for the
// others, with a black line along each cell's bottom and right edges.
class CellDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The delegate draws the whole cell itself, so the style's own selection and focus painting is
    // not used; the text is inset 2 pixels on each side and cut off with an ellipsis at the right
    // when too wide.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect, selected ? kSelectedBackground : kGridCellBackground);
        painter->setPen(selected ? Qt::red : Qt::black);
        painter->setFont(option.font);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect textRect = option.rect.adjusted(2, 0, -2, 0);
        painter->drawText(textRect, Qt::AlignCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        painter->setPen(Qt::black);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        // These per-cell edges take the place of the grid lines that setShowGrid(false) turns off.
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

RecordGrid::RecordGrid(QWidget *parent) : QTableView(parent) {
    setObjectName(QStringLiteral("ewmshujuDBGridEh"));
    setModel(&model_);
    undo_ = new QAction(kUndoEntry, this);
    undo_->setShortcut(QKeySequence::Undo);
    // With a window-wide context, Ctrl+Z works anywhere in the window, not only while the grid has
    // focus.
    undo_->setShortcutContext(Qt::WindowShortcut);
    undo_->setEnabled(false);
    addAction(undo_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // An undo failure is not shown here; it is passed on through failed.
    connect(undo_, &QAction::triggered, this, [this] {
        if (Status undone = list_->undo(); !undone)
            emit failed(undone.error());
    });
    // Until another list is given, the grid follows a list of its own, so list_ points somewhere
    // before any handler uses it.
    useList(ownList_);
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFont(heitiFont(16));

    QHeaderView *titles = horizontalHeader();
    titles->setFont(heitiFont(16, true));
    titles->setFixedHeight(25);
    titles->setSectionsMovable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setHighlightSections(false);
    const auto columns = gridColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        titles->resizeSection(static_cast<int>(i), columns[i].width);
    // Mouse events on the titles arrive at the header's viewport; eventFilter watches them to tell
    // the user's resizing apart from the grid's own resizing.
    titles->viewport()->installEventFilter(this);
    connect(titles, &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { sectionResized(column, newWidth); });

    QHeaderView *indicator = verticalHeader();
    indicator->setFont(heitiFont(10));
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setMinimumSectionSize(23);
    indicator->setDefaultSectionSize(23);
    indicator->setFixedWidth(14);
    indicator->setDefaultAlignment(Qt::AlignCenter);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RecordGrid::takeCurrentRow);
    // The find shortcut fires only while the grid or one of its children has focus.
    auto *find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        GridFindBox &box = findBox();
        box.show();
        box.raise();
        box.activateWindow();
    });
}

GridFindBox &RecordGrid::findBox() {
    // The box is created on first use and kept; its parent is the grid's window, which deletes it.
    if (findBox_ == nullptr)
        findBox_ = new GridFindBox(*this);
    return *findBox_;
}

void RecordGrid::useList(WorkingList &list) {
    disconnect(list_, nullptr, this, nullptr);
    list_ = &list;
    // The model follows first, so that the grid selects in the rows as they are now.
    model_.follow(list);
    connect(list_, &WorkingList::changed, this, &RecordGrid::listChanged);
    followCurrentRow();
    undo_->setEnabled(list.canUndo());
}

void RecordGrid::setRecords(RecordSet *records) {
    list_->setRecords(records);
}

void RecordGrid::listChanged(ListChange change) {
    // Columns are fitted only when the new rows are not empty.
    if (change == ListChange::Replaced && model_.rowCount() > 0)
        fitColumns();
    // Selection is skipped on Replacing, because the model is inside a reset and the rows are
    // still changing.
    if (change != ListChange::Replacing)
        followCurrentRow();
    undo_->setEnabled(list_->canUndo());
}

void RecordGrid::applyColours() {
    setStyleSheet(gridStyleSheet());
}

void RecordGrid::showTypeColumns(ContentType contentType) {
    // Columns are refitted only on the first call or for a different type; repeating the same type
    // just applies the hiding again.
    const bool changed = !typeShown_ || contentType != type_;
    type_ = contentType;
    typeShown_ = true;
    const std::vector<bool> shown = typeColumnsShown(contentType);
    // Columns are addressed by their place in the fixed order, wherever the user dragged them.
    for (size_t i = 0; i < shown.size(); ++i)
        setColumnHidden(static_cast<int>(i), !shown[i]);
    if (changed)
        fitColumns();
}

void RecordGrid::setUserWidths(const QMap<int, int> &widths) {
    // The map is kept so that fitColumns can lay these widths over its fitted ones.
    userWidths_ = widths;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        setColumnWidth(it.key(), it.value());
}

int RecordGrid::sizeHintForColumn(int column) const {
    // Caps each fitted width at kWidestFit, so that one long value cannot widen its column past
    // that; resizeColumnToContents takes its width from this hint.
    return std::min(QTableView::sizeHintForColumn(column), kWidestFit);
}

void RecordGrid::fitColumns() {
    for (int column = 0; column < model_.columnCount(); ++column) {
        if (!isColumnHidden(column) && !userWidths_.contains(column))
            resizeColumnToContents(column);
    }
    // Resizes made here send sectionResized while userSizing_ is false, so they are not recorded
    // as the user's widths.
    setUserWidths(userWidths_);
}

bool RecordGrid::eventFilter(QObject *watched, QEvent *event) {
    // Widths change under the user's hand only while a button is down on the titles: a drag
    // of a column edge, or a double-click on it (which fits that column).
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        userSizing_ = true;
        break;
    case QEvent::MouseButtonRelease:
        userSizing_ = false;
        // One signal per release carries all the user's widths, keyed to the content type shown.
        if (widthsTouched_) {
            widthsTouched_ = false;
            emit userWidthsChanged(type_, userWidths_);
        }
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

void RecordGrid::sectionResized(int column, int newWidth) {
    // Resizes the grid makes itself, and widths of zero such as those of hidden columns, are
    // ignored.
    if (!userSizing_ || newWidth <= 0)
        return;
    userWidths_[column] = newWidth;
    widthsTouched_ = true;
}

void RecordGrid::followCurrentRow() {
    const RecordSet *set = records();
    // With no set, a set past its end, or no rows, nothing stays selected.
    if (set == nullptr || set->atEnd() || model_.rowCount() == 0) {
        clearSelection();
        return;
    }
    // following_ tells takeCurrentRow that this selection came from the set and must not be
    // written back.
    following_ = true;
    const int row = set->currentRow();
    // Keeping the leftmost visible column keeps the horizontal scroll where it is. If that column
    // is hidden or absent, the first always-shown column is used: with 20 columns it is column 20
    // - 11 = 9.
    int column = horizontalHeader()->logicalIndexAt(0);
    if (column < 0 || isColumnHidden(column))
        column = model_.columnCount() - kAlwaysShownGridColumns;
    const QModelIndex target = model_.index(row, column);
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    following_ = false;
}

void RecordGrid::refresh() {
    model_.reload();
    followCurrentRow();
}

void RecordGrid::takeCurrentRow(const QModelIndex &current) {
    RecordSet *set = records();
    if (set == nullptr || !current.isValid())
        return;
    // Only the user's moves are written to the set. That bypasses the list's announcement, so the
    // model is told directly in both cases to move the row indicator.
    if (!following_)
        set->setCurrentRow(current.row());
    model_.currentRowMoved();
}

} // namespace kodrix
