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
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kodrix;
using namespace kodrix::report;
namespace t = kodrix::report::designer_text;

namespace {

// Searches only the first toolbar the window has and matches action text exactly. Returns null
// when nothing matches.
QAction *toolbarAction(QWidget &window, const QString &text) {
    for (QAction *action : window.findChild<QToolBar *>()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Looks through every tool button labelled with the insert-field text and searches its drop-down
// menu for the field. Returns null if no menu entry matches.
QAction *fieldAction(QWidget &window, const QString &field) {
    for (QToolButton *button : window.findChildren<QToolButton *>())
        if (button->text() == t::kInsertField)
            for (QAction *action : button->menu()->actions())
                if (action->text() == field)
                    return action;
    return nullptr;
}

// A designer on a copy of the shipped style `style`, in `folder`, shown; null when it
// could not be.
std::unique_ptr<DesignerWindow> showDesigner(const test::TempFolder &folder, const QString &style) {
    // Unlike the helper in the other test file, this one waits only for the window to be exposed,
    // not activated. Callers that send keys give the canvas focus themselves.
    const QString path = folder.file(QStringLiteral("label.fr3"));
    if (!QFile::copy(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/") + style + QStringLiteral(".fr3"),
                     path))
        return nullptr;
    auto window = std::make_unique<DesignerWindow>(path, boundDescriptions());
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? std::move(window) : nullptr;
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
        // Selecting Picture1 and waiting briefly lets the selection be painted before the window
        // is grabbed.
        canvas.select({QStringLiteral("Picture1")});
        QTest::qWait(200);
        window.grab().save(QDir(dir).filePath(QStringLiteral("designer.png")));
    }

    // Insert a code picture with a click on its tool, then a name field from the field list.
    QAction *code = toolbarAction(window, t::kInsertCode);
    ASSERT_NE(code, nullptr);
    // Clicking the tool's button, not triggering the action, goes through the path a user takes.
    QTest::mouseClick(window.findChild<QToolBar *>()->widgetForAction(code), Qt::LeftButton);
    ASSERT_EQ(canvas.selection().size(), 1);
    const QString picture = canvas.selection().front();
    EXPECT_EQ(model.document().find(picture)->attribute(QStringLiteral("Description")),
              QStringLiteral("二维码"));
    QAction *nameField = fieldAction(window, QStringLiteral("姓名"));
    ASSERT_NE(nameField, nullptr);
    // "传值10" is the last pass-through title, so finding it shows that the whole pass-through list
    // is in the menu.
    EXPECT_NE(fieldAction(window, QStringLiteral("传值10")), nullptr)
        << "the pass-through fields are offered too";
    nameField->trigger();
    const QString memo = canvas.selection().front();
    ASSERT_NE(memo, picture);
    // The window title ends with `kUnsavedMark` once an insert leaves unsaved changes.
    EXPECT_TRUE(window.windowTitle().endsWith(t::kUnsavedMark));

    // Drag the memo to the right: it lands on the 1 mm grid.
    const double step = kPixelsPerMm;
    const QRectF before = model.geometry(memo);
    // The memo's rectangle in scene coordinates, used to find a viewport point that grabs it.
    const PlacedObject *placed = nullptr;
    for (const PlacedObject &o : canvas.placement().objects)
        if (o.name == memo)
            placed = &o;
    ASSERT_NE(placed, nullptr);
    const QPoint grab = canvas.mapFromScene(placed->rect.center());
    // The horizontal scale turns viewport pixels into scene units. At zoom 2, for example, the
    // 120-pixel drag moves the memo 60 units, and the expected left is that sum rounded to the
    // nearest grid step.
    const double zoom = canvas.transform().m11();
    QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, grab);
    // An intermediate move lets the canvas see a drag in progress before the release position
    // arrives.
    QTest::mouseMove(canvas.viewport(), grab + QPoint(40, 0));
    QTest::mouseMove(canvas.viewport(), grab + QPoint(120, 60));
    QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, grab + QPoint(120, 60));
    const QRectF dragged = model.geometry(memo);
    EXPECT_NEAR(dragged.left(), std::round((before.left() + 120 / zoom) / step) * step, step);
    // Adding 1e-6 before `fmod` turns a left edge that sits a hair below a multiple of the step
    // into a near-zero remainder, instead of one close to a whole step.
    EXPECT_NEAR(std::fmod(dragged.left() + 1e-6, step), 0, 1e-3) << "on the grid";
    EXPECT_EQ(dragged.size(), before.size());
    // Three steps in total: the code insert, the field insert and the whole drag as one.
    EXPECT_EQ(model.undoStack().count(), 3) << "one drag, one undo step";

