// The main window on the offscreen platform: its hot areas, the first showing, the floating
// panels, the template chooser and the import command's worker.
#include "DesktopFixture.h"

#include "app/ui/AboutBox.h"
#include "app/ui/HotAreas.h"
#include "app/ui/MainWindow.h"
#include "app/ui/Skin.h"
#include "common/ui/FloatingPanel.h"
#include "common/ui/Messages.h"
#include "import/ImportMessages.h"
#include "import/ui/ImportRunner.h"
#include "import/ui/TemplatePanel.h"
#include "qr/ui/GenerationFlow.h"
#include "settings/ui/SettingsDialog.h"
#include "store/ui/RecordGrid.h"
#include "store/ui/RecordQueryPanel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The window is built in SetUp, after the fixture has written its database. The default record
// list is empty.
class WindowTest : public ::testing::Test {
  protected:
    explicit WindowTest(const QList<Record> &records = {}) : fixture(records) {}
    void SetUp() override {
        window = std::make_unique<MainWindow>(fixture.workspace, fixture.settings);
        window->show();
    }
    // A failed ASSERT here only leaves this helper, and the calling test goes on without the
    // click.
    void click(const char *hotArea) {
        ClickArea *area = window->hotAreas().area(hotArea);
        ASSERT_NE(area, nullptr) << hotArea;
        QTest::mouseClick(area, Qt::LeftButton);
    }
    DesktopFixture fixture;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(WindowTest, EveryHotAreaLiesAtItsPlaceWithItsHintAndAHandCursor) {
    struct Expected {
        const char *name;
        QRect rect;
        const char *hint;
    };
    // Rectangles are in window coordinates, as position, width and height, and each area's hint is
    // the tooltip it must carry.
    const Expected expected[] = {
        {"closeLabel", {795, 20, 33, 32}, "关闭软件"},
        {"minLabel", {755, 20, 33, 32}, "最小化"},
        {"softaboutLabel", {651, 20, 33, 45}, "关于软件"},
        {"useexplainLabel", {611, 20, 33, 45}, "使用说明"},
        {"softsetLabel", {568, 20, 28, 45}, "软件设置"},
        {"updateLabel", {480, 20, 33, 45}, "软件升级"},
        {"importLabel", {11, 76, 109, 32}, "导入根据模板整理好的数据"},
        {"Label2", {123, 76, 101, 32}, "导入"},
        {"makeLabel",
         {131, 76, 101, 32},
         "生成二维码，二维码生成的是图片，保存在保存目录里，保存目录可在软件设置里进行设置"},
        {"clearLabel", {243, 76, 101, 32}, "清空导入的数据导入"},
        {"deleteewmLabel", {363, 76, 101, 32}, "删除选中的那一行"},
        {"queryewmLabel", {483, 76, 101, 32}, "查询，边输入边查询"},
        {"mubanLabel",
         {595, 76, 110, 32},
         "数据需要根据模板进行整理，整理好后方可导入，此按钮就是查看这些模板的"},
        {"ylewmLabel", {723, 76, 101, 32}, "预览生成的二维码，预览前请先选中一个样式"},
        {"addLabel", {11, 348, 109, 32}, "增加样式"},
        {"modifyLabel", {11, 380, 109, 32}, "修改样式"},
        {"deleteysLabel", {11, 420, 109, 32}, "删除样式"},
        {"queryysLabel", {11, 452, 109, 32}, "查询样式"},
        {"renameLabel", {11, 492, 109, 32}, "重命名样式"},
        {"ylysLabel", {11, 532, 109, 32}, "预览样式"},
    };
    EXPECT_EQ(window->size(), QSize(843, 616));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    for (const Expected &e : expected) {
        ClickArea *area = window->hotAreas().area(e.name);
        ASSERT_NE(area, nullptr) << e.name;
        // mapTo gives the area's position relative to the window, whatever widgets lie between
        // them.
        EXPECT_EQ(QRect(area->mapTo(window.get(), QPoint(0, 0)), area->size()), e.rect) << e.name;
        EXPECT_EQ(area->toolTip(), QString::fromUtf8(e.hint)) << e.name;
        EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor) << e.name;
    }
    // makeLabel lies over Label2, so a click in their shared part starts the run once.
    QWidget *top = window->childAt(180, 90);
    EXPECT_EQ(top->objectName(), QStringLiteral("makeLabel"));
}

