/*
 * Builds the style list into the window's style area. It hands the list the window's three style
 * panels, looked up by object name, with a callback that gives each panel's content rectangle. The
 * list gets its database on firstShown, after MainWindow has opened the workspace. The style
 * hot-area signals and the code-sheet preview are connected to the list's slots.
 */
#include "app/ui/StyleCommands.h"

#include "app/ui/MainWindow.h"
#include "common/ui/FloatingPanel.h"
#include "styles/ui/StylePanel.h"

#include <QVBoxLayout>

namespace kodrix {

StylePanel &attachStylePanel(MainWindow &window, Workspace &workspace, const Settings &settings) {
    QWidget &area = window.styleGridArea();
    auto *panel = new StylePanel(workspace.folder(), settings, &area);
    // A zero-margin layout makes the list fill the whole style area.
    auto *layout = new QVBoxLayout(&area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    panel->hostBoxes(window.panel(QStringLiteral("sryswjxxGroupBox")),
                     window.panel(QStringLiteral("xgyswjxxGroupBox")),
                     window.panel(QStringLiteral("yswjcxGroupBox")),
                     [](QWidget *host) { return static_cast<FloatingPanel *>(host)->contentRect(); });

    // Before firstShown the database is not open. With the panel as context, the connection ends
    // when the panel is destroyed.
    QObject::connect(&window, &MainWindow::firstShown, panel,
                     [panel, &workspace] { panel->setDatabase(workspace.database(), workspace.records()); });
    HotAreas &areas = window.hotAreas();
    QObject::connect(&areas, &HotAreas::addStyleRequested, panel, &StylePanel::addStyle);
    QObject::connect(&areas, &HotAreas::modifyStyleRequested, panel, &StylePanel::designStyle);
    QObject::connect(&areas, &HotAreas::deleteStyleRequested, panel, &StylePanel::deleteStyle);
    QObject::connect(&areas, &HotAreas::queryStylesRequested, panel, &StylePanel::queryStyles);
    QObject::connect(&areas, &HotAreas::renameStyleRequested, panel, &StylePanel::renameStyle);
    QObject::connect(&areas, &HotAreas::previewStyleRequested, panel, &StylePanel::previewStyle);
    // The code-preview hot area is served by the style list's sheet preview, not by the main
    // window.
    QObject::connect(&areas, &HotAreas::previewCodesRequested, panel, &StylePanel::previewSheet);
    return *panel;
}

} // namespace kodrix
