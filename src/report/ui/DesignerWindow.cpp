/*
 * Runs the modal style designer: the constructor opens the style file into one DesignModel, then
 * builds the canvas, the property panel and the toolbar on it. The toolbar's actions call the
 * model with the canvas's current selection. The model's changed signal refreshes the title and
 * the band-growth note, and the canvas selection decides which object the property panel shows.
 * New objects go through insertInto, which picks a parent band and a place for them. Copy and
 * paste keep their own nodes between calls, and every way of closing passes through done, which
 * asks about unsaved changes.
 */
#include "report/ui/DesignerWindow.h"

#include "report/Layout.h"
#include "report/ObjectStyle.h"
#include "report/ReportMessages.h"
#include "report/ui/DesignCanvas.h"
#include "report/ui/DesignProperties.h"
#include "report/ui/DesignerTexts.h"
#include "report/ui/PreviewWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kodrix::report {

namespace t = designer_text;

DesignerWindow::DesignerWindow(const QString &styleFile, const QStringList &fields, PreviewMaker preview,
                               QWidget *parent)
    : QDialog(parent), preview_(std::move(preview)) {
    // Without a maker, the preview lays out the design as it stood when the button was pressed:
    // the inner lambda captures its own copy of the document.
    if (!preview_)
        preview_ = [](const Document &design) -> PreviewWindow::Preparer {
            return [design] { return prepareReport(design, nullptr); };
        };
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(1100, 760);
    // A failed open does not stop construction; the window is still built on the model, and
    // designModal checks opened() before showing it.
    Status opened = model_.open(styleFile);
    opened_ = opened.ok();
    openError_ = opened.error();

    canvas_ = new DesignCanvas(model_, this);
    QStringList descriptions = fields;
    // The property panel is offered the code description in front of the record fields; the field
    // menu gets only the fields.
    descriptions.prepend(kCodeDescription);
    properties_ = new DesignProperties(model_, descriptions, this);
    properties_->setFixedWidth(260);
    // The object properties are taller than a small screen: they scroll instead of
    // stretching the window past the screen's bottom.
    auto *propertyScroll = new QScrollArea(this);
    propertyScroll->setWidget(properties_);
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setFrameShape(QFrame::NoFrame);
    propertyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed width adds the scroll bar's width, so that the bar does not cover part of the
    // 260-pixel panel.
    propertyScroll->setFixedWidth(260 + propertyScroll->verticalScrollBar()->sizeHint().width());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // buildToolbar adds the bar to layout(), so the layout must already exist here, and the bar
    // lands above the canvas and panel added next.
    buildToolbar(fields);
    auto *body = new QHBoxLayout;
    body->addWidget(canvas_, 1);
    body->addWidget(propertyScroll);
    layout->addLayout(body, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("designerStatus"));
    layout->addWidget(status_);

    connect(canvas_, &DesignCanvas::selectionChanged, this, [this] {
        const QStringList &selection = canvas_->selection();
        // The panel shows an object only when exactly one is selected; with none or several it
        // gets an empty name.
        properties_->showObject(selection.size() == 1 ? selection.front() : QString());
    });
    // Both slots run after every model change; noteBandGrowth reads the canvas's placement, so it
    // relies on the canvas having followed the change first.
    connect(&model_, &DesignModel::changed, this, &DesignerWindow::updateTitle);
    connect(&model_, &DesignModel::changed, this, &DesignerWindow::noteBandGrowth);
    // No change signal has fired for the freshly opened file, so the title and note are set once
    // by hand.
    updateTitle();
    noteBandGrowth();
}

