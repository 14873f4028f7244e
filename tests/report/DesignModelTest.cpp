// The designer's editing model: commands with undo and redo, snapping, saving.
#include "ReportFixture.h"
#include "support/TempFolder.h"

#include "report/DesignModel.h"
#include "report/DesignPlacement.h"
#include "report/Fr3Reader.h"
#include "report/Fr3Writer.h"
#include "report/ObjectStyle.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kodrix::report;
using kodrix::test::StyleBuilder;
using kodrix::test::TempFolder;

namespace {

// A label style with a band, a memo in it, and things the designer does not show.
struct LabelStyle {
    // Declared before path, because path's initializer calls folder.file and members are built in
    // declaration order.
    TempFolder folder;
    QString path = folder.file(QStringLiteral("label.fr3"));
    DesignModel model;

    // Writes a report with one band holding a memo, a barcode and a shape, plus attributes the
    // designer does not show (Unknown.Attr, the barcode's Expression and the script text), then
    // opens it in the model.
    LabelStyle() {
        StyleBuilder style;
        const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Band1"), 0, 200);
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Memo1"), {10, 10, 100, 20},
                     {{"Memo.UTF8", QStringLiteral("old")}, {"Unknown.Attr", QStringLiteral("keep me")}});
        style.object(band, QStringLiteral("TfrxBarCodeView"), QStringLiteral("BarCode1"), {0, 40, 80, 30},
                     {{"Expression", QStringLiteral("<x>")}});
        style.object(band, QStringLiteral("TfrxShapeView"), QStringLiteral("Frame"), {0, 80, 120, 60});
        style.document().root().setAttribute(QStringLiteral("ScriptText.Text"), QStringLiteral("begin end."));
        EXPECT_TRUE(writeFr3File(style.document(), path));
        EXPECT_TRUE(model.open(path));
    }
};

// Reads a saved file back; on failure the test is marked failed and an empty document is returned,
// so the comparison that follows fails instead of reading an empty result.
Document reread(const QString &path) {
    auto read = readFr3File(path);
    EXPECT_TRUE(read) << read.error().toStdString();
    return read ? *read : Document();
}

} // namespace

// Positions are relative to the printable area's corner, and an object in a band is offset by the
// band's top, so the memo's 20 becomes 40 + 20 = 60.
TEST(DesignPlacement, BandsSitAtTheirTopAndObjectsInsideThem) {
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Band1"), 40, 100);
    style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Memo1"), {10, 20, 50, 15});
    // Placed directly on the page, not in a band, with zero height.
    style.object({0}, QStringLiteral("TfrxLineView"), QStringLiteral("Line1"), {5, 300, 80, 0});
    const PagePlacement placed = placePage(style.document());
    const QPointF corner = pageSetup(style.page()).printablePixels().topLeft();
    ASSERT_EQ(placed.bands.size(), 1u);
    EXPECT_EQ(placed.bands.front().rect.topLeft(), corner + QPointF(0, 40));
    ASSERT_EQ(placed.objects.size(), 2u);
    EXPECT_EQ(placed.objects[0].rect, QRectF(corner + QPointF(10, 60), QSizeF(50, 15)));
    EXPECT_EQ(placed.objects[0].parentName, QStringLiteral("Band1"));
    EXPECT_EQ(placed.objects[1].rect.topLeft(), corner + QPointF(5, 300)) << "a flat line is still placed";
    EXPECT_EQ(placed.page.objects.size(), placed.objects.size());
}

