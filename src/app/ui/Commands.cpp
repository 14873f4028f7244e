/*
 * Connects the main window's hot areas and panels to their actions once at start-up.
 * wireWindowCommands sends each hot-area signal to the window, a panel or a dialog, and routes
 * panel failures to one message box. It also makes the last record current after a generation run
 * that was not cancelled. wireContentType makes the grid and the status line follow the live
 * content type, and converts column widths between the grid's position-keyed map and the settings
 * file's title-keyed one. attachStylePanel places the style panel in its area and hands it the
 * database when the window is first shown; wireUpdateCommands connects the update checks.
 */
#include "app/ui/Commands.h"

#include "app/ui/AboutBox.h"
#include "app/ui/MainWindow.h"
#include "common/ui/FloatingPanel.h"
#include "common/ui/Messages.h"
#include "import/ImportDocuments.h"
#include "import/ui/DocumentFailure.h"
#include "import/ui/TemplatePanel.h"
#include "qr/ui/GenerationFlow.h"
#include "settings/GridWidths.h"
#include "settings/ui/SettingsDialog.h"
#include "store/GridColumns.h"
#include "store/ui/ListStatusLine.h"
#include "store/ui/RecordGrid.h"
#include "store/ui/RecordQueryPanel.h"
#include "styles/ui/StylePanel.h"
#include "update/ui/UpdateController.h"

#include <QVBoxLayout>

namespace kodrix {

namespace {

// The grid addresses columns by their place in the fixed order, the settings file by title.
QMap<int, int> widthsByColumn(const ColumnWidths &widths) {
    QMap<int, int> byColumn;
    // A title that is missing from the file leaves its column out, so the grid keeps its own width
    // there; for example, a width saved under the third column's title becomes key 2.
    const auto columns = gridColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto width = widths.constFind(columnTitle(columns[i].column));
        if (width != widths.cend())
            byColumn.insert(static_cast<int>(i), *width);
    }
    return byColumn;
}

ColumnWidths widthsByTitle(const QMap<int, int> &byColumn) {
    ColumnWidths widths;
    const auto columns = gridColumns();
    for (auto it = byColumn.cbegin(); it != byColumn.cend(); ++it) {
        // Keys outside the fixed column list are dropped rather than written under some other
        // title.
        if (it.key() >= 0 && it.key() < static_cast<int>(columns.size()))
            widths.insert(columnTitle(columns[static_cast<size_t>(it.key())].column), it.value());
    }
    return widths;
}

// The grid and the status line show the content type in force, whatever changed it, with the
// column widths the user set for that type; the widths the user sets are kept in the settings file.
void wireContentType(MainWindow &window, Workspace &workspace, LiveSettings &settings) {
    RecordGrid *grid = &window.recordGrid();
    ListStatusLine *status = &window.listStatus();
    // The folder is copied, since the lambdas below keep it after this function returns.
    const ProgramFolder folder = workspace.folder();
    auto showType = [grid, status, &settings, folder](bool first) {
        const ContentType type = settings.values().doctype;
        // Stored widths are loaded only on the first call or when the type really changes, so
        // other settings changes do not reset widths set since the last load.
        if (first || type != grid->contentType())
            grid->setUserWidths(widthsByColumn(loadGridWidths(type, folder)));
        grid->showTypeColumns(type);
        status->showContentType(type);
    };
    // Every settings change runs the display again with first set to false; the grid is the
    // context object, so the connection ends with the grid.
    QObject::connect(&settings, &LiveSettings::changed, grid, [showType] { showType(false); });
    showType(true);
    // Each width change by the user is saved at once under the grid's type; a failed save is
    // emitted as the grid's failed signal, which wireWindowCommands shows as a message.
    QObject::connect(grid, &RecordGrid::userWidthsChanged, grid,
                     [grid, folder](ContentType type, const QMap<int, int> &widths) {
                         if (Status saved = saveGridWidths(type, widthsByTitle(widths), folder); !saved)
                             emit grid->failed(saved.error());
                     });
}

} // namespace

