// The record grid over the working list: its columns, the columns of each content type,
// the query panel's search as the user types, and deleting and clearing through the grid.
#include "DesktopFixture.h"

#include "common/ui/Messages.h"
#include "store/RecordCommands.h"
#include "store/StoreMessages.h"
#include "store/ui/GridFindBox.h"
#include "store/ui/QueryTexts.h"
#include "store/ui/RecordGrid.h"
#include "store/ui/RecordQueryPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Types text key by key as a user does, each key pressed and released (also for Chinese).
void typeText(QWidget *input, const QString &text) {
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Walks the columns in model order and keeps the titles of the ones not hidden, so one comparison
// checks both which columns show and in what order.
QStringList visibleTitles(const RecordGrid &grid) {
    QStringList titles;
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        if (!grid.isColumnHidden(column))
            titles << grid.model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

// These eleven titles are the last eleven columns of the model, so in visibleTitles they always
// come after a content type's own columns.
const QStringList kAlwaysShown = {"文件名", "传值1", "传值2", "传值3", "传值4", "传值5",
                                  "传值6",  "传值7", "传值8", "传值9", "传值10"};

// A grid over a list opened from a fresh database.
class GridTest : public ::testing::Test {
  protected:
    // The records are what the fixture writes into its fresh database. GridTest starts with none,
    // and QueryTest passes queryList.
    explicit GridTest(const QList<Record> &records = {}) : fixture(records) {}
    void SetUp() override {
        // The database must be open before setRecords takes the workspace's record set. The ASSERT
        // stops the test here if opening fails.
        ASSERT_TRUE(fixture.workspace.openDatabase().ok());
        grid.resize(809, 217);
        grid.setRecords(fixture.workspace.records());
        // The grid is shown so that header sizes and cell rectangles are laid out for the checks
        // and clicks below.
        grid.show();
    }
    RecordSet &records() { return *fixture.workspace.records(); }
    // Gives the row only when exactly one row is selected. No selection and several selected rows
    // both give -1, so neither can pass for a real row.
    int highlightedRow() const {
        const QModelIndexList rows = grid.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    DesktopFixture fixture;
    RecordGrid grid;
};

} // namespace

TEST_F(GridTest, ColumnsComeInTheFixedOrderWithTitlesWidthsAndTheListLook) {
    struct Expected {
        const char *title;
        int width;
    };
    const Expected expected[] = {
        {"文本", 260},     {"姓名", 80},      {"昵称", 100},     {"公司", 100},     {"职位", 80},
        {"电话", 100},     {"工作电话", 100}, {"家庭电话", 100}, {"手机", 100},     {"工作传真", 100},
        {"家庭传真", 100}, {"工作地址", 150}, {"家庭地址", 150}, {"QQ", 100},       {"邮箱", 130},
        {"地址", 130},     {"个人主页", 123}, {"网址", 123},     {"手机号码", 100}, {"信息", 150},
        {"账号", 115},     {"密码", 115},     {"加密类型", 100}, {"文件名", 115},   {"传值1", 80},
        {"传值2", 80},     {"传值3", 80},     {"传值4", 80},     {"传值5", 80},     {"传值6", 80},
        {"传值7", 80},     {"传值8", 80},     {"传值9", 80},     {"传值10", 80},
    };
    const QAbstractItemModel &model = *grid.model();
    // Checking the count first keeps expected[column] inside the array in the loop below.
    ASSERT_EQ(model.columnCount(), static_cast<int>(std::size(expected)));
    for (int column = 0; column < model.columnCount(); ++column) {
        const Expected &e = expected[column];
        // Because the table is walked by position, it also fixes the column order. For example,
        // column 24 is 传值1.
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(e.title)) << column;
        EXPECT_EQ(grid.horizontalHeader()->sectionSize(column), e.width) << e.title;
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignCenter);
    }
    // The row height and header height are in pixels; sections must be movable and cells not
    // editable.
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 23);
    EXPECT_EQ(grid.horizontalHeader()->height(), 25);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(grid.horizontalHeader()->sectionsMovable());
    EXPECT_EQ(grid.font().pixelSize(), 16);
    EXPECT_TRUE(grid.horizontalHeader()->font().bold());
}

