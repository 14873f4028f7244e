// The style list in the main window: its place, its boxes in the window's floating panels and
// the commands of the window's hot areas.
#include "support/TempFolder.h"

#include "app/ui/Commands.h"
#include "app/ui/MainWindow.h"
#include "common/ui/FloatingPanel.h"
#include "settings/LiveSettings.h"
#include "styles/ui/StyleBoxes.h"
#include "styles/ui/StylePanel.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

TEST(StyleWiring, TheMainWindowCarriesTheStyleCommands) {
    TempFolder program;
    ASSERT_TRUE(writeFreshDatabase(program.file(QStringLiteral("data.mdb"))));
    program.write(QStringLiteral("样式文件/样张.fr3"),
                  "<TfrxReport><TfrxReportPage Name=\"Page1\"/></TfrxReport>");
    Workspace workspace{ProgramFolder(program.path())};
    LiveSettings settings(Settings::defaults(workspace.folder()));
    MainWindow window(workspace, settings);
    StylePanel &panel = attachStylePanel(window, workspace, settings.values());
    QStringList previewed;
    panel.preview = [&](const QString &title, report::PreviewWindow::Preparer) { previewed << title; };

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(panel.parentWidget(), &window.styleGridArea());
    ASSERT_EQ(panel.model().rows().size(), 1);
    EXPECT_EQ(panel.selectedName(), QStringLiteral("样张"));

    struct Case {
        void (HotAreas::*command)();
        FloatingPanel *floating;
        QWidget *box;
    };
    const Case cases[] = {
        {&HotAreas::addStyleRequested, &window.styleInputPanel(), panel.addBox()},
        {&HotAreas::renameStyleRequested, &window.styleRenamePanel(), panel.renameBox()},
        {&HotAreas::queryStylesRequested, &window.styleQueryPanel(), panel.locateBox()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.floating->objectName().toStdString());
        FloatingPanel *floating = c.floating;
        EXPECT_EQ(c.box->parentWidget(), floating);
        emit(window.hotAreas().*c.command)();
        EXPECT_TRUE(floating->isVisible());
        floating->hide();
    }

    emit window.hotAreas().previewStyleRequested();
    EXPECT_EQ(previewed, QStringList{QStringLiteral("样张")});
}