TEST_F(WindowTest, EachHotAreaEmitsItsOwnCommand) {
    struct Case {
        const char *area;
        void (HotAreas::*signal)();
    };
    const Case cases[] = {
        {"softsetLabel", &HotAreas::settingsRequested},    {"updateLabel", &HotAreas::updateRequested},
        {"Label2", &HotAreas::generateRequested},          {"makeLabel", &HotAreas::generateRequested},
        {"ylewmLabel", &HotAreas::previewCodesRequested},  {"addLabel", &HotAreas::addStyleRequested},
        {"modifyLabel", &HotAreas::modifyStyleRequested},  {"deleteysLabel", &HotAreas::deleteStyleRequested},
        {"queryysLabel", &HotAreas::queryStylesRequested}, {"renameLabel", &HotAreas::renameStyleRequested},
        {"ylysLabel", &HotAreas::previewStyleRequested},
    };
    // Only the signals here: what the settings and generate commands do is tried elsewhere.
    QObject::disconnect(&window->hotAreas(), nullptr, &window->settingsDialog(), nullptr);
    // Only the settings-dialog and generation links are cut. The spy still sees the signals
    // themselves.
    QObject::disconnect(&window->hotAreas(), nullptr, &window->generation(), nullptr);
    for (const Case &c : cases) {
        // A new spy for each case counts only the signal from this one click.
        QSignalSpy spy(&window->hotAreas(), c.signal);
        click(c.area);
        EXPECT_EQ(spy.count(), 1) << c.area;
    }
}

TEST_F(WindowTest, FirstShowingCentresThePanelsAndShowsTheTypeColumns) {
    // Panel positions in the same order as the names, and the same order floatingPanels() must
    // return.
    const QPoint expected[] = {{237, 239}, {237, 257}, {233, 249}, {245, 179}, {277, 263}};
    const char *names[] = {"sryswjxxGroupBox", "xgyswjxxGroupBox", "ckmblxGroupBox", "ewmshujuGroupBox",
                           "yswjcxGroupBox"};
    ASSERT_EQ(window->floatingPanels().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        FloatingPanel *panel = window->floatingPanels()[i];
        EXPECT_EQ(panel->objectName(), QString::fromLatin1(names[i]));
        EXPECT_EQ(panel->pos(), expected[i]) << names[i];
        EXPECT_FALSE(panel->isVisible()) << names[i];
        EXPECT_EQ(panel->font().pixelSize(), 16);
    }
    // The first showing creates these two folders under the program folder.
    EXPECT_TRUE(QDir(fixture.folder.file(QStringLiteral("样式文件"))).exists());
    EXPECT_TRUE(QDir(fixture.folder.file(QStringLiteral("tempfile"))).exists());
    const RecordGrid &grid = window->recordGrid();
    EXPECT_EQ(grid.records(), fixture.workspace.records());
    // The default type shows column 0 and hides column 1.
    EXPECT_FALSE(grid.isColumnHidden(0)) << "单项文本 shows 文本";
    EXPECT_TRUE(grid.isColumnHidden(1));

    // The channel chooser is found by object name. It stays hidden but still holds the own
    // channel.
    auto *channel = window->findChild<QComboBox *>(QStringLiteral("ComboBox6"));
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->isVisible());
    EXPECT_EQ(channel->currentText(), QStringLiteral("自己"));
    EXPECT_EQ(window->channel(), Channel::Own);
}

