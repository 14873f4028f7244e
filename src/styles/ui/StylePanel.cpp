/*
 * Builds the style list panel: a read-only grid over a StyleListModel, three input boxes that each
 * start in a non-modal dialog of their own, and the command slots. Each command builds a
 * StyleRegistry over the current database on demand, acts on the name in the grid's current row,
 * reports failures through notify, and then calls reload. Reload refills the model and makes row 0
 * current. The hooks notify, ask, preview and designer are set here to modal windows on the
 * panel's top-level window, and they can be replaced. Until setDatabase gives a database,
 * registry() is null and most commands return without doing anything.
 */
#include "styles/ui/StylePanel.h"

#include "common/ui/GridLook.h"
#include "common/ui/Messages.h"
#include "report/ui/DesignerWindow.h"
#include "styles/PdfTarget.h"
#include "styles/SheetBinding.h"
#include "styles/SheetPreview.h"
#include "styles/StyleKind.h"
#include "styles/StyleLocate.h"
#include "styles/StyleMessages.h"
#include "styles/StyleRegistry.h"
#include "styles/StyleTypes.h"
#include "styles/ui/StyleBoxes.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QVBoxLayout>

namespace kodrix {

namespace t = style_text;

namespace {

// A box's own small window, until the main window gives it a place.
QWidget *ownWindow(QWidget *box, const QString &objectName, const QString &caption, QWidget *parent) {
    // The dialog is non-modal, so the list stays usable while a box is open, and the box fills it
    // with no margins.
    auto *window = new QDialog(parent);
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setModal(false);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return window;
}

// Returns true only for Ok; Cancel, or closing the box in any other way, gives false.
bool questionBox(QWidget *parent, const QString &text, const QString &caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    return box.exec() == QMessageBox::Ok;
}

} // namespace

StylePanel::StylePanel(ProgramFolder folder, const Settings &settings, QWidget *parent)
    : QWidget(parent), folder_(std::move(folder)), settings_(settings) {
    // The hooks look up window() when they are called, not when they are set, so after the panel
    // moves into the main window they use that window.
    notify = [this](const QString &text) { showMessage(text, window()); };
    ask = [this](const QString &text, const QString &caption) {
        return questionBox(window(), text, caption);
    };
    preview = [this](const QString &title, report::PreviewWindow::Preparer preparer) {
        report::PreviewWindow::showModal(title, std::move(preparer), window(), pdfCheck());
    };
    // The designer's own preview goes through designPreview, so once a record set is loaded the
    // design is shown filled with records; the field menu follows the doctype in the settings.
    designer = [this](const QString &styleFile) {
        return report::DesignerWindow::designModal(
            styleFile, boundDescriptions(),
            [this](const report::Document &design) { return designPreview(design); }, window(), pdfCheck(),
            fieldMenuDescriptions(settings_.doctype));
    };

    // Whole rows, one at a time, with no editing: currentRow and selectedName rely on there being
    // at most one current row.
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("styleDBGridEh"));
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    grid_->setStyleSheet(gridStyleSheet());
    // The name takes what the time and the type leave, so the titles fill the grid's width.
    QHeaderView *titles = grid_->horizontalHeader();
    titles->setHighlightSections(false);
    titles->setMinimumSectionSize(60);
    titles->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->setColumnWidth(1, 190);
    grid_->setColumnWidth(2, 210);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    // The boxes start as children of the panel; adding each one to its dialog's layout then
    // reparents it into that dialog.
    addBox_ = new AddStyleBox(this);
    renameBox_ = new RenameStyleBox(this);
    locateBox_ = new LocateStyleBox(this);
    addHost_ = ownWindow(addBox_, QStringLiteral("sryswjxxGroupBox"), t::kAddCaption, this);
    renameHost_ = ownWindow(renameBox_, QStringLiteral("xgyswjxxGroupBox"), t::kRenameCaption, this);
    locateHost_ = ownWindow(locateBox_, QStringLiteral("yswjcxGroupBox"), t::kLocateCaption, this);
    // The confirm slots hide the host only when they succeed, so after a failed add or rename the
    // box stays open with what was typed; cancel only hides the host.
    connect(addBox_, &AddStyleBox::confirmed, this, &StylePanel::confirmAdd);
    connect(addBox_, &AddStyleBox::cancelled, this, [this] { addHost_->hide(); });
    connect(renameBox_, &RenameStyleBox::confirmed, this, &StylePanel::confirmRename);
    connect(renameBox_, &RenameStyleBox::cancelled, this, [this] { renameHost_->hide(); });
    // All three searches start from the current row; the date and the date-with-time both search
    // the last-time column.
    connect(locateBox_, &LocateStyleBox::nameKeyReleased, this,
            [this](const QString &key) { locate(int(StyleColumn::Name), key); });
    connect(locateBox_, &LocateStyleBox::dateChosen, this,
            [this](const QString &key) { locate(int(StyleColumn::LastTime), key); });
    connect(locateBox_, &LocateStyleBox::dateTimeChosen, this,
            [this](const QString &key) { locate(int(StyleColumn::LastTime), key); });
}