TEST_F(GridTest, EachContentTypeShowsItsColumnsAndTheAlwaysShownOnes) {
    struct Case {
        const char *type;
        QStringList own;
    };
    const Case cases[] = {
        {"单项文本", {"文本"}},
        {"多项文本", {"文本"}},
        {"名片--MECARD", {"姓名", "公司", "职位", "电话", "QQ", "邮箱", "地址", "个人主页"}},
        {"名片--VCARD",
         {"姓名", "昵称", "公司", "职位", "工作电话", "家庭电话", "手机", "工作传真", "家庭传真", "工作地址",
          "家庭地址", "QQ", "邮箱", "个人主页"}},
        {"电话", {"电话"}},
        {"网址", {"网址"}},
        {"邮箱", {"邮箱"}},
        {"短信", {"手机号码", "信息"}},
        {"Wifi配置", {"账号", "密码", "加密类型"}},
    };
    // Start from the widest layout so that every case has to hide columns as well as show them.
    for (const Case &c : cases) {
        grid.showTypeColumns(ContentType::Vcard);
        grid.showTypeColumns(contentTypeFromName(QString::fromUtf8(c.type)).value());
        // The expected list is the type's own columns followed by kAlwaysShown. For example, 电话
        // gives 电话, 文件名, 传值1 … 传值10, which is 12 titles.
        EXPECT_EQ(visibleTitles(grid), c.own + kAlwaysShown) << c.type;
    }
}

TEST_F(GridTest, CellsAreCentredAndReadOnly) {
    records().insert(
        recordWith({{Column::wenben, QStringLiteral("你好")}, {Column::filename, QStringLiteral("a")}}));
    // The row is committed with batchUpdate and the grid refreshed before the cell at row 0,
    // column 0 (文本) is read.
    ASSERT_TRUE(records().batchUpdate().ok());
    grid.refresh();
    const QModelIndex cell = grid.model()->index(0, 0);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("你好"));
    EXPECT_EQ(cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_FALSE(grid.model()->flags(cell).testFlag(Qt::ItemIsEditable));
}

namespace {

// Seven records: four people rows and three wifi rows. Each file name is the row's index as text,
// which the find-box test relies on when "6" finds row 6.
QList<Record> queryList() {
    auto person = [](const char *name, const char *text, const char *file) {
        return recordWith({{Column::xingming, QString::fromUtf8(name)},
                           {Column::wenben, QString::fromUtf8(text)},
                           {Column::filename, QString::fromUtf8(file)}});
    };
    auto wifi = [](const char *account, const char *kind, const char *file) {
        return recordWith({{Column::zhanghao, QString::fromUtf8(account)},
                           {Column::jiamileixing, QString::fromUtf8(kind)},
                           {Column::filename, QString::fromUtf8(file)}});
    };
    return {person("lily2", "春眠不觉晓", "0"), person("lily1", "处处闻啼鸟", "1"),
            person("张三", "夜来风雨声", "2"),  person("王五", "花落知多少三", "3"),
            wifi("office", "WPA-AES", "4"),     wifi("home", "WPA2-AES", "5"),
            wifi("guest", "WPA2-AES", "6")};
}

class QueryTest : public GridTest {
  protected:
    QueryTest() : GridTest(queryList()) {}
    void SetUp() override {
        GridTest::SetUp();
        // The panel is parented to the grid, so it is destroyed along with the grid.
        panel = new RecordQueryPanel(grid, &grid);
        panel->show();
    }
    // Types `text` into the input of `column`, starting from `startRow`.
    int typeInto(Column column, const QString &text, int startRow) {
        records().setCurrentRow(startRow);
        // Makes the grid's highlight start on startRow, so the highlightedRow check in the cases
        // sees where typing moved it.
        grid.followCurrentRow();
        auto *edit = qobject_cast<QLineEdit *>(panel->input(column));
        // Clearing keeps the previous case's text from standing in front of the new text.
        edit->clear();
        typeText(edit, text);
        return records().currentRow();
    }
    RecordQueryPanel *panel = nullptr;
};

} // namespace

