// The designer as it helps with daily work: new objects land in view and never on top of what
// is there, the field menu offers the list type's fields first, redo answers Ctrl+Y and
// Ctrl+Shift+Z, and the property labels are Chinese.
#include "support/TempFolder.h"

#include "report/DesignPlacement.h"
#include "report/ObjectStyle.h"
#include "report/ui/DesignCanvas.h"
#include "report/ui/DesignProperties.h"
#include "report/ui/DesignerTexts.h"
#include "report/ui/DesignerWindow.h"
#include "styles/SheetBinding.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::report;

namespace {

namespace t = designer_text;

PlacedObject object(const QString &name, QRectF rect, const QString &parent = QStringLiteral("Band")) {
    PlacedObject placed;
    placed.name = name;
    placed.parentName = parent;
    placed.rect = rect;
    return placed;
}

// A band 40 mm wide and 20 mm high at the top of a printable area.
PagePlacement bandPage(std::vector<PlacedObject> objects) {
    // The printable area is much larger than the band, so any place found outside the 160×80 band
    // rectangle points at the band's own bounds and not at the page's.
    PagePlacement page;
    page.printable = QRectF(0, 0, 400, 600);
    page.bands.push_back({QStringLiteral("Band"), QStringLiteral("TfrxMasterData"), QRectF(0, 0, 160, 80)});
    page.objects = std::move(objects);
    return page;
}

// Collects the text of each action in menu order. A separator is an action with empty text, so the
// exact list comparisons below also show that the menu holds no separators.
QStringList menuTexts(QMenu &menu) {
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << action->text();
    return texts;
}

// The ten pass-through titles 传值1 … 传值10, in that order. Every content type's field list is
// expected to end with them.
QStringList passThrough() {
    QStringList titles;
    for (int n = 1; n <= 10; ++n)
        titles << QStringLiteral("传值%1").arg(n);
    return titles;
}

// Works on a copy of the shipped style inside the temporary folder, so saves never touch the
// source data. `QFile::copy` fails when the target already exists, so each folder supports one
// call. The result is null if the copy fails or the window never becomes active, and keyboard
// shortcuts need the active window.
std::unique_ptr<DesignerWindow> openDesigner(const test::TempFolder &folder, const QString &style) {
    const QString path = folder.file(QStringLiteral("style.fr3"));
    if (!QFile::copy(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/") + style + QStringLiteral(".fr3"),
                     path))
        return nullptr;
    auto window = std::make_unique<DesignerWindow>(path, boundDescriptions());
    // A fixed size keeps the canvas's visible area the same on every run, which the "in view"
    // check relies on.
    window->resize(1100, 760);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get()) ? std::move(window) : nullptr;
}

} // namespace