namespace {

// Presses on a free spot of the caption and drags by `offset`.
void dragBy(QWidget *panel, QPoint offset) {
    // (150, 10) is the caption spot the helper presses on, in the panel's coordinates.
    const QPoint from(150, 10);
    const QPoint to = from + offset;
    QTest::mousePress(panel, Qt::LeftButton, {}, from);
    // The move is built by hand so that it reports the left button as held, as during a real drag.
    QMouseEvent move(QEvent::MouseMove, to, panel->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
}

class PressCounter final : public QObject {
  public:
    // Counts presses and returns false, so each event still goes on to its target.
    bool eventFilter(QObject *, QEvent *event) override {
        count += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        return false;
    }
    int count = 0;
};

} // namespace

TEST_F(WindowTest, FourPanelsMoveInsideTheWindowAndTheStyleQueryPanelStays) {
    // The flag says whether a drag must move the panel. The style query panel must keep its place.
    const std::pair<FloatingPanel *, bool> panels[] = {
        {&window->styleInputPanel(), true},  {&window->styleRenamePanel(), true},
        {&window->templatePanel(), true},    {&window->queryPanel(), true},
        {&window->styleQueryPanel(), false},
    };
    // A press on a panel never reaches the skin, where it would move the whole window.
    PressCounter skinPresses;
    // Any press that leaks from a panel to the central widget raises the count above zero.
    window->centralWidget()->installEventFilter(&skinPresses);
    for (const auto &[panel, movable] : panels) {
        const QString name = panel->objectName();
        panel->show();
        const QPoint start = panel->pos();
        dragBy(panel, QPoint(25, -15));
        // A movable panel shifts by the full drag offset, 25 right and 15 up.
        EXPECT_EQ(panel->pos(), movable ? start + QPoint(25, -15) : start) << name.toStdString();
        EXPECT_EQ(skinPresses.count, 0) << name.toStdString();
        panel->hide();
    }
}

TEST_F(WindowTest, PanelsOpenFromTheirAreasDragAndKeepTheirPlaceWhileHidden) {
    click("queryewmLabel");
    RecordQueryPanel &query = window->queryPanel();
    ASSERT_TRUE(query.isVisible());
    dragBy(&query, QPoint(-40, 30));
    // The panel starts at (245, 179), its first-showing place, so the drag leaves it at (205,
    // 209).
    EXPECT_EQ(query.pos(), QPoint(245 - 40, 179 + 30));

    auto *mark = query.findChild<QLabel *>(QStringLiteral("Label23"));
    ASSERT_NE(mark, nullptr);
    // An enter event turns the close mark red, and a leave event turns it black again.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(mark, &enter);
    EXPECT_EQ(mark->palette().color(QPalette::WindowText), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(mark, &leave);
    EXPECT_EQ(mark->palette().color(QPalette::WindowText), QColor(Qt::black));

    auto *typed = qobject_cast<QLineEdit *>(query.input(Column::xingming));
    typed->setText(QStringLiteral("张"));
    // Clicking the mark hides the panel. The typed text and the dragged place both survive hiding
    // and reopening.
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_FALSE(query.isVisible());
    click("queryewmLabel");
    EXPECT_EQ(query.pos(), QPoint(205, 209));
    EXPECT_EQ(typed->text(), QStringLiteral("张"));

    click("mubanLabel");
    EXPECT_TRUE(window->templatePanel().isVisible());
}

TEST_F(WindowTest, TheAboutAreaShowsItsBoxModallyWithNameAndRelease) {
    QString shown;
    bool modal = false;
    // Queued before the click: when the timer fires, the lambda reads whichever modal widget is
    // active, collects its label texts and accepts it. If no AboutBox is active then, modal stays
    // false and the checks fail.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<AboutBox *>(QApplication::activeModalWidget())) {
            modal = box->isModal();
            for (const QLabel *label : box->findChildren<QLabel *>())
                shown += label->text() + QLatin1Char('\n');
            box->accept();
        }
    });
    click("softaboutLabel");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(shown.contains(QStringLiteral("Velquen二维码生成软件")));
    EXPECT_TRUE(shown.contains(QStringLiteral("3.1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("libqrencode")));
}

TEST_F(WindowTest, TheCloseAreaEndsTheWindow) {
    // The close area leaves the window hidden.
    click("closeLabel");
    EXPECT_FALSE(window->isVisible());
}

TEST(ChannelLogo, EachChannelHasALogoOfItsOwn) {
    QWidget window;
    Logo logo(&window);
    QList<QImage> seen;
    // Each logo must load, match the widget's size and differ from every logo seen before.
    for (Channel channel : {Channel::Own, Channel::Tervik1}) {
        logo.showChannel(channel);
        const QImage picture = logo.pixmap().toImage();
        ASSERT_FALSE(picture.isNull()) << channelName(channel).toStdString();
        EXPECT_EQ(logo.size(), picture.size());
        EXPECT_FALSE(seen.contains(picture)) << channelName(channel).toStdString();
        seen << picture;
    }
}

TEST(WindowWithoutDatabase, ShowsTheEngineTextAndStaysUsable) {
    DesktopFixture fixture;
    // The database file is removed before the window is built, so the workspace cannot open it.
    QFile::remove(fixture.folder.file(QStringLiteral("data.mdb")));
    MainWindow window(fixture.workspace, fixture.settings);
    window.show();
    EXPECT_FALSE(fixture.workspace.isOpen());
    EXPECT_EQ(window.recordGrid().model()->rowCount(), 0);
    // Colours, centring and columns are not applied; the commands still answer.
    EXPECT_EQ(window.queryPanel().pos(), QPoint(0, 0));
    QTest::mouseClick(window.hotAreas().area("queryewmLabel"), Qt::LeftButton);
    EXPECT_TRUE(window.queryPanel().isVisible());
}

namespace {

// Records each requested path instead of opening the file, so the test can check what would be
// shown.
class RecordingOpener final : public DocumentOpener {
  public:
    void open(const QString &file) override { opened << file; }
    QStringList opened;
};

} // namespace

TEST(TemplateChooser, OpensACopyAndHidesOrReportsAMissingTemplateAndStays) {
    TempFolder folder;
    const ProgramFolder program(folder.path());
    // The copy goes into tempfile, so the folder must exist first. Only the phone template file is
    // written.
    QDir().mkpath(folder.file(QStringLiteral("tempfile")));
    folder.write(QStringLiteral("电话模板.xls"), "phone template");
    RecordingOpener opener;
    QWidget window;
    TemplatePanel panel(program, opener, &window);
    window.show();
    QStringList reported;
    QObject::connect(&panel, &TemplatePanel::failed, [&](const QString &m) { reported << m; });

    // The chooser lists nine templates and starts on the single-text one.
    EXPECT_EQ(panel.templateList()->count(), 9);
    EXPECT_EQ(panel.templateList()->currentText(), QStringLiteral("单项文本模板"));

    panel.show();
    panel.templateList()->setCurrentText(QStringLiteral("电话模板"));
    QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("BitBtn22")), Qt::LeftButton);
    // The chosen template is copied into tempfile with a new name. That copy, not the original,
    // goes to the opener, and the panel hides.
    EXPECT_EQ(opener.opened, QStringList{folder.file(QStringLiteral("tempfile/查看电话模板.xls"))});
    EXPECT_EQ(folder.read(QStringLiteral("tempfile/查看电话模板.xls")), "phone template");
    EXPECT_FALSE(panel.isVisible());

    panel.show();
    EXPECT_EQ(panel.templateList()->currentText(), QStringLiteral("电话模板")) << "the choice is kept";
    // This template's file was never written, so the panel reports the full path it looked for. It
    // stays open and opens nothing.
    panel.templateList()->setCurrentText(QStringLiteral("WIFI模板"));
    QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("BitBtn22")), Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.front(), templateMissingMessage(folder.file(QStringLiteral("WIFI模板.xls"))));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(opener.opened.size(), 1);

    // BitBtn29 only closes the panel.
    QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("BitBtn29")), Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
}

