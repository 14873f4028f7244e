// The style list in the main window: its place, its boxes in the window's floating panels and
// the commands of the window's hot areas.
#include "support/TempFolder.h"

#include "app/ui/Commands.h"
#include "app/ui/MainWindow.h"
#include "common/ui/FloatingPanel.h"
#include "import/ui/TemplatePanel.h"
#include "settings/LiveSettings.h"
#include "styles/ui/StyleBoxes.h"
#include "styles/ui/StylePanel.h"

#include <QComboBox>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

// Builds a main window over a folder holding one style. It checks where the panel sits, that each
// style command of the hot areas shows the floating panel holding its box, and that a preview
// request uses the selected style.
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
    // Records the title and drops the preparer, so no preview window opens.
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
        // Emits the signal through a pointer to member on the window's hot areas. The floating
        // panel is hidden afterwards so the next case starts with none shown.
        emit(window.hotAreas().*c.command)();
        EXPECT_TRUE(floating->isVisible());
        floating->hide();
    }

    emit window.hotAreas().previewStyleRequested();
    EXPECT_EQ(previewed, QStringList{QStringLiteral("样张")});
}

// 增加样式 and 查看模板 start on the type of the list in force; the style list shows each
// style's type and fills its width.
TEST(StyleWiring, AddStyleAndTemplatesStartOnTheListsTypeAndTheListShowsStyleTypes) {
    TempFolder program;
    ASSERT_TRUE(writeFreshDatabase(program.file(QStringLiteral("data.mdb"))));
    program.write(QStringLiteral("样式文件/电话贴.fr3"),
                  "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"
                  "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMemoView Name=\"M\" "
                  "Description=\"电话\"/></TfrxReportPage></TfrxReport>");
    Workspace workspace{ProgramFolder(program.path())};
    LiveSettings settings(Settings::defaults(workspace.folder()));
    // With doctype set to Vcard, the add box and the template list open on the VCARD entries.
    settings.edit([](Settings &s) { s.doctype = ContentType::Vcard; });
    MainWindow window(workspace, settings);
    StylePanel &panel = attachStylePanel(window, workspace, settings.values());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_EQ(panel.model().rowCount(), 1);
    EXPECT_EQ(panel.model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("样式类型"));
    // Column 2 shows the type of the only style; the header of that column is 样式类型.
    EXPECT_EQ(panel.model().index(0, 2).data().toString(), QStringLiteral("电话样式"));
    const QTableView &grid = *panel.grid();
    int titlesWidth = 0;
    for (int column = 0; column < panel.model().columnCount(); ++column)
        titlesWidth += grid.columnWidth(column);
    // The column widths add up to exactly the viewport width.
    EXPECT_EQ(titlesWidth, grid.viewport()->width()) << "the titles fill the list's width";

    QTest::mouseClick(window.hotAreas().area("addLabel"), Qt::LeftButton);
    EXPECT_EQ(panel.addBox()->type(), QStringLiteral("VCARD格式名片样式"));
    QTest::mouseClick(window.hotAreas().area("mubanLabel"), Qt::LeftButton);
    EXPECT_TRUE(window.templatePanel().isVisible());
    EXPECT_EQ(window.templatePanel().templateList()->currentText(), QStringLiteral("VCARD格式名片模板"));

    // doctype changes after the window is built, and the next clicks already follow the new type.
    // So the current doctype is read when 增加样式 or 查看模板 is clicked, not once at start.
    settings.edit([](Settings &s) { s.doctype = ContentType::Sms; });
    QTest::mouseClick(window.hotAreas().area("addLabel"), Qt::LeftButton);
    EXPECT_EQ(panel.addBox()->type(), QStringLiteral("短信样式"));
    QTest::mouseClick(window.hotAreas().area("mubanLabel"), Qt::LeftButton);
    EXPECT_EQ(window.templatePanel().templateList()->currentText(), QStringLiteral("短信模板"));
}