// A 40×20 object in the 160×80 band. In "free centre", the wanted point (80,40) is the band
// centre, and half the size back gives (60,30). In "kept inside the band", (155,78) would give
// (135,68), which is clamped to 160−40=120 and 80−20=60. With A covering 50..110 × 20..60, the
// centred rectangle overlaps, and (0,0) is clear of A. When A fills the band, the object keeps the
// centred x of 60 and drops to the band bottom 80 plus 2 mm.
TEST(FreePlace, CentredWhenFreeElseTheFirstFreePlaceElseBelowEverything) {
    const QSizeF size(40, 20);
    struct Case {
        const char *what;
        std::vector<PlacedObject> objects;
        QPointF wanted;
        QPointF expected;
    };
    const Case cases[] = {
        {"free centre", {}, {80, 40}, {60, 30}},
        {"kept inside the band", {}, {155, 78}, {120, 60}},
        {"centre taken: first free place", {object("A", {50, 20, 60, 40})}, {80, 40}, {0, 0}},
        {"top left taken too",
         {object("A", {50, 20, 60, 40}), object("B", {0, 0, 45, 25})},
         {80, 40},
         {6 * 2 * kPixelsPerMm, 0}},
        {"a band full: below its lowest object",
         {object("A", {0, 0, 160, 80})},
         {80, 40},
         {60, 80 + 2 * kPixelsPerMm}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PagePlacement page = bandPage(c.objects);
        const QPointF place = freePlace(page, QStringLiteral("Band"), c.wanted, size);
        EXPECT_NEAR(place.x(), c.expected.x(), 0.01);
        EXPECT_NEAR(place.y(), c.expected.y(), 0.01);
        // Whatever the exact coordinates, the result must not overlap any object already in the
        // band.
        for (const PlacedObject &o : page.objects)
            EXPECT_FALSE(o.rect.intersects(QRectF(place, size))) << o.name.toStdString();
    }
}

// `fieldMenuDescriptions` is checked twice: as a plain list, and after `setFieldMenu` has turned
// it into the window's menu. The second check shows that the menu adds, drops and reorders
// nothing.
TEST(FieldMenu, TheTypesFieldsInTemplateOrderThenThePassThroughColumns) {
    struct Case {
        ContentType type;
        QStringList fields;
    };
    const Case cases[] = {
        {ContentType::SingleText, {QStringLiteral("文本")}},
        {ContentType::Wifi, {QStringLiteral("账号"), QStringLiteral("密码"), QStringLiteral("加密类型")}},
        {ContentType::Sms, {QStringLiteral("手机号码"), QStringLiteral("信息")}},
        {ContentType::Mecard,
         {QStringLiteral("姓名"), QStringLiteral("公司"), QStringLiteral("职位"), QStringLiteral("电话"),
          QStringLiteral("QQ"), QStringLiteral("邮箱"), QStringLiteral("地址"), QStringLiteral("个人主页")}},
        {ContentType::Vcard,
         {QStringLiteral("姓名"), QStringLiteral("昵称"), QStringLiteral("公司"), QStringLiteral("职位"),
          QStringLiteral("工作电话"), QStringLiteral("家庭电话"), QStringLiteral("手机"),
          QStringLiteral("工作传真"), QStringLiteral("家庭传真"), QStringLiteral("单位地址"),
          QStringLiteral("家庭地址"), QStringLiteral("QQ"), QStringLiteral("邮箱"),
          QStringLiteral("个人主页")}},
    };
    test::TempFolder folder;
    auto window = openDesigner(folder, QStringLiteral("文本样式"));
    ASSERT_NE(window, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(contentTypeName(c.type).toStdString());
        EXPECT_EQ(fieldMenuDescriptions(c.type), c.fields + passThrough());
        window->setFieldMenu(fieldMenuDescriptions(c.type));
        EXPECT_EQ(menuTexts(window->fieldMenu()), c.fields + passThrough());
    }
}

TEST(DesignerHelps, AnInsertLandsInViewOffTheObjectsAndRedoAnswersBothKeys) {
    test::TempFolder folder;
    auto window = openDesigner(folder, QStringLiteral("VCARD格式名片样式"));
    ASSERT_NE(window, nullptr);
    DesignCanvas &canvas = window->canvas();
    const PagePlacement before = canvas.placement();
    // More than five objects makes the card crowded enough that a naive centred insert would
    // likely land on one of them.
    ASSERT_GT(before.objects.size(), 5u);

    // Three inserts of the menu's first field in a row. Each new object must also avoid the ones
    // inserted before it.
    for (int insert = 0; insert < 3; ++insert) {
        QMenu &menu = window->fieldMenu();
        menu.actions().front()->trigger();
        ASSERT_EQ(canvas.selection().size(), 1);
        // `placed` can return null for an unknown name, hence the assert before it is used.
        const PlacedObject *added = canvas.placed(canvas.selection().front());
        ASSERT_NE(added, nullptr);
        for (const PlacedObject &o : canvas.placement().objects)
            if (o.name != added->name)
                EXPECT_FALSE(o.rect.intersects(added->rect))
                    << added->name.toStdString() << " on " << o.name.toStdString();
        // `mapToScene` of a rectangle gives a polygon, so its bounding rectangle is the scene area
        // the viewport currently shows.
        const QRectF visible = canvas.mapToScene(canvas.viewport()->rect()).boundingRect();
        EXPECT_TRUE(visible.intersects(added->rect)) << "in view";
    }

    // Undo removes the last insert. Both redo keys must bring the count back, with a second undo
    // in between so that Ctrl+Shift+Z has something to redo.
    const size_t inserted = canvas.placement().objects.size();
    QTest::keySequence(window.get(), QKeySequence::Undo);
    ASSERT_EQ(canvas.placement().objects.size(), inserted - 1);
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(canvas.placement().objects.size(), inserted) << "Ctrl+Y";
    QTest::keySequence(window.get(), QKeySequence::Undo);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(canvas.placement().objects.size(), inserted) << "Ctrl+Shift+Z";

    // Every label text in the window is searched. The joined string also catches "Description" or
    // "TagStr" appearing inside a longer label.
    QStringList labels;
    for (const QLabel *label : window->findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(t::kDescription)) << labels.join(u'|').toStdString();
    EXPECT_EQ(t::kDescription, QStringLiteral("描述："));
    EXPECT_FALSE(labels.join(u'|').contains(QStringLiteral("Description")));
    EXPECT_FALSE(labels.join(u'|').contains(QStringLiteral("TagStr")));
}

// A new field takes the font of the style's fields and the height a line of it needs; the font
// list starts with the system's Chinese families; a band made taller says so under the page.
TEST(DesignerHelps, NewFieldsTakeTheStylesFontAndABandThatGrowsSaysSo) {
    test::TempFolder folder;
    auto window = openDesigner(folder, QStringLiteral("MECARD格式名片样式"));
    ASSERT_NE(window, nullptr);
    DesignModel &model = window->model();
    // Each entry pairs an attribute name with an optional value. An entry without a value is
    // expected to leave the new field's attribute empty, as the `value_or` below checks.
    const QList<AttributeChange> font = model.fieldFont();
    ASSERT_FALSE(font.isEmpty());

    window->fieldMenu().actions().front()->trigger();
    const Node *added = model.document().find(window->canvas().selection().front());
    ASSERT_NE(added, nullptr);
    for (const auto &[name, value] : font)
        EXPECT_EQ(added->attribute(name), value.value_or(QString())) << name.toStdString();
    const FontSetup setup = fontSetup(*added);
    // The field must be at least 1.3 times the font's pixel height, enough for one line of that
    // font.
    EXPECT_GE(model.geometry(added->name()).height(), setup.pixelHeight * 1.3) << "a line of the font fits";

    const QStringList families = systemFontFamilies();
    ASSERT_FALSE(families.isEmpty());
    // Only the first family is checked, since the list is expected to lead with the Chinese ones.
    EXPECT_TRUE(QFontDatabase::writingSystems(families.front()).contains(QFontDatabase::SimplifiedChinese));
}

TEST(DesignerHelps, AnObjectBelowItsBandSaysTheBandWillPrintTaller) {
    test::TempFolder folder;
    folder.write(QStringLiteral("band.fr3"),
                 "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"
                 "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">"
                 "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Width=\"700\" Height=\"45.35\">"
                 "<TfrxMemoView Name=\"Memo1\" Left=\"10\" Top=\"5\" Width=\"100\" Height=\"20\" "
                 "Description=\"姓名\"/></TfrxMasterData></TfrxReportPage></TfrxReport>");
    // Memo1's bottom, 5+20=25, lies inside the band's height of 45.35, so no message is shown on
    // opening.
    DesignerWindow window(folder.file(QStringLiteral("band.fr3")), boundDescriptions());
    ASSERT_TRUE(window.opened()) << window.openError().toStdString();
    window.show();
    EXPECT_TRUE(window.statusLine().text().isEmpty());
    // The band height is written in pixels in the file, so dividing by `kPixelsPerMm` gives the
    // millimetres that the message reports.
    const double bandMm = 45.35 / kPixelsPerMm;

    // Moving Memo1 to top 40 puts its bottom at 60, past 45.35. The message must name MasterData1
    // and report its growth from 45.35 to 60, both converted to millimetres.
    window.model().setGeometry(QStringLiteral("Memo1"), QRectF(10, 40, 100, 20), false);
    EXPECT_EQ(window.statusLine().text(),
              t::bandGrewMessage(QStringLiteral("MasterData1"), bandMm, 60 / kPixelsPerMm));
    EXPECT_TRUE(window.statusLine().isVisible());
    // Undo puts Memo1 back at top 5, inside the band, and the message must clear again.
    window.model().undoStack().undo();
    EXPECT_TRUE(window.statusLine().text().isEmpty()) << "back inside the band";
}