void DesignerWindow::buildToolbar(const QStringList &fields) {
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);

    // this-> is needed because inside its own initializer the name save already means the local
    // QAction, not the method.
    QAction *save = bar->addAction(t::kSave, this, [this] { this->save(); });
    save->setShortcut(QKeySequence::Save);
    // Undo and redo keep their short names, so that the tools right of them stay where the
    // pointer expects them; what they would take back shows as their tip.
    QUndoStack &stack = model_.undoStack();
    // Builds one undo-stack action: it calls the given stack step, starts enabled as the stack
    // allows, and follows the stack's can-change signal from then on. Its tooltip becomes the
    // short name plus the command text, e.g. "Undo" followed by the name of the last edit.
    auto addStackAction = [&](const QString &name, QKeySequence::StandardKey key, void (QUndoStack::*step)(),
                              bool possible, void (QUndoStack::*possibleChanged)(bool),
                              void (QUndoStack::*stepTextChanged)(const QString &)) {
        QAction *action = bar->addAction(name, &stack, step);
        action->setShortcut(key);
        action->setEnabled(possible);
        connect(&stack, possibleChanged, action, &QAction::setEnabled);
        connect(&stack, stepTextChanged, action,
                [action, name](const QString &text) { action->setToolTip(name + QLatin1Char(' ') + text); });
    };
    addStackAction(t::kUndo, QKeySequence::Undo, &QUndoStack::undo, stack.canUndo(),
                   &QUndoStack::canUndoChanged, &QUndoStack::undoTextChanged);
    addStackAction(t::kRedo, QKeySequence::Redo, &QUndoStack::redo, stack.canRedo(),
                   &QUndoStack::canRedoChanged, &QUndoStack::redoTextChanged);
    // Redo answers to both the Windows and the other desktops' keys, whatever the platform says.
    bar->actions().back()->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    bar->addAction(t::kPreview, this, [this] {
        // Each press builds a fresh preparer from the model's document at that moment, and passes
        // on whatever export check designModal set.
        PreviewWindow::showModal(windowTitle(), preview_(model_.document()), this, exportCheck_);
    });
    bar->addSeparator();

    bar->addAction(t::kInsertCode, this, [this] {
        insertInto([this](const QString &p, const QRectF &r) { return model_.insertCodePicture(p, r); },
                   {25, 25});
    });
    auto *fieldButton = new QToolButton(bar);
    fieldButton->setText(t::kInsertField);
    fieldButton->setPopupMode(QToolButton::InstantPopup);
    fieldMenu_ = new QMenu(fieldButton);
    fieldMenu_->setObjectName(QStringLiteral("fieldMenu"));
    setFieldMenu(fields);
    fieldButton->setMenu(fieldMenu_);
    bar->addWidget(fieldButton);
    // The texts are references to the designer_text constants, which live for the whole program.
    const struct {
        const QString &text;
        InsertKind kind;
        QSizeF sizeMm;
    } plain[] = {{t::kInsertMemo, InsertKind::Memo, {40, 6}},
                 {t::kInsertPicture, InsertKind::Picture, {25, 25}},
                 {t::kInsertLine, InsertKind::Line, {40, 0}},
                 {t::kInsertShape, InsertKind::Shape, {40, 20}}};
    for (const auto &entry : plain) {
        const InsertKind kind = entry.kind;
        const QSizeF size = entry.sizeMm;
        bar->addAction(entry.text, this, [this, kind, size] {
            insertInto([this, kind](const QString &p, const QRectF &r) { return model_.insert(kind, p, r); },
                       size);
        });
    }
    bar->addSeparator();
    bar->addAction(t::kDelete, this, [this] { model_.remove(canvas_->selection()); });
    bar->addAction(t::kCopy, this, &DesignerWindow::copySelection)->setShortcut(QKeySequence::Copy);
    bar->addAction(t::kPaste, this, &DesignerWindow::paste)->setShortcut(QKeySequence::Paste);
    bar->addAction(t::kToFront, this, [this] { model_.bringToFront(canvas_->selection(), true); });
    bar->addAction(t::kToBack, this, [this] { model_.bringToFront(canvas_->selection(), false); });
    auto *alignButton = new QToolButton(bar);
    alignButton->setText(t::kAlign);
    alignButton->setPopupMode(QToolButton::InstantPopup);
    auto *alignMenu = new QMenu(alignButton);
    const std::pair<const QString &, Alignment> alignments[] = {
        {t::kAlignLeft, Alignment::Left},      {t::kAlignTop, Alignment::Top},
        {t::kAlignRight, Alignment::Right},    {t::kAlignBottom, Alignment::Bottom},
        {t::kSameWidth, Alignment::SameWidth}, {t::kSameHeight, Alignment::SameHeight}};
    for (const auto &[text, how] : alignments) {
        // Copied into a plain local so the lambda holds its own value after the array is gone.
        const Alignment chosen = how;
        alignMenu->addAction(text, this, [this, chosen] { model_.align(canvas_->selection(), chosen); });
    }
    alignButton->setMenu(alignMenu);
    bar->addWidget(alignButton);
    bar->addSeparator();
    bar->addAction(t::kFitWidth, this, [this] { canvas_->fitWidth(); });
    bar->addAction(t::kFitPage, this, [this] { canvas_->fitPage(); });
    bar->addAction(t::kZoomIn, this, [this] { canvas_->zoomBy(1.25); });
    // 0.8 is 1/1.25, so zooming in and then out returns to the same factor.
    bar->addAction(t::kZoomOut, this, [this] { canvas_->zoomBy(0.8); });
}

