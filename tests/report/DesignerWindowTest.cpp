// The style designer driven as a user drives it: toolbar clicks, mouse drags and keys, then
// save, reopen, and the sheet printed from the saved style.
// With KODRIX_SCREENSHOT_DIR set, it also saves the designer's picture there (designer.png).
#include "ReportFixture.h"
#include "support/TempFolder.h"

#include "report/Fr3Reader.h"
#include "report/ObjectStyle.h"
#include "report/ui/DesignCanvas.h"
#include "report/ui/DesignProperties.h"
#include "report/ui/DesignerTexts.h"
#include "report/ui/DesignerWindow.h"
#include "styles/SheetBinding.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::report;
namespace t = kodrix::report::designer_text;

namespace {

QAction *toolbarAction(QWidget &window, const QString &text) {
    for (QAction *action : window.findChild<QToolBar *>()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QAction *fieldAction(QWidget &window, const QString &field) {
    for (QToolButton *button : window.findChildren<QToolButton *>())
        if (button->text() == t::kInsertField)
            for (QAction *action : button->menu()->actions())
                if (action->text() == field)
                    return action;
    return nullptr;
}

} // namespace

TEST(DesignerWindow, InsertMoveSaveAndTheSheetPrintsTheMovedFieldWithTheRecord) {
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("label.fr3"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/MECARD格式名片样式.fr3"), path));

    DesignerWindow window(path, boundDescriptions());
    ASSERT_TRUE(window.opened());
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // shortcuts need the active window
    DesignModel &model = window.model();
    DesignCanvas &canvas = window.canvas();

    // The label as it opens, its code picture selected.
    if (const QString dir = qEnvironmentVariable("KODRIX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        canvas.select({QStringLiteral("Picture1")});
        QTest::qWait(200);
        window.grab().save(QDir(dir).filePath(QStringLiteral("designer.png")));
    }

    // Insert a code picture with a click on its tool, then a name field from the field list.
    QAction *code = toolbarAction(window, t::kInsertCode);
    ASSERT_NE(code, nullptr);
    QTest::mouseClick(window.findChild<QToolBar *>()->widgetForAction(code), Qt::LeftButton);
    ASSERT_EQ(canvas.selection().size(), 1);
    const QString picture = canvas.selection().front();
    EXPECT_EQ(model.document().find(picture)->attribute(QStringLiteral("Description")), QStringLiteral("二维码"));
    QAction *nameField = fieldAction(window, QStringLiteral("姓名"));
    ASSERT_NE(nameField, nullptr);
    nameField->trigger();
    const QString memo = canvas.selection().front();
    ASSERT_NE(memo, picture);
    EXPECT_TRUE(window.windowTitle().endsWith(t::kUnsavedMark));

    // Drag the memo to the right: it lands on the 1 mm grid.
    const double step = kPixelsPerMm;
    const QRectF before = model.geometry(memo);
    const PlacedObject *placed = nullptr;
    for (const PlacedObject &o : canvas.placement().objects)
        if (o.name == memo)
            placed = &o;
    ASSERT_NE(placed, nullptr);
    const QPoint grab = canvas.mapFromScene(placed->rect.center());
    const double zoom = canvas.transform().m11();
    QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(canvas.viewport(), grab + QPoint(40, 0));
    QTest::mouseMove(canvas.viewport(), grab + QPoint(120, 60));
    QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, grab + QPoint(120, 60));
    const QRectF dragged = model.geometry(memo);
    EXPECT_NEAR(dragged.left(), std::round((before.left() + 120 / zoom) / step) * step, step);
    EXPECT_NEAR(std::fmod(dragged.left() + 1e-6, step), 0, 1e-3) << "on the grid";
    EXPECT_EQ(dragged.size(), before.size());
    EXPECT_EQ(model.undoStack().count(), 3) << "one drag, one undo step";

    // Keys: down moves a grid step, shift+right widens, and undo takes the widening back.
    canvas.setFocus();
    QTest::keyClick(&canvas, Qt::Key_Down);
    QTest::keyClick(&canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(model.geometry(memo).top(), dragged.top() + step, 1e-3);
    EXPECT_NEAR(model.geometry(memo).width(), dragged.width() + step, 1e-3);
    model.undoStack().undo();
    EXPECT_NEAR(model.geometry(memo).width(), dragged.width(), 1e-3);
    const QRectF final = model.geometry(memo);

    // Copy and paste: a second memo of its own name, a little further on.
    canvas.select({memo});
    QTest::keyClick(&canvas, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&canvas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(canvas.selection().size(), 1);
    const QString pasted = canvas.selection().front();
    EXPECT_NE(pasted, memo);
    EXPECT_NEAR(model.geometry(pasted).left(), final.left() + 2 * step, 1e-3);
    EXPECT_EQ(model.document().find(pasted)->attribute(QStringLiteral("Description")), QStringLiteral("姓名"));

    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(model.isDirty());
    EXPECT_FALSE(window.windowTitle().endsWith(t::kUnsavedMark));

    window.close();

    // Reopened, the style has both objects where they were left, and a sheet prints the
    // record's name in the moved memo.
    auto saved = readFr3File(path);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    const Node *savedMemo = saved->find(memo);
    ASSERT_NE(savedMemo, nullptr);
    ASSERT_NE(saved->find(picture), nullptr);
    EXPECT_NEAR(numberAttribute(*savedMemo, QStringLiteral("Left"), -1), final.left(), 1e-3);
    EXPECT_NEAR(numberAttribute(*savedMemo, QStringLiteral("Top"), -1), final.top(), 1e-3);

    Document sheetStyle = *saved;
    ASSERT_TRUE(bindSheet(sheetStyle, folder.path(), QStringLiteral(".JPG")));
    auto records = std::make_shared<test::TableData>(kSheetDataSet, QStringList{QStringLiteral("xingming"), QStringLiteral("filename")},
                                                     QList<QStringList>{{QStringLiteral("张三"), QStringLiteral("a")}});
    const PreparedReport sheet = prepareReport(sheetStyle, records);
    ASSERT_FALSE(sheet.pages.empty());
    const auto &objects = sheet.pages.front().objects;
    const auto printed = std::find_if(objects.begin(), objects.end(),
                                      [&](const PreparedObject &o) { return o.setup.name == memo; });
    ASSERT_NE(printed, objects.end());
    EXPECT_EQ(printed->setup.text, QStringLiteral("张三"));
    const QRectF printable = pageSetup(*saved->find(QStringLiteral("Page1"))).printablePixels();
    EXPECT_NEAR(printed->setup.rect.left(), printable.left() + final.left(), 1e-3);
}

TEST(DesignerWindow, ClosingWithUnsavedChangesAsksToSaveDiscardOrGoBack) {
    struct Case {
        const char *what;
        QString button;
        bool closes;
        bool fileChanges;
    };
    const Case cases[] = {
        {"save", t::kSaveButton, true, true},
        {"discard", t::kDiscardButton, true, false},
        {"back", t::kBackButton, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const QString path = folder.file(QStringLiteral("label.fr3"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/文本样式.fr3"), path));
        const QByteArray original = folder.read(QStringLiteral("label.fr3"));
        DesignerWindow window(path, boundDescriptions());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.model().insert(InsertKind::Shape, window.model().pageName(), {0, 0, 40, 40});

        bool asked = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = box->text() == t::kCloseQuestion;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == c.button)
                    button->click();
        });
        answer.start(10);
        window.close();
        answer.stop();

        EXPECT_TRUE(asked);
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(folder.read(QStringLiteral("label.fr3")) != original, c.fileChanges);
        EXPECT_EQ(window.model().isDirty(), !c.fileChanges);
    }
}

TEST(DesignerWindow, ThePropertyPanelWritesWhatItShows) {
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("label.fr3"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/MECARD格式名片样式.fr3"), path));
    DesignModel model;
    ASSERT_TRUE(model.open(path));
    DesignProperties panel(model, boundDescriptions());
    panel.showObject(QStringLiteral("Memo3")); // bold 宋体 12 pt, "名片"
    auto checkBox = [&](const QString &text) {
        for (QCheckBox *box : panel.findChildren<QCheckBox *>())
            if (box->text() == text)
                return box;
        return static_cast<QCheckBox *>(nullptr);
    };
    ASSERT_TRUE(checkBox(t::kBold)->isChecked());
    const Node original = *model.document().find(QStringLiteral("Memo3"));

    struct Case {
        const char *what;
        std::function<void()> edit;
        const char *attribute;
        QString expected;
    };
    const Case cases[] = {
        {"font size", [&] { panel.findChild<QSpinBox *>()->setValue(14); }, "Font.Height", QStringLiteral("-19")},
        {"the family stays", [] {}, "Font.Name", QStringLiteral("宋体")},
        {"italic keeps bold", [&] { checkBox(t::kItalic)->click(); }, "Font.Style", QStringLiteral("3")},
        {"frame", [&] { checkBox(t::kFrame)->click(); }, "Frame.Typ", QStringLiteral("15")},
        {"word wrap", [&] { checkBox(t::kWordWrap)->click(); }, "WordWrap", QStringLiteral("True")},
        {"text", [&] {
             panel.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("公司名片"));
             for (QPushButton *button : panel.findChildren<QPushButton *>())
                 if (button->text() == t::kApplyText)
                     button->click();
         }, "Text", QStringLiteral("公司名片")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        EXPECT_EQ(model.document().find(QStringLiteral("Memo3"))->attribute(QString::fromLatin1(c.attribute)),
                  c.expected);
    }
    EXPECT_EQ(model.undoStack().count(), 5) << "one undo step per edit";
    while (model.undoStack().canUndo())
        model.undoStack().undo();
    EXPECT_EQ(*model.document().find(QStringLiteral("Memo3")), original);
}