TEST(ImportFromTheWindow, FilesAreStoredOnAWorkerAndTheGridShowsTheListAgain) {
    DesktopFixture fixture;
    ASSERT_TRUE(fixture.workspace.openDatabase().ok());
    RecordGrid grid;
    grid.setRecords(fixture.workspace.records());
    // The import updates this local copy of the settings. Its doctype is what the checks below
    // read.
    Settings settings = fixture.settings.snapshot();
    ImportTarget target{*fixture.workspace.records(), settings, fixture.workspace.folder()};
    const QString database = fixture.workspace.database()->file();
    // Each import works on the same target, database file and grid list, with the grid as parent.
    auto import = [&](const QString &file) { return runImport(file, target, database, grid.list(), &grid); };

    const ImportOutcome workbook = import(QStringLiteral(KODRIX_SOURCE_DIR "/data/examples/wifi.xls"));
    ASSERT_EQ(workbook.status, ImportOutcome::Status::Imported) << workbook.message.toStdString();
    EXPECT_GT(workbook.recordsAdded, 0);
    EXPECT_EQ(grid.model()->rowCount(), workbook.recordsAdded);
    // A workbook import sets the content type from the file.
    EXPECT_EQ(settings.doctype, ContentType::Wifi);

    // A text file appends; the type stays.
    fixture.folder.write(QStringLiteral("lines.txt"), "第一行\n第二行\n");
    const ImportOutcome text = import(fixture.folder.file(QStringLiteral("lines.txt")));
    ASSERT_EQ(text.status, ImportOutcome::Status::Imported) << text.message.toStdString();
    EXPECT_EQ(grid.model()->rowCount(), workbook.recordsAdded + 2);
    // The second appended line lands at row recordsAdded + 1, right after the workbook rows.
    EXPECT_EQ(grid.model()->index(workbook.recordsAdded + 1, 0).data().toString(), QStringLiteral("第二行"));
    EXPECT_EQ(settings.doctype, ContentType::Wifi);

    // A refused file leaves the list as it was.
    const ImportOutcome refused = import(fixture.folder.file(QStringLiteral("missing.xls")));
    // A file that does not exist is refused without touching the list.
    EXPECT_EQ(refused.status, ImportOutcome::Status::Refused);
    EXPECT_EQ(grid.model()->rowCount(), workbook.recordsAdded + 2);
}