// Goes by the canvas's placement. Only objects whose parent is the band count, and normalized()
// makes a line drawn upwards count by its lower end. Only the first band that overhangs is
// reported. Example in pixels: a band from top 100 to bottom 200 holding an object reaching 260 is
// reported as growing from 100 to 160, each divided by kPixelsPerMm. With no overhang the note is
// empty, which clears the line.
void DesignerWindow::noteBandGrowth() {
    // The canvas has placed the page anew before this runs: it follows the model first.
    const PagePlacement &page = canvas_->placement();
    QString note;
    for (const PlacedBand &band : page.bands) {
        double bottom = band.rect.bottom();
        for (const PlacedObject &object : page.objects)
            if (object.parentName == band.name)
                bottom = std::max(bottom, object.rect.normalized().bottom());
        // The half-pixel margin keeps an object that ends on the band's edge, up to rounding, from
        // counting.
        if (bottom > band.rect.bottom() + 0.5 && note.isEmpty())
            note = t::bandGrewMessage(band.name, band.rect.height() / kPixelsPerMm,
                                      (bottom - band.rect.top()) / kPixelsPerMm);
    }
    status_->setText(note);
}

// Replaces every entry; each action inserts a 40 mm wide memo bound to its field.
void DesignerWindow::setFieldMenu(const QStringList &fields) {
    fieldMenu_->clear();
    for (const QString &field : fields)
        fieldMenu_->addAction(field, this, [this, field] {
            insertInto([this, field](const QString &p,
                                     const QRectF &r) { return model_.insertFieldMemo(p, r, field); },
                       {40, model_.fieldHeight(6 * kPixelsPerMm) / kPixelsPerMm});
        });
}

// Parent: the first selected object's parent; else the band holding the view's vertical centre,
// else the last master data band, else the first band; with no bands, the page. If the first
// selected name is not placed, the page stays the parent. The rect passed on is relative to the
// parent band's top-left, or to the printable area for the page.
void DesignerWindow::insertInto(const std::function<QString(const QString &, const QRectF &)> &insert,
                                QSizeF sizeMm) {
    const PagePlacement &placement = canvas_->placement();
    const QPointF centre = canvas_->visibleCentre();
    QString parent = model_.pageName();
    QPointF origin = placement.printable.topLeft();
    const PlacedBand *band = nullptr;
    if (!canvas_->selection().isEmpty()) {
        if (const PlacedObject *o = canvas_->placed(canvas_->selection().front()))
            parent = o->parentName;
    } else if (!placement.bands.empty()) {
        // The band in view, else the data band, else the first.
        band = &placement.bands.front();
        // Later matches win, so the view-centre loop after this one overrides the data band.
        for (const PlacedBand &b : placement.bands)
            if (b.className == QLatin1String("TfrxMasterData"))
                band = &b;
        for (const PlacedBand &b : placement.bands)
            if (b.rect.top() <= centre.y() && centre.y() < b.rect.bottom())
                band = &b;
        parent = band->name;
    }
    // Example: a parent band at (20, 300) and a free place at (50, 340) give a rect at (30, 40)
    // inside the band.
    for (const PlacedBand &b : placement.bands)
        if (b.name == parent)
            origin = b.rect.topLeft();
    const QSizeF size = sizeMm * kPixelsPerMm;
    const QPointF place = freePlace(placement, parent, centre, size);
    const QString name = insert(parent, QRectF(place - origin, size));
    // An empty name means nothing was inserted, and the selection stays as it was.
    if (!name.isEmpty())
        canvas_->select({name});
    // Focus goes back to the canvas so keyboard shortcuts act on the page again.
    canvas_->setFocus();
}