TEST_F(QueryTest, TypingMovesTheCurrentRowWithoutFiltering) {
    struct Case {
        const char *what;
        Column column;
        const char *text;
        int startRow;
        int expectedRow;
    };
    // Traces: for "li", both lily2 (row 0) and lily1 (row 1) match, and row 1 wins because lily1
    // is the smaller value. "三" is not a prefix of any name, but it occurs in 花落知多少三 at row 3.
    // "ho" matches home at row 5.
    const Case cases[] = {
        {"prefix takes the smallest value, not the first row", Column::xingming, "li", 3, 1},
        {"prefix in Chinese", Column::xingming, "张", 0, 2},
        {"prefix does not match inside a value", Column::xingming, "三", 0, 0},
        {"the text input matches anywhere, first in list order", Column::wenben, "三", 0, 3},
        // The rows share one (empty) id, as rows imported within one millisecond do.
        {"the text input stays on the very row when nothing matches", Column::wenben, "xyz", 2, 2},
        {"a prefix that matches nothing leaves the row", Column::xingming, "赵", 1, 1},
        {"another column by prefix", Column::zhanghao, "ho", 0, 5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(typeInto(c.column, QString::fromUtf8(c.text), c.startRow), c.expectedRow) << c.what;
        EXPECT_EQ(highlightedRow(), c.expectedRow) << c.what;
        // Seven rows in every case means typing only moves the current row and never narrows the
        // list.
        EXPECT_EQ(grid.model()->rowCount(), 7) << c.what;
    }
}

TEST_F(QueryTest, PickingAnEncryptionKindMovesWithoutAKey) {
    auto *kinds = qobject_cast<QComboBox *>(panel->input(Column::jiamileixing));
    ASSERT_NE(kinds, nullptr);
    QStringList items;
    for (int i = 0; i < kinds->count(); ++i)
        items << kinds->itemText(i);
    // The empty item comes first, so the combo can show no kind.
    EXPECT_EQ(items, QStringList({"", "WEP", "WPA-AES", "WPA-TKIP", "WPA2-AES", "WPA2-TKIP"}));
    kinds->setCurrentText(QStringLiteral("WPA2-AES"));
    // Rows 5 and 6 both hold WPA2-AES, and the first of them, row 5, becomes current.
    EXPECT_EQ(records().currentRow(), 5);
    EXPECT_EQ(highlightedRow(), 5);
}

TEST_F(QueryTest, InputsFollowTheTabOrderAndAClickedRowBecomesCurrent) {
    QStringList order;
    for (const QueryInput &input : queryInputs())
        order << QString::fromLatin1(input.objectName);
    EXPECT_EQ(order, QStringList({"wenbenEdt", "xingmingEdt", "gongsiEdt", "zhiweiEdt", "dianhuaEdt", "qqEdt",
                                  "emailEdt", "dizhiEdt", "gerenzhuyeEdt", "wangzhiEdt", "shoujihaomaEdt",
                                  "xinxiEdt", "mimaEdt", "zhanghaoEdt", "filenameEdt", "jiamileixingCob"}));
    QWidget *at = panel->input(Column::wenben);
    // Follows the focus chain from the 文本 input and compares each widget's name against the
    // table's order.
    for (const QString &name : order) {
        EXPECT_EQ(at->objectName(), name);
        at = at->nextInFocusChain();
    }

    // Column 24 is 传值1, one of the always-shown columns, so its cell has a rectangle whatever type
    // layout is active.
    const QRect third = grid.visualRect(grid.model()->index(2, 24));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(records().currentRow(), 2);
}

TEST_F(QueryTest, DeleteTakesTheHighlightedRowAndTheFirstBecomesCurrent) {
    records().setCurrentRow(2);
    grid.followCurrentRow();
    // Row 2 holds 张三. Column 1, checked below, is 姓名.
    ASSERT_TRUE(deleteCurrentRecord(&records()).ok());
    grid.refresh();
    ASSERT_EQ(grid.model()->rowCount(), 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_NE(grid.model()->index(row, 1).data().toString(), QStringLiteral("张三"));
    EXPECT_EQ(highlightedRow(), 0);

    // Down to an empty grid; one more delete is refused and changes nothing.
    while (!records().isEmpty())
        ASSERT_TRUE(deleteCurrentRecord(&records()).ok());
    grid.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // Once the list is empty, a delete fails with kNoCurrentRecordMessage.
    const Status again = deleteCurrentRecord(&records());
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.error(), kNoCurrentRecordMessage);
}

TEST_F(QueryTest, ClearEmptiesTheGridAndKeepsTheColumns) {
    grid.showTypeColumns(ContentType::Phone);
    ASSERT_TRUE(clearRecordList(&records()).ok());
    grid.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // The 电话 layout chosen before the clear is still in place afterwards.
    EXPECT_EQ(visibleTitles(grid), QStringList({"电话"}) + kAlwaysShown);

    // The table itself is empty, not only the list in memory.
    auto reopened = Database::open(fixture.folder.file(QStringLiteral("data.mdb")));
    // A new RecordSet over the reopened file is used, so the check reads the table rather than the
    // grid's set.
    RecordSet fresh(**reopened);
    ASSERT_TRUE(fresh.requery().ok());
    EXPECT_TRUE(fresh.isEmpty());
}

TEST(GridWithoutDatabase, CommandsAndPrefixSearchesReportThatTheListIsNotOpen) {
    RecordGrid grid;
    // The grid has never been given records, so the panel works over no list.
    RecordQueryPanel panel(grid, nullptr);
    QStringList reported;
    QObject::connect(&panel, &RecordQueryPanel::failed, [&](const QString &m) { reported << m; });
    typeText(panel.input(Column::wenben), QStringLiteral("三"));
    EXPECT_TRUE(reported.isEmpty()) << "the text search stays silent";
    typeText(panel.input(Column::xingming), QStringLiteral("张"));
    // Only the prefix search reports, and it reports exactly once.
    EXPECT_EQ(reported, QStringList{kListNotOpenMessage});
    // The commands give the same message when passed a null record set.
    EXPECT_EQ(deleteCurrentRecord(nullptr).error(), kListNotOpenMessage);
    EXPECT_EQ(clearRecordList(nullptr).error(), kListNotOpenMessage);
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

// The grid's own find box looks in the shown columns only and never filters the list.
TEST_F(QueryTest, FindBoxLooksInTheShownColumnsAndMovesTheGrid) {
    QStringList told;
    // Every message shown while capture lives is collected into told.
    MessageCapture capture([&told](const QString &text) { told << text; });
    GridFindBox &box = grid.findBox();
    struct Case {
        const char *what;
        const char *type;
        const char *text;
        bool caseSensitive;
        int expectedRow; // -1: nothing found, the row stays
    };
    // In the vCard layout, row 1 is found, not row 0 (lily2 also matches when case is ignored), so
    // the search begins past the current row. "6" is found at row 6 through 文件名.
    const Case cases[] = {
        {"a hidden column is not searched", "单项文本", "LILY", false, -1},
        {"a shown column, ignoring case", "名片--VCARD", "LILY", false, 1},
        {"minding case", "名片--VCARD", "LILY", true, -1},
        {"an always-shown column", "单项文本", "6", true, 6},
    };
    for (const Case &c : cases) {
        records().setCurrentRow(0);
        grid.followCurrentRow();
        grid.showTypeColumns(contentTypeFromName(QString::fromUtf8(c.type)).value());
        told.clear();
        box.textInput().setText(QString::fromUtf8(c.text));
        box.caseSensitive().setChecked(c.caseSensitive);
        EXPECT_EQ(box.findNext(), c.expectedRow >= 0) << c.what;
        // When nothing is found, the row stays at 0, where each case starts.
        const int expected = c.expectedRow >= 0 ? c.expectedRow : 0;
        EXPECT_EQ(records().currentRow(), expected) << c.what;
        EXPECT_EQ(highlightedRow(), expected) << c.what;
        // A find that fails shows findNothingMessage with the text; one that succeeds shows
        // nothing.
        EXPECT_EQ(told, c.expectedRow >= 0 ? QStringList{}
                                           : QStringList{findNothingMessage(QString::fromUtf8(c.text))})
            << c.what;
        EXPECT_EQ(grid.model()->rowCount(), 7) << c.what;
    }
}

TEST_F(QueryTest, TheCaptionSaysWhenNothingIsFoundAndEscClosesThePanel) {
    struct Case {
        const char *what;
        Column column;
        const char *text;
        bool found;
    };
    // The cases alternate between miss and hit, so each case has to change the caption back.
    const Case cases[] = {
        {"a prefix that matches nothing", Column::xingming, "赵", false},
        {"a prefix that matches", Column::xingming, "张", true},
        {"a text that matches nothing", Column::wenben, "xyz", false},
        {"a text that matches", Column::wenben, "三", true},
    };
    for (const Case &c : cases) {
        typeInto(c.column, QString::fromUtf8(c.text), 0);
        EXPECT_EQ(panel->caption(), c.found ? kQueryPanelCaption : kNothingFoundCaption) << c.what;
    }
    // Escape pressed in an input hides the whole panel.
    QTest::keyClick(panel->input(Column::xingming), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}