void wireWindowCommands(MainWindow &window, Workspace &workspace, LiveSettings &settings) {
    HotAreas *areas = &window.hotAreas();
    MainWindow *w = &window;
    // show builds a slot for one panel and captures the window and panel pointers, so the slot
    // stays valid after this function returns.
    auto show = [w](QWidget *panel) { return [w, panel] { w->showPanel(panel); }; };
    auto tell = [w](const QString &text) { showMessage(text, w); };

    QObject::connect(areas, &HotAreas::closeRequested, w, &QWidget::close);
    QObject::connect(areas, &HotAreas::minimiseRequested, w, &QWidget::showMinimized);
    // The about box lives on the stack: exec blocks until it closes, and then it is destroyed.
    QObject::connect(areas, &HotAreas::aboutRequested, w, [w] { AboutBox(w).exec(); });
    QObject::connect(areas, &HotAreas::manualRequested, w, [w, &workspace] {
        // The manual opens through the window's document opener, and reportDocumentFailure turns a
        // failed result into a message.
        reportDocumentFailure(openManual(workspace.folder(), w->documentOpener()), w->documentOpener(), w);
    });
    QObject::connect(areas, &HotAreas::importRequested, w, &MainWindow::importRecords);
    QObject::connect(areas, &HotAreas::clearRequested, w, &MainWindow::clearList);
    QObject::connect(areas, &HotAreas::deleteRecordRequested, w, &MainWindow::deleteRecord);
    QObject::connect(areas, &HotAreas::queryRecordsRequested, w, show(&window.queryPanel()));
    QObject::connect(areas, &HotAreas::templatesRequested, w, [w, &settings] {
        // The template panel is set to the live content type before it appears, so it always
        // starts on the type in force.
        w->templatePanel().startOn(settings.values().doctype);
        w->showPanel(&w->templatePanel());
    });
    QObject::connect(&window.queryPanel(), &RecordQueryPanel::failed, w, tell);
    QObject::connect(&window.recordGrid(), &RecordGrid::failed, w, tell);
    QObject::connect(&window.templatePanel(), &TemplatePanel::failed, w, tell);
    // The settings dialog runs modally through exec, called directly by the signal.
    QObject::connect(areas, &HotAreas::settingsRequested, &window.settingsDialog(), &QDialog::exec);
    QObject::connect(areas, &HotAreas::generateRequested, &window.generation(), &GenerationFlow::start);
    QObject::connect(&window.generation(), &GenerationFlow::ended, w,
                     [&workspace](const RunOutcome &outcome) {
                         // A run that went through the whole list leaves its last record current.
                         const RecordSet *records = workspace.records();
                         // For example, 20 records in a run that was not cancelled make row 19
                         // current; a cancelled run, or a record set that is missing or empty,
                         // leaves the current row unchanged.
                         if (outcome.run.cancelled || records == nullptr || records->isEmpty())
                             return;
                         workspace.list().setCurrentRow(records->size() - 1);
                     });

    wireContentType(window, workspace, settings);
}

StylePanel &attachStylePanel(MainWindow &window, Workspace &workspace, const Settings &settings) {
    QWidget &area = window.styleGridArea();
    // The panel is parented to its area, so the area owns it and the returned reference lasts as
    // long as the window.
    auto *panel = new StylePanel(workspace.folder(), settings, &area);
    auto *layout = new QVBoxLayout(&area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // The panel shows its boxes in the window's floating panels; each host given here is cast to
    // FloatingPanel, and its content rectangle is the space a box may use.
    panel->hostBoxes(&window.styleInputPanel(), &window.styleRenamePanel(), &window.styleQueryPanel(),
                     [](QWidget *host) { return static_cast<FloatingPanel *>(host)->contentRect(); });

    // The pointers are fetched only when the window is first shown, because at attach time the
    // workspace has not opened its database and both are still null.
    QObject::connect(&window, &MainWindow::firstShown, panel,
                     [panel, &workspace] { panel->setDatabase(workspace.database(), workspace.records()); });
    HotAreas &areas = window.hotAreas();
    QObject::connect(&areas, &HotAreas::addStyleRequested, panel, &StylePanel::addStyle);
    QObject::connect(&areas, &HotAreas::modifyStyleRequested, panel, &StylePanel::designStyle);
    QObject::connect(&areas, &HotAreas::deleteStyleRequested, panel, &StylePanel::deleteStyle);
    QObject::connect(&areas, &HotAreas::queryStylesRequested, panel, &StylePanel::queryStyles);
    QObject::connect(&areas, &HotAreas::renameStyleRequested, panel, &StylePanel::renameStyle);
    QObject::connect(&areas, &HotAreas::previewStyleRequested, panel, &StylePanel::previewStyle);
    QObject::connect(&areas, &HotAreas::previewCodesRequested, panel, &StylePanel::previewSheet);
    return *panel;
}

void wireUpdateCommands(MainWindow &window, update::UpdateController &updater) {
    // The channel is read from the window at each check rather than fixed here.
    updater.setChannelSelector([&window] { return window.channel(); });
    QObject::connect(&window.hotAreas(), &HotAreas::updateRequested, &updater,
                     &update::UpdateController::checkRequestedByUser);
    // The start-up check is scheduled when the window first appears, not when it is built.
    QObject::connect(&window, &MainWindow::firstShown, &updater,
                     &update::UpdateController::scheduleStartUpCheck);
}

} // namespace kodrix
