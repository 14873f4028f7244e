#include "app/ui/Commands.h"

#include "app/ui/AboutBox.h"
#include "app/ui/MainWindow.h"
#include "common/ui/FloatingPanel.h"
#include "common/ui/Messages.h"
#include "import/ImportDocuments.h"
#include "import/ui/TemplatePanel.h"
#include "qr/ui/GenerationFlow.h"
#include "settings/ui/SettingsDialog.h"
#include "store/ui/RecordGrid.h"
#include "store/ui/RecordQueryPanel.h"
#include "styles/ui/StylePanel.h"
#include "update/ui/UpdateController.h"

#include <QVBoxLayout>

namespace kodrix {

void wireWindowCommands(MainWindow &window, Workspace &workspace, LiveSettings &settings) {
    HotAreas *areas = &window.hotAreas();
    MainWindow *w = &window;
    auto show = [w](QWidget *panel) { return [w, panel] { w->showPanel(panel); }; };
    auto tell = [w](const QString &text) { showMessage(text, w); };

    QObject::connect(areas, &HotAreas::closeRequested, w, &QWidget::close);
    QObject::connect(areas, &HotAreas::minimiseRequested, w, &QWidget::showMinimized);
    QObject::connect(areas, &HotAreas::aboutRequested, w, [w] { AboutBox(w).exec(); });
    QObject::connect(areas, &HotAreas::manualRequested, w, [w, &workspace] {
        if (Status opened = openManual(workspace.folder(), w->documentOpener()); !opened)
            showMessage(opened.error(), w);
    });
    QObject::connect(areas, &HotAreas::importRequested, w, &MainWindow::importRecords);
    QObject::connect(areas, &HotAreas::clearRequested, w, &MainWindow::clearList);
    QObject::connect(areas, &HotAreas::deleteRecordRequested, w, &MainWindow::deleteRecord);
    QObject::connect(areas, &HotAreas::queryRecordsRequested, w, show(&window.queryPanel()));
    QObject::connect(areas, &HotAreas::templatesRequested, w, show(&window.templatePanel()));
    QObject::connect(&window.queryPanel(), &RecordQueryPanel::failed, w, tell);
    QObject::connect(&window.recordGrid(), &RecordGrid::failed, w, tell);
    QObject::connect(&window.templatePanel(), &TemplatePanel::failed, w, tell);
    QObject::connect(areas, &HotAreas::settingsRequested, &window.settingsDialog(), &QDialog::exec);
    QObject::connect(areas, &HotAreas::generateRequested, &window.generation(), &GenerationFlow::start);
    QObject::connect(&window.generation(), &GenerationFlow::ended, w,
                     [&workspace](const RunOutcome &outcome) {
                         // A run that went through the whole list leaves its last record current.
                         const RecordSet *records = workspace.records();
                         if (outcome.run.cancelled || records == nullptr || records->isEmpty())
                             return;
                         workspace.list().setCurrentRow(records->size() - 1);
                     });

    // The grid shows the columns of the content type in force, whatever changed it.
    RecordGrid *grid = &window.recordGrid();
    QObject::connect(&settings, &LiveSettings::changed, grid,
                     [grid, &settings] { grid->showTypeColumns(settings.values().doctype); });
    grid->showTypeColumns(settings.values().doctype);
}

StylePanel &attachStylePanel(MainWindow &window, Workspace &workspace, const Settings &settings) {
    QWidget &area = window.styleGridArea();
    auto *panel = new StylePanel(workspace.folder(), settings, &area);
    auto *layout = new QVBoxLayout(&area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    panel->hostBoxes(&window.styleInputPanel(), &window.styleRenamePanel(), &window.styleQueryPanel(),
                     [](QWidget *host) { return static_cast<FloatingPanel *>(host)->contentRect(); });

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
    updater.setChannelSelector([&window] { return window.channel(); });
    QObject::connect(&window.hotAreas(), &HotAreas::updateRequested, &updater,
                     &update::UpdateController::checkRequestedByUser);
    QObject::connect(&window, &MainWindow::firstShown, &updater,
                     &update::UpdateController::scheduleStartUpCheck);
}

} // namespace kodrix