    // Keys: down moves a grid step, shift+right widens, and undo takes the widening back.
    canvas.setFocus();
    QTest::keyClick(&canvas, Qt::Key_Down);
    QTest::keyClick(&canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(model.geometry(memo).top(), dragged.top() + step, 1e-3);
    EXPECT_NEAR(model.geometry(memo).width(), dragged.width() + step, 1e-3);
    // Undo takes back only the last step, the widening. The downward move stays, so `final` is the
    // moved but not widened rectangle.
    model.undoStack().undo();
    EXPECT_NEAR(model.geometry(memo).width(), dragged.width(), 1e-3);
    const QRectF final = model.geometry(memo);

    // Copy and paste: a second memo of its own name, a little further on.
    canvas.select({memo});
    QTest::keyClick(&canvas, Qt::Key_C, Qt::ControlModifier);
    // The paste must get a new name, sit two grid steps to the right of the original and keep its
    // Description.
    QTest::keyClick(&canvas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(canvas.selection().size(), 1);
    const QString pasted = canvas.selection().front();
    EXPECT_NE(pasted, memo);
    EXPECT_NEAR(model.geometry(pasted).left(), final.left() + 2 * step, 1e-3);
    EXPECT_EQ(model.document().find(pasted)->attribute(QStringLiteral("Description")),
              QStringLiteral("姓名"));

    // Ctrl+S is sent to the window, so the save shortcut must work from anywhere in the window.
    // Saving clears both the dirty flag and the title mark.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(model.isDirty());
    EXPECT_FALSE(window.windowTitle().endsWith(t::kUnsavedMark));

    // Closing after the save cannot prompt, because the model is no longer dirty.
    window.close();

    // Reopened, the style has both objects where they were left, and a sheet prints the
    // record's name in the moved memo.
    auto saved = readFr3File(path);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    const Node *savedMemo = saved->find(memo);
    ASSERT_NE(savedMemo, nullptr);
    ASSERT_NE(saved->find(picture), nullptr);
    // The default of −1 makes a missing Left or Top attribute fail the comparison.
    EXPECT_NEAR(numberAttribute(*savedMemo, QStringLiteral("Left"), -1), final.left(), 1e-3);
    EXPECT_NEAR(numberAttribute(*savedMemo, QStringLiteral("Top"), -1), final.top(), 1e-3);

    // `bindSheet` edits a copy of the saved document. The single record carries 张三 under
    // "xingming", the column the name field is expected to print from.
    Document sheetStyle = *saved;
    ASSERT_TRUE(bindSheet(sheetStyle, folder.path(), QStringLiteral(".JPG")));
    auto records = std::make_shared<test::TableData>(
        kSheetDataSet, QStringList{QStringLiteral("xingming"), QStringLiteral("filename")},
        QList<QStringList>{{QStringLiteral("张三"), QStringLiteral("a")}});
    const PreparedReport sheet = prepareReport(sheetStyle, records);
    ASSERT_FALSE(sheet.pages.empty());
    const auto &objects = sheet.pages.front().objects;
    const auto printed = std::find_if(objects.begin(), objects.end(),
                                      [&](const PreparedObject &o) { return o.setup.name == memo; });
    ASSERT_NE(printed, objects.end());
    EXPECT_EQ(printed->setup.text, QStringLiteral("张三"));
    const QRectF printable = pageSetup(*saved->find(QStringLiteral("Page1"))).printablePixels();
    // Design coordinates are relative to the printable area, so the printed left edge is that
    // area's left edge plus the memo's saved left.
    EXPECT_NEAR(printed->setup.rect.left(), printable.left() + final.left(), 1e-3);
}

TEST(DesignerWindow, MovingSeveralObjectsIsOneUndoStep) {
    struct Case {
        const char *what;
        std::function<void(DesignCanvas &, QPoint grab)> move;
    };
    // Each case selects both Memo3 and Picture1 and moves them once. Whatever the input, all
    // objects must move in one undo step, and one undo must restore both rectangles exactly.
    const Case cases[] = {
        {"drag",
         [](DesignCanvas &canvas, QPoint grab) {
             QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, grab);
             QTest::mouseMove(canvas.viewport(), grab + QPoint(40, 0));
             QTest::mouseMove(canvas.viewport(), grab + QPoint(120, 60));
             QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, grab + QPoint(120, 60));
         }},
        {"arrow key", [](DesignCanvas &canvas, QPoint) { QTest::keyClick(&canvas, Qt::Key_Right); }},
        {"shift+arrow key",
         [](DesignCanvas &canvas, QPoint) { QTest::keyClick(&canvas, Qt::Key_Down, Qt::ShiftModifier); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder and designer per case keep the undo stack at zero before each move, so a
        // count of 1 is exact.
        test::TempFolder folder;
        const auto window = showDesigner(folder, QStringLiteral("MECARD格式名片样式"));
        ASSERT_NE(window, nullptr);
        DesignModel &model = window->model();
        DesignCanvas &canvas = window->canvas();
        const QStringList objects = {QStringLiteral("Memo3"), QStringLiteral("Picture1")};
        canvas.select(objects);
        canvas.setFocus();
        const PlacedObject *memo = canvas.placed(objects.front());
        ASSERT_NE(memo, nullptr);
        // The grab point is inside Memo3, so pressing there drags the whole selection rather than
        // starting a new selection.
        const QPoint grab = canvas.mapFromScene(memo->rect.center());
        const QRectF before[] = {model.geometry(objects[0]), model.geometry(objects[1])};

        c.move(canvas, grab);
        EXPECT_EQ(model.undoStack().count(), 1) << "one undo step for all of them";
        for (int i = 0; i < 2; ++i)
            EXPECT_NE(model.geometry(objects[i]), before[i]) << objects[i].toStdString();
        model.undoStack().undo();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(model.geometry(objects[i]), before[i]) << objects[i].toStdString();
    }
}

// A user clicks one tool after another: the tools must not move under the pointer as the
// undo history grows, and the window must not outgrow the screen when an object's long
// property list shows.
TEST(DesignerWindow, ToolsKeepTheirPlacesAndTheWindowItsSizeAsObjectsAreInserted) {
    test::TempFolder folder;
    const auto shown = showDesigner(folder, QStringLiteral("文本样式"));
    ASSERT_NE(shown, nullptr);
    DesignerWindow &window = *shown;
    auto *bar = window.findChild<QToolBar *>();
    // Records the geometry of each toolbar widget in action order. Actions without a widget, such
    // as separators, are skipped.
    auto places = [&] {
        QList<QRect> rects;
        for (QAction *action : bar->actions())
            if (QWidget *tool = bar->widgetForAction(action))
                rects << tool->geometry();
        return rects;
    };
    const QList<QRect> before = places();
    const QSize size = window.size();

    QTest::mouseClick(bar->widgetForAction(toolbarAction(window, t::kInsertCode)), Qt::LeftButton);
    fieldAction(window, QStringLiteral("姓名"))->trigger();
    QTest::qWait(50); // the layouts settle
    ASSERT_EQ(window.canvas().selection().size(), 1);

    // The tools must keep their exact geometry and the window its size after two inserts, even
    // though the undo history and the property panel have both changed.
    EXPECT_EQ(places(), before);
    EXPECT_EQ(window.size(), size);
    QAction *undo = toolbarAction(window, t::kUndo);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    // The tooltip starts with the undo text followed by a space, with the step's description after
    // it.
    EXPECT_TRUE(undo->toolTip().startsWith(t::kUndo + QLatin1Char(' ')))
        << "the tip names what undo takes back";
    // Redo is disabled until something has been undone, and enabled right after the undo.
    EXPECT_FALSE(toolbarAction(window, t::kRedo)->isEnabled());
    undo->trigger();
    EXPECT_TRUE(toolbarAction(window, t::kRedo)->isEnabled());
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
        // Inserting a shape straight through the model makes the document dirty without going
        // through the UI.
        window.model().insert(InsertKind::Shape, window.model().pageName(), {0, 0, 40, 40});

        bool asked = false;
        // `close()` blocks inside the message box's own event loop, so a repeating timer is the
        // only way to answer. Every 10 ms it looks for the active modal box, records whether it
        // asks the close question, and clicks the case's button.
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
        // Only "save" changes the file, and "discard" closes the window but leaves the model
        // dirty. So visibility follows `closes`, while the dirty flag is the opposite of
        // `fileChanges`.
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
    // A panel on a bare model, without a window, shows that the panel alone writes to the
    // document.
    DesignProperties panel(model, boundDescriptions());
    panel.showObject(QStringLiteral("Memo3")); // bold 宋体 12 pt, "名片"
    // Returns the first check box with that text, or null.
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
    // The edits build on one another: after the size change, italic is added to the existing bold,
    // giving style 3. The frame check box gives Frame.Typ 15, all four sides, since the later test
    // shows left as 1 and left plus bottom as 9.
    const Case cases[] = {
        {"font size", [&] { panel.findChild<QSpinBox *>()->setValue(14); }, "Font.Height",
         QStringLiteral("-19")},
        {"the family stays", [] {}, "Font.Name", QStringLiteral("宋体")},
        {"italic keeps bold", [&] { checkBox(t::kItalic)->click(); }, "Font.Style", QStringLiteral("3")},
        {"frame", [&] { checkBox(t::kFrame)->click(); }, "Frame.Typ", QStringLiteral("15")},
        {"word wrap", [&] { checkBox(t::kWordWrap)->click(); }, "WordWrap", QStringLiteral("True")},
        {"text",
         [&] {
             panel.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("公司名片"));
             for (QPushButton *button : panel.findChildren<QPushButton *>())
                 if (button->text() == t::kApplyText)
                     button->click();
         },
         "Text", QStringLiteral("公司名片")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        EXPECT_EQ(model.document().find(QStringLiteral("Memo3"))->attribute(QString::fromLatin1(c.attribute)),
                  c.expected);
    }
    // Six cases but only five edits, since "the family stays" changes nothing and must not add a
    // step.
    EXPECT_EQ(model.undoStack().count(), 5) << "one undo step per edit";
    // Undoing every step must give back a node equal to the one saved before the first edit.
    while (model.undoStack().canUndo())
        model.undoStack().undo();
    EXPECT_EQ(*model.document().find(QStringLiteral("Memo3")), original);
}

namespace {
// The field a form row labels with `label`.
template <typename Field> Field *fieldOf(const QWidget &panel, const QString &label) {
    for (QLabel *l : panel.findChildren<QLabel *>())
        if (l->text() == label)
            return qobject_cast<Field *>(l->buddy());
    return nullptr;
}

// Returns the first child of type `Button` with exactly that text, or null.
template <typename Button> Button *buttonOf(const QWidget &panel, const QString &text) {
    for (Button *b : panel.findChildren<Button *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// `setCurrentIndex` does not emit `activated`, which Qt reserves for user choices, so it is
// emitted here by hand to act as a user pick.
void pick(QComboBox *box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// `edit` may be empty. Such an entry only checks an attribute after the edits before it, and it
// does not count as an undo step.
struct PanelEdit {
    const char *what;
    std::function<void()> edit;
    const char *attribute;
    QString expected;
};

// Applies the edits in turn (none: only a further check), each checked on `object`; then each
// must be one undo step and
// undoing them all must give the object back as it was.
void expectEdits(DesignModel &model, const QString &object, const std::vector<PanelEdit> &edits) {
    const Node original = *model.document().find(object);
    // Counting from the current undo index keeps the step count right on a model that already has
    // history.
    const int before = model.undoStack().index();
    for (const PanelEdit &e : edits) {
        SCOPED_TRACE(e.what);
        if (e.edit)
            e.edit();
        EXPECT_EQ(model.document().find(object)->attribute(QString::fromLatin1(e.attribute)), e.expected);
    }
    const auto steps =
        std::count_if(edits.begin(), edits.end(), [](const PanelEdit &e) { return bool(e.edit); });
    EXPECT_EQ(model.undoStack().index() - before, steps) << "one undo step per edit";
    while (model.undoStack().index() > before)
        model.undoStack().undo();
    EXPECT_EQ(*model.document().find(object), original);
}

// Each fixture has its own folder, model and panel, so the two fixtures in one test never share
// undo history.
struct PanelFixture {
    test::TempFolder folder;
    DesignModel model;
    std::unique_ptr<DesignProperties> panel;
    explicit PanelFixture(const QString &object) {
        const QString path = folder.file(QStringLiteral("label.fr3"));
        EXPECT_TRUE(
            QFile::copy(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/MECARD格式名片样式.fr3"), path));
        EXPECT_TRUE(model.open(path));
        panel = std::make_unique<DesignProperties>(model, boundDescriptions());
        // The colour chooser always answers red, so every colour button is expected to write 255.
        panel->setColorChooser([](const QColor &) { return QColor(255, 0, 0); }); // TColor 255
        panel->showObject(object);
    }
};
} // namespace

TEST(DesignerWindow, TheLooksOfAnObjectReachTheDocumentOneUndoStepEach) {
    PanelFixture memo(QStringLiteral("Memo3")); // 宋体 bold, black, centred vertically, no frame
    const QWidget &panel = *memo.panel;
    // The edits build on one another: the left side sets Frame.Typ to 1, and adding the bottom
    // gives 9. Both the font colour and the fill write 255 through the stub chooser. The TagStr
    // edit emits `editingFinished` itself, because `setText` does not.
    expectEdits(
        memo.model, QStringLiteral("Memo3"),
        {
            {"font family", [&] { pick(fieldOf<QComboBox>(panel, t::kFontFamily), 1); }, "Font.Name",
             systemFontFamilies().value(1)},
            {"font colour", [&] { fieldOf<QPushButton>(panel, t::kFontColor)->click(); }, "Font.Color",
             "255"},
            {"colour keeps the family", nullptr, "Font.Name", systemFontFamilies().value(1)},
            {"fill", [&] { fieldOf<QPushButton>(panel, t::kFillColor)->click(); }, "Color", "255"},
            {"no fill", [&] { buttonOf<QPushButton>(panel, t::kNoFill)->click(); }, "Color", "536870911"},
            {"rotation", [&] { pick(fieldOf<QComboBox>(panel, t::kRotation), 3); }, "Rotation", "270"},
            {"vertical alignment", [&] { pick(fieldOf<QComboBox>(panel, t::kVAlignment), 2); }, "VAlign",
             "vaBottom"},
            {"left side", [&] { buttonOf<QCheckBox>(panel, t::kFrameSides[0])->click(); }, "Frame.Typ", "1"},
            {"bottom side", [&] { buttonOf<QCheckBox>(panel, t::kFrameSides[3])->click(); }, "Frame.Typ",
             "9"},
            {"frame width", [&] { fieldOf<QDoubleSpinBox>(panel, t::kFrameWidth)->setValue(2.5); },
             "Frame.Width", "2.5"},
            {"frame colour", [&] { fieldOf<QPushButton>(panel, t::kFrameColor)->click(); }, "Frame.Color",
             "255"},
            {"TagStr",
             [&] {
                 QLineEdit *tag = fieldOf<QLineEdit>(panel, t::kTagStr);
                 tag->setText(QStringLiteral("A1"));
                 emit tag->editingFinished();
             },
             "TagStr", "A1"},
        });

    // Both check boxes start checked, so one click on each must write "False".
    PanelFixture picture(QStringLiteral("Picture1")); // stretched, keeping its aspect
    expectEdits(picture.model, QStringLiteral("Picture1"),
                {
                    {"stretch", [&] { buttonOf<QCheckBox>(*picture.panel, t::kPictureStretched)->click(); },
                     "Stretched", "False"},
                    {"keep aspect", [&] { buttonOf<QCheckBox>(*picture.panel, t::kKeepAspect)->click(); },
                     "KeepAspectRatio", "False"},
                });
}

TEST(DesignerWindow, PaperPresetsOrientationAndColumnsReachThePageOneUndoStepEach) {
    PanelFixture page{QString()}; // A4 portrait
    const QWidget &panel = *page.panel;
    auto paper = [&](int index) { pick(fieldOf<QComboBox>(panel, t::kPaperSize), index); };
    auto orientation = [&](int index) { pick(fieldOf<QComboBox>(panel, t::kOrientation), index); };
    const QString name = page.model.pageName();
    // Combo indices map to presets. A5 at index 1 writes PaperSize 11 and width 148, and landscape
    // swaps that to 210 by 148. Letter at index 3 keeps landscape, giving width 279.4, and
    // portrait then moves 279.4 to the height. Six of the eight entries are edits.
    expectEdits(page.model, name,
                {
                    {"A5", [&] { paper(1); }, "PaperSize", "11"},
                    {"A5 width", nullptr, "PaperWidth", "148"},
                    {"landscape swaps", [&] { orientation(1); }, "PaperWidth", "210"},
                    {"landscape height", nullptr, "PaperHeight", "148"},
                    {"Letter stays landscape", [&] { paper(3); }, "PaperWidth", "279.4"},
                    {"portrait again", [&] { orientation(0); }, "PaperHeight", "279.4"},
                    {"custom", [&] { paper(4); }, "PaperSize", "256"},
                    {"columns", [&] { fieldOf<QSpinBox>(panel, t::kColumns)->setValue(3); }, "Columns", "3"},
                });
    // An unchanged orientation is no edit at all.
    orientation(0);
    // `expectEdits` has undone everything, so the page is portrait again and the stack is back at
    // its start. Picking portrait must push nothing.
    EXPECT_FALSE(page.model.undoStack().canUndo());
}