StylePanel::~StylePanel() = default;

void StylePanel::hostBoxes(QWidget *addHost, QWidget *renameHost, QWidget *locateHost,
                           const std::function<QRect(QWidget *host)> &area) {
    // A null host leaves that box where it is. Otherwise the box is reparented before its old host
    // is deleted, so the box does not go down with the old host. `current` is the member itself,
    // so later showHost calls show the new host.
    auto move = [&](QWidget *box, QWidget *&current, QWidget *host) {
        if (!host)
            return;
        QWidget *own = current;
        box->setParent(host);
        box->setGeometry(area(host));
        box->show();
        current = host;
        own->deleteLater();
    };
    move(addBox_, addHost_, addHost);
    move(renameBox_, renameHost_, renameHost);
    move(locateBox_, locateHost_, locateHost);
}

// raise brings a host that is already open to the front instead of leaving it under other windows.
void StylePanel::showHost(QWidget *host) {
    host->show();
    host->raise();
}

// The panel only keeps these pointers and reads through them on later commands; the list is read
// again at once.
void StylePanel::setDatabase(Database *database, const RecordSet *records) {
    database_ = database;
    records_ = records;
    reload();
}

// The check keeps its own copy of the folder, so it does not depend on the panel still existing.
report::PreviewWindow::ExportCheck StylePanel::pdfCheck() const {
    return [folder = folder_](const QString &file) { return checkPdfTarget(folder, file); };
}

// A new registry for each command, over whatever database is current; null while there is none.
std::unique_ptr<StyleRegistry> StylePanel::registry() const {
    return database_ ? std::make_unique<StyleRegistry>(*database_, folder_) : nullptr;
}

void StylePanel::reload() {
    auto registry = this->registry();
    // Without a database the list becomes empty, because an empty result counts as a successful
    // read.
    auto rows = registry ? registry->list() : Result<QList<StyleRow>>(QList<StyleRow>());
    // A list that cannot be read stays as it was.
    if (!rows)
        return;
    QStringList types = registry ? styleTypesOf(*registry, *rows) : QStringList();
    model_.setRows(*rows, std::move(types));
    // On an empty list this does nothing, because setCurrentRow ignores row 0 when there are no
    // rows.
    setCurrentRow(0);
}