// 删除记录 and 清空数据 take records away at once; Ctrl+Z (or the grid's "撤销") puts them back.
TEST(WindowUndo, CtrlZPutsBackWhatDeleteAndClearTookAway) {
    const QList<Record> three = {
        recordWith({{Column::wenben, QStringLiteral("一")}, {Column::filename, QStringLiteral("1")}}),
        recordWith({{Column::wenben, QStringLiteral("二")}, {Column::filename, QStringLiteral("2")}}),
        recordWith({{Column::wenben, QStringLiteral("三")}, {Column::filename, QStringLiteral("3")}})};
    DesktopFixture fixture(three);
    MainWindow window(fixture.workspace, fixture.settings);
    window.show();
    window.activateWindow();
    // Ctrl+Z is a shortcut, so the window must be active before the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RecordGrid &grid = window.recordGrid();
    EXPECT_EQ(grid.undoAction().text(), QStringLiteral("撤销"));
    EXPECT_TRUE(grid.actions().contains(&grid.undoAction())) << "in the grid's menu";
    EXPECT_FALSE(grid.undoAction().isEnabled()) << "nothing to undo yet";

    // Member pointers let one loop run both commands. Each run starts from three rows, because the
    // run before it undid its change.
    const std::pair<const char *, void (MainWindow::*)()> commands[] = {{"delete", &MainWindow::deleteRecord},
                                                                        {"clear", &MainWindow::clearList}};
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        (window.*command)();
        EXPECT_LT(grid.model()->rowCount(), 3);
        EXPECT_TRUE(grid.undoAction().isEnabled());
        QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(grid.model()->rowCount(), 3);
        EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("一"));
        // After one undo there is nothing left to undo.
        EXPECT_FALSE(grid.undoAction().isEnabled());
    }
}

// A text file's lines fill only 文本: into a card list the window asks first, and a "no"
// leaves the list as it was.
TEST(WindowImport, ATextFileIntoAListThatDoesNotUseTextAsksFirst) {
    DesktopFixture fixture;
    MainWindow window(fixture.workspace, fixture.settings);
    window.show();
    fixture.folder.write(QStringLiteral("lines.txt"), "第一行\n第二行\n");
    const QString file = fixture.folder.file(QStringLiteral("lines.txt"));
    QStringList asked;
    // Collects the text of each message the window would show. In this test the question is
    // answered no.
    MessageCapture capture([&asked](const QString &text) { asked << text; });

    fixture.settings.edit([](Settings &s) { s.doctype = ContentType::Vcard; });
    window.importFile(file);
    ASSERT_EQ(asked.size(), 1);
    // Only the start is compared, because the card type's name is built into the message and more
    // text may follow.
    EXPECT_TRUE(asked[0].startsWith(textLinesFillOnlyTextMessage(QStringLiteral("名片--VCARD"))));
    EXPECT_EQ(window.recordGrid().model()->rowCount(), 0) << "answered no: nothing imported";

    asked.clear();
    fixture.settings.edit([](Settings &s) { s.doctype = ContentType::MultiText; });
    window.importFile(file);
    // A list of texts takes the lines with no question, and both lines are appended.
    for (const QString &text : asked)
        EXPECT_FALSE(text.contains(kAppendTextQuestion.trimmed())) << "no question for a list of texts";
    EXPECT_EQ(window.recordGrid().model()->rowCount(), 2);
}