// A path with no file behind it opens successfully as a fresh report and is not marked changed
// until something is edited.
TEST(DesignModel, AMissingFileOpensAsAnEmptyA4ReportWithTheDesignerDefaults) {
    TempFolder folder;
    DesignModel model;
    ASSERT_TRUE(model.open(folder.file(QStringLiteral("new.fr3"))));
    ASSERT_EQ(model.document().pages().size(), 1u);
    const Node &page = *model.document().pages().front();
    EXPECT_EQ(page.name(), QStringLiteral("Page1"));
    const PageSetup setup = pageSetup(page);
    EXPECT_EQ(setup.paperSize, 9);
    EXPECT_DOUBLE_EQ(setup.paperWidthMm, 210);
    EXPECT_DOUBLE_EQ(setup.paperHeightMm, 297);
    EXPECT_FALSE(setup.landscape);
    for (double margin : {setup.leftMarginMm, setup.rightMarginMm, setup.topMarginMm, setup.bottomMarginMm})
        EXPECT_DOUBLE_EQ(margin, 10);
    const FontSetup font = fontSetup(page);
    EXPECT_EQ(font.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(font.pixelHeight, 13);
    EXPECT_FALSE(model.isDirty());

    // Saving creates the file, and it reads back as the same report.
    model.insert(InsertKind::Memo, QStringLiteral("Page1"), {0, 0, 50, 20});
    ASSERT_TRUE(model.save());
    EXPECT_EQ(reread(model.path()), model.document());
}

// Each kind of insert adds a uniquely named object of the right class under the given parent,
// marks the model changed and emits changed, and one undo restores the exact earlier document.
TEST(DesignModel, EveryInsertIsOneUndoStepUnderItsParent) {
    struct Case {
        const char *what;
        std::function<QString(DesignModel &)> insert;
        const char *className;
        const char *description; // nullptr: none
    };
    const QRectF rect(20, 30, 60, 40);
    const Case cases[] = {
        {"memo", [&](DesignModel &m) { return m.insert(InsertKind::Memo, QStringLiteral("Band1"), rect); },
         "TfrxMemoView", nullptr},
        {"picture",
         [&](DesignModel &m) { return m.insert(InsertKind::Picture, QStringLiteral("Band1"), rect); },
         "TfrxPictureView", nullptr},
        {"line", [&](DesignModel &m) { return m.insert(InsertKind::Line, QStringLiteral("Band1"), rect); },
         "TfrxLineView", nullptr},
        {"shape", [&](DesignModel &m) { return m.insert(InsertKind::Shape, QStringLiteral("Page1"), rect); },
         "TfrxShapeView", nullptr},
        {"code picture", [&](DesignModel &m) { return m.insertCodePicture(QStringLiteral("Band1"), rect); },
         "TfrxPictureView", "二维码"},
        {"field memo",
         [&](DesignModel &m) {
             // The field name becomes the new memo's Description, just as the code picture gets
             // 二维码.
             return m.insertFieldMemo(QStringLiteral("Band1"), rect, QStringLiteral("姓名"));
         },
         "TfrxMemoView", "姓名"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh report for each case, so names and undo steps do not carry over.
        LabelStyle style;
        DesignModel &model = style.model;
        const Document before = model.document();
        QSignalSpy changed(&model, &DesignModel::changed);
        const QString name = c.insert(model);
        ASSERT_FALSE(name.isEmpty());
        EXPECT_FALSE(changed.isEmpty());
        EXPECT_TRUE(model.isDirty());
        const Node *node = model.document().find(name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->className(), QString::fromUtf8(c.className));
        if (c.description) {
            EXPECT_EQ(node->attribute(QStringLiteral("Description")), QString::fromUtf8(c.description));
        }
        EXPECT_EQ(model.geometry(name).topLeft(), rect.topLeft());
        const Document after = model.document();

        model.undoStack().undo();
        EXPECT_EQ(model.document(), before);
        // Undoing back to the opened state clears the changed mark.
        EXPECT_FALSE(model.isDirty());
        model.undoStack().redo();
        EXPECT_EQ(model.document(), after);
        // A second insert of the same kind gets a name of its own.
        EXPECT_NE(c.insert(model), name);
    }
}

// Snapping rounds each value to the nearest whole millimetre and never makes a side smaller than
// one pixel; moves that share one drag id make a single undo step.
TEST(DesignModel, MovesSnapToTheGridAndOneDragIsOneUndoStep) {
    // kPixelsPerMm converts millimetres to the model's pixels, so the grid cases can be written in
    // millimetres.
    const double mm = kPixelsPerMm;
    struct Case {
        const char *what;
        QRectF asked;
        bool snap;
        QRectF expected;
    };
    const Case cases[] = {
        {"free", {12.3, 45.6, 70.1, 20.2}, false, {12.3, 45.6, 70.1, 20.2}},
        {"on the 1 mm grid",
         {3.1 * mm, 4.8 * mm, 20.2 * mm, 5.1 * mm},
         true,
         {3 * mm, 5 * mm, 20 * mm, 5 * mm}},
        {"never smaller than one pixel", {0, 0, 0.2, 0.2}, true, {0, 0, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LabelStyle style;
        style.model.setGeometry(QStringLiteral("Memo1"), c.asked, c.snap);
        const QRectF got = style.model.geometry(QStringLiteral("Memo1"));
        EXPECT_NEAR(got.left(), c.expected.left(), 1e-3);
        EXPECT_NEAR(got.top(), c.expected.top(), 1e-3);
        EXPECT_NEAR(got.width(), c.expected.width(), 1e-3);
        EXPECT_NEAR(got.height(), c.expected.height(), 1e-3);
    }

    LabelStyle style;
    DesignModel &model = style.model;
    const QRectF start = model.geometry(QStringLiteral("Memo1"));
    // Five moves carrying drag id 7 merge into one step that ends 20 right of and 10 below the
    // start.
    for (int step = 1; step <= 5; ++step)
        model.setGeometry(QStringLiteral("Memo1"), start.translated(step * 4, step * 2), false, 7);
    model.setGeometry(QStringLiteral("Memo1"), start.translated(100, 100), false, 8); // a second drag
    EXPECT_EQ(model.undoStack().count(), 2);
    model.undoStack().undo();
    // Undoing the second drag returns to where the first drag ended.
    EXPECT_EQ(model.geometry(QStringLiteral("Memo1")), start.translated(20, 10));
    model.undoStack().undo();
    EXPECT_EQ(model.geometry(QStringLiteral("Memo1")), start);
    EXPECT_FALSE(model.isDirty());
}

// Every named object takes the first one's edge or size in one undo step: for Right, Frame's right
// edge moves to Memo1's 110, so its left is 110 - 120 = -10; for Bottom, its top is 30 - 60 = -30.
TEST(DesignModel, AligningLinesObjectsUpWithTheFirstInOneStep) {
    struct Case {
        Alignment how;
        QRectF expected; // Frame's geometry afterwards; Memo1 is {10, 10, 100, 20}, Frame {0, 80, 120, 60}
    };
    const Case cases[] = {
        {Alignment::Left, {10, 80, 120, 60}},     {Alignment::Top, {0, 10, 120, 60}},
        {Alignment::Right, {-10, 80, 120, 60}},   {Alignment::Bottom, {0, -30, 120, 60}},
        {Alignment::SameWidth, {0, 80, 100, 60}}, {Alignment::SameHeight, {0, 80, 120, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        LabelStyle style;
        style.model.align({QStringLiteral("Memo1"), QStringLiteral("Frame"), QStringLiteral("BarCode1")},
                          c.how);
        EXPECT_EQ(style.model.geometry(QStringLiteral("Frame")), c.expected);
        EXPECT_EQ(style.model.geometry(QStringLiteral("Memo1")), QRectF(10, 10, 100, 20))
            << "the first stays";
        // Frame and BarCode1 both change, yet only one step is added.
        EXPECT_EQ(style.model.undoStack().count(), 1);
    }
}

// Text, font, description and page margins set through the model land in the document's
// attributes, and undoing every step restores even attributes that were removed.
TEST(DesignModel, PropertyChangesReachTheDocumentAndUndoRestoresTheAttributesAsTheyWere) {
    LabelStyle style;
    DesignModel &model = style.model;
    const Document before = model.document();
    // The new text replaces Memo1's Memo.UTF8 attribute, which is checked below to be gone.
    model.setMemoText(QStringLiteral("Memo1"), QStringLiteral("公司名称"));
    // A Font.Style of 1 reads back as bold.
    model.change(QStringLiteral("Memo1"), {{QStringLiteral("Font.Style"), QStringLiteral("1")},
                                           {QStringLiteral("Description"), QStringLiteral("公司")}});
    // Page margins are changed on the page node, in millimetres.
    model.change(QStringLiteral("Page1"), {{QStringLiteral("LeftMargin"), QStringLiteral("5")}});

    const Node &memo = *model.document().find(QStringLiteral("Memo1"));
    const ObjectSetup setup = objectSetup(memo);
    EXPECT_EQ(setup.text, QStringLiteral("公司名称"));
    EXPECT_TRUE(setup.font.bold);
    EXPECT_EQ(setup.description, QStringLiteral("公司"));
    EXPECT_FALSE(memo.attributes().has(QStringLiteral("Memo.UTF8"))) << "one text, not two";
    EXPECT_DOUBLE_EQ(pageSetup(*model.document().find(QStringLiteral("Page1"))).leftMarginMm, 5);

    // Setting what is already there is no change and no undo step.
    const int steps = model.undoStack().count();
    // An equal value, and the removal (nullopt) of an attribute that does not exist, change
    // nothing.
    model.change(QStringLiteral("Memo1"), {{QStringLiteral("Description"), QStringLiteral("公司")},
                                           {QStringLiteral("NotThere"), std::nullopt}});
    model.setMemoText(QStringLiteral("Memo1"), QStringLiteral("公司名称"));
    EXPECT_EQ(model.undoStack().count(), steps);

    while (model.undoStack().canUndo())
        model.undoStack().undo();
    EXPECT_EQ(model.document(), before) << "removed attributes come back, added ones go";
}

// The named objects are removed in one step; the page is not removed, and an unknown name is
// ignored.
TEST(DesignModel, DeleteAndUndoPutObjectsBackInTheirPlace) {
    LabelStyle style;
    DesignModel &model = style.model;
    const Document before = model.document();
    model.remove({QStringLiteral("Memo1"), QStringLiteral("BarCode1"), QStringLiteral("Page1"),
                  QStringLiteral("nothing")});
    EXPECT_EQ(model.document().find(QStringLiteral("Memo1")), nullptr);
    EXPECT_EQ(model.document().find(QStringLiteral("BarCode1")), nullptr);
    EXPECT_NE(model.document().find(QStringLiteral("Page1")), nullptr) << "the page stays";
    EXPECT_EQ(model.undoStack().count(), 1);
    model.undoStack().undo();
    // Undo puts each object back at its old place among its siblings.
    EXPECT_EQ(model.document(), before) << "same objects, same order";
    model.undoStack().redo();
    // Redo removes them again and leaves Frame, which was not named, as it was.
    EXPECT_EQ(model.document().find(QStringLiteral("Frame"))->className(), QStringLiteral("TfrxShapeView"));
}

// Reordering moves objects to the end of their parent's children, or to the start when given
// false, and pasting copies is a step of its own.
TEST(DesignModel, OrderAndCopiesAreUndoableSteps) {
    LabelStyle style;
    DesignModel &model = style.model;
    const Document before = model.document();
    auto childNames = [&] {
        QStringList names;
        for (const Node &child : model.document().find(QStringLiteral("Band1"))->children())
            names.append(child.name());
        return names;
    };
    model.bringToFront({QStringLiteral("Memo1")});
    EXPECT_EQ(childNames(), (QStringList{"BarCode1", "Frame", "Memo1"}));
    // false sends Frame to the start instead.
    model.bringToFront({QStringLiteral("Frame")}, false);
    EXPECT_EQ(childNames(), (QStringList{"Frame", "BarCode1", "Memo1"}));

    // Two copies of one memo, pasted together, get two names; the original stays as it is.
    const Node memo = *model.document().find(QStringLiteral("Memo1"));
    // Two copies offset by 10 and 5 from the original; their names differ from each other and from
    // Memo1 even when case is ignored.
    const QStringList copies = model.insertCopies(QStringLiteral("Band1"), {memo, memo}, {10, 5});
    ASSERT_EQ(copies.size(), 2);
    EXPECT_NE(copies[0].toLower(), copies[1].toLower());
    for (const QString &copy : copies) {
        EXPECT_NE(copy.compare(QStringLiteral("Memo1"), Qt::CaseInsensitive), 0);
        EXPECT_EQ(model.geometry(copy), model.geometry(QStringLiteral("Memo1")).translated(10, 5));
        EXPECT_EQ(model.document().find(copy)->attribute(QStringLiteral("Unknown.Attr")),
                  QStringLiteral("keep me"));
    }
    // Two reorderings and one paste.
    EXPECT_EQ(model.undoStack().count(), 3);
    while (model.undoStack().canUndo())
        model.undoStack().undo();
    EXPECT_EQ(model.document(), before);
}

// Saving writes the model's document, clears the changed mark and keeps attributes the designer
// does not show.
TEST(DesignModel, SavingWritesTheDocumentAndKeepsWhatTheDesignerDoesNotShow) {
    LabelStyle style;
    DesignModel &model = style.model;
    model.insertCodePicture(QStringLiteral("Band1"), {120, 10, 80, 80});
    model.setGeometry(QStringLiteral("Memo1"), {15, 12, 100, 20}, false);
    ASSERT_TRUE(model.isDirty());
    ASSERT_TRUE(model.save());
    EXPECT_FALSE(model.isDirty());

    const Document saved = reread(style.path);
    EXPECT_EQ(saved, model.document());
    EXPECT_EQ(saved.root().attribute(QStringLiteral("ScriptText.Text")), QStringLiteral("begin end."));
    EXPECT_EQ(saved.find(QStringLiteral("Memo1"))->attribute(QStringLiteral("Unknown.Attr")),
              QStringLiteral("keep me"));
    EXPECT_EQ(saved.find(QStringLiteral("BarCode1"))->attribute(QStringLiteral("Expression")),
              QStringLiteral("<x>"));

    // A save that cannot write reports it and keeps the unsaved mark.
    DesignModel elsewhere;
    ASSERT_TRUE(elsewhere.open(style.folder.file(QStringLiteral("no/such/folder/x.fr3"))));
    elsewhere.insert(InsertKind::Memo, QStringLiteral("Page1"), {0, 0, 10, 10});
    EXPECT_FALSE(elsewhere.save());
    EXPECT_TRUE(elsewhere.isDirty());
}