// -1 means there is no current row, for example on an empty list.
int StylePanel::currentRow() const {
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Any row outside the model, such as -1, is ignored, and the current row stays as it was.
void StylePanel::setCurrentRow(int row) {
    if (row < 0 || row >= model_.rowCount())
        return;
    grid_->setCurrentIndex(model_.index(row, 0));
    grid_->selectRow(row);
}

QString StylePanel::selectedName() const {
    const int row = currentRow();
    // The range check also covers the case where the grid's index and the model's rows disagree;
    // an empty name means nothing is selected.
    return row >= 0 && row < model_.rows().size() ? model_.rows()[row].name : QString();
}

void StylePanel::addStyle() {
    // The type is preset from the settings' doctype, while the name keeps whatever was typed last
    // time.
    addBox_->typeBox()->setCurrentText(styleTypeFor(settings_.doctype));
    showHost(addHost_);
}

void StylePanel::confirmAdd() {
    auto registry = this->registry();
    if (!registry)
        return;
    // On success `added` holds the new style's file, which is what the designer opens.
    auto added = registry->add(addBox_->name(), addBox_->type());
    if (!added) {
        notify(added.error());
        return;
    }
    // Reload runs before the designer opens, so the new row is already in the list; the host is
    // hidden only after the designer closes.
    reload();
    // The new style opens in the designer; its row keeps the time it was added.
    designer(*added);
    addHost_->hide();
}

void StylePanel::designStyle() {
    auto registry = this->registry();
    if (!registry)
        return;
    // A database with no current row gets a message here; without a database the command returns
    // silently.
    if (currentRow() < 0) {
        notify(t::kNoStyleToDesign);
        return;
    }
    const QString name = selectedName();
    auto file = registry->styleFile(name);
    if (!file) {
        notify(file.error());
        return;
    }
    // A style whose file went away opens as an empty page; saving writes it again.
    // The style has changed only when the designer was open.
    if (!designer(*file))
        return;
    // touch runs only after the designer reports that it was open; reload then reads the list
    // again and makes row 0 current.
    registry->touch(name);
    reload();
}

void StylePanel::deleteStyle() {
    // The question comes before any other check, so it is asked even when there is nothing to
    // delete.
    if (!ask(t::kDeleteQuestion, t::kDeleteCaption))
        return;
    auto registry = this->registry();
    if (!registry || model_.rowCount() == 0)
        return;
    // A failed removal is reported, but the list is reloaded either way.
    if (Status removed = registry->remove(selectedName()); !removed)
        notify(removed.error());
    reload();
}

void StylePanel::queryStyles() {
    showHost(locateHost_);
}

void StylePanel::renameStyle() {
    showHost(renameHost_);
}

void StylePanel::confirmRename() {
    auto registry = this->registry();
    if (!registry)
        return;
    if (Status renamed = registry->rename(selectedName(), renameBox_->newName()); !renamed) {
        notify(renamed.error());
        return;
    }
    reload();
    renameHost_->hide();
}

void StylePanel::locate(int column, const QString &key) {
    // Searches from the current row; a result outside the model leaves the selection unchanged.
    setCurrentRow(locateStyle(model_.rows(), StyleColumn(column), key, currentRow()));
}

void StylePanel::previewStyle() {
    const QString name = selectedName();
    auto registry = this->registry();
    if (!registry || currentRow() < 0) {
        // Nothing is selected: the style of no name has no file.
        notify(t::styleFileMissing(name));
        return;
    }
    auto document = loadBareStyle(*registry, name);
    if (!document) {
        notify(document.error());
        return;
    }
    // The loaded document moves into the preparer, and the pages are laid out only when the
    // preview asks for them.
    preview(name, [document = std::move(document).value()] { return prepareBareStyle(document); });
}

// Without records the design is shown bare. With records the sheet is built now, with no style
// name, because the design itself is given rather than read from a style file.
report::PreviewWindow::Preparer StylePanel::designPreview(const report::Document &design) const {
    if (!records_)
        return [design] { return prepareBareStyle(design); };
    const SheetRequest request{QString(), settings_.savepath, settings_.picturetype};
    return [sheet = designPreviewSheet(design, request, *records_)] { return prepareSheet(sheet); };
}

void StylePanel::previewSheet() {
    auto registry = this->registry();
    // Without a record set or a database this returns without a message.
    if (!records_ || !registry)
        return;
    const SheetRequest request{selectedName(), settings_.savepath, settings_.picturetype};
    auto sheet = loadSheet(*registry, request, *records_);
    if (!sheet) {
        notify(sheet.error());
        return;
    }
    preview(request.styleName, [sheet = std::move(sheet).value()] { return prepareSheet(sheet); });
}

} // namespace kodrix