// Keeps only names that are both placed on the canvas and found in the document. copiedFrom_ ends
// as the parent of the last such object. If none qualify, copied_ is left empty and copiedFrom_
// keeps its old value.
void DesignerWindow::copySelection() {
    copied_.clear();
    for (const QString &name : canvas_->selection()) {
        const PlacedObject *o = canvas_->placed(name);
        const Node *node = model_.document().find(name);
        if (o && node) {
            copied_.push_back(*node);
            copiedFrom_ = o->parentName;
        }
    }
}

void DesignerWindow::paste() {
    if (copied_.empty())
        return;
    // A parent deleted since the copy falls back to the page.
    const QString parent = model_.document().find(copiedFrom_) ? copiedFrom_ : model_.pageName();
    const double offset = 2 * kPixelsPerMm;
    const QStringList names = model_.insertCopies(parent, copied_, {offset, offset});
    canvas_->select(names);
    // The next paste lands a little further on.
    for (Node &node : copied_) {
        node.setAttribute(QStringLiteral("Left"),
                          formatNumber(numberAttribute(node, QStringLiteral("Left"), 0) + offset));
        node.setAttribute(QStringLiteral("Top"),
                          formatNumber(numberAttribute(node, QStringLiteral("Top"), 0) + offset));
    }
}

void DesignerWindow::updateTitle() {
    // The unsaved mark is appended only while the model is dirty, so a successful save() drops it.
    setWindowTitle(t::kTitle + QStringLiteral(" - ") + QFileInfo(model_.path()).fileName() +
                   (model_.isDirty() ? t::kUnsavedMark : QString()));
}

bool DesignerWindow::save() {
    Status saved = model_.save();
    // A failed save only warns; the caller learns of it from the return value.
    if (!saved)
        QMessageBox::warning(this, t::kTitle, saved.error());
    updateTitle();
    return saved.ok();
}

// Accept, reject, Esc and the window's close button all reach done, so this is the one place that
// guards unsaved work. With a dirty model, Back or dismissing the box keeps the window open, and
// so does a save that fails.
void DesignerWindow::done(int result) {
    if (model_.isDirty()) {
        QMessageBox box(QMessageBox::Question, t::kTitle, t::kCloseQuestion, QMessageBox::NoButton, this);
        QPushButton *saveButton = box.addButton(t::kSaveButton, QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(t::kDiscardButton, QMessageBox::DestructiveRole);
        QPushButton *back = box.addButton(t::kBackButton, QMessageBox::RejectRole);
        box.setDefaultButton(saveButton);
        box.exec();
        if (box.clickedButton() == back || !box.clickedButton())
            return;
        if (box.clickedButton() == saveButton && !save())
            return;
        // Discard needs no branch of its own: any answer not handled above falls through to
        // closing without saving.
        Q_UNUSED(discard);
    }
    QDialog::done(result);
}

void DesignerWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The canvas has its real size only once shown; fitted_ keeps later shows from resetting a
    // zoom the user chose.
    if (!fitted_) {
        fitted_ = true;
        canvas_->fitWidth();
    }
}

bool DesignerWindow::designModal(const QString &styleFile, const QStringList &fields, PreviewMaker preview,
                                 QWidget *parent, PreviewWindow::ExportCheck exportCheck,
                                 const QStringList &menuFields) {
    DesignerWindow window(styleFile, fields, std::move(preview), parent);
    // menuFields replace only the field menu; the property panel keeps the descriptions built from
    // fields.
    if (!menuFields.isEmpty())
        window.setFieldMenu(menuFields);
    window.setExportCheck(std::move(exportCheck));
    // The export check and menu are set before this test, but a file that failed to open returns
    // false without ever showing the window.
    if (!window.opened()) {
        QMessageBox::warning(parent, t::kTitle, window.openError());
        return false;
    }
    // true means the designer was shown, whether or not anything was saved.
    window.exec();
    return true;
}

} // namespace kodrix::report
