// The record grid as it is used all day: columns fitted to their values, widths the user sets
// kept per content type, and the status line under the grid.
#include "DesktopFixture.h"

#include "app/ui/HotAreas.h"
#include "app/ui/MainWindow.h"
#include "settings/GridWidths.h"
#include "store/StoreMessages.h"
#include "store/ui/ListStatusLine.h"
#include "store/ui/RecordGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The test expects the grid to fit these two values in full.
const QString kCompany = QStringLiteral("维尔昆科技发展（深圳）有限公司");
const QString kMobile = QStringLiteral("13900139000");
// Four copies make the value wider than the grid's largest fitted width, so its column stops at
// RecordGrid::kWidestFit.
const QString kAddress = QString(QStringLiteral("广东省深圳市南山区科技园")).repeated(4);

// Scans the header titles left to right. On no match it records a non-fatal failure and returns
// column 0, so the test goes on, but against the wrong column.
int columnTitled(const RecordGrid &grid, const QString &title) {
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        if (grid.model()->headerData(column, Qt::Horizontal).toString() == title)
            return column;
    }
    ADD_FAILURE() << title.toStdString();
    return 0;
}

// Whether the cell shows its whole value: the grid draws it 2 pixels in from either edge.
bool wholeValueShown(const RecordGrid &grid, int row, int column) {
    // data() reads the display role, so the check measures the text as the grid shows it, in the
    // grid's own font.
    const QString value = grid.model()->index(row, column).data().toString();
    return grid.fontMetrics().horizontalAdvance(value) + 4 <= grid.columnWidth(column);
}

// Mouse events on the column titles as the user's hand makes them.
class Titles {
  public:
    // Holds a reference to the grid's header, so the grid must outlive this object.
    explicit Titles(RecordGrid &grid) : header_(*grid.horizontalHeader()) {}
    // This is the last pixel of the section in viewport coordinates, at half the header's height.
    // It sits on the section's right boundary, where QHeaderView takes a press as grabbing the
    // resize handle. sectionViewportPosition already allows for scrolling.
    QPoint edgeOf(int column) const {
        return {header_.sectionViewportPosition(column) + header_.sectionSize(column) - 1,
                header_.height() / 2};
    }
    // The event is sent straight to the viewport and handled before send returns, so widths have
    // changed by then. The acting button is always the left one; `held` is the button state the
    // event reports.
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, header_.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(header_.viewport(), &event);
    }
    // Four moves in even integer steps, then the release. For a drag of 57 the moves land at 14,
    // 28, 42 and 57 pixels, and the release also lands at 57.
    void dragEdge(int column, int by) {
        const QPoint from = edgeOf(column);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + QPoint(by * step / 4, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(by, 0), Qt::NoButton);
    }
    // Press, release, double-click, release is the sequence Qt delivers for a real double-click.
    // The header only reacts to a double-click that comes after such a press.
    void doubleClickEdge(int column) {
        const QPoint at = edgeOf(column);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

  private:
    QHeaderView &header_;
};

// Two records. The first holds the long values the fit tests measure. The second has only a name
// and a file name.
class CardWindow : public ::testing::Test {
  protected:
    CardWindow()
        : fixture({recordWith({{Column::xingming, QStringLiteral("李四")},
                               {Column::gongsi, kCompany},
                               {Column::cell, kMobile},
                               {Column::workaddr, kAddress},
                               {Column::filename, QStringLiteral("1")}}),
                   recordWith({{Column::xingming, QStringLiteral("赵六")},
                               {Column::filename, QStringLiteral("2")}})}) {
        // The type is set before any window opens, so every window here starts with the card
        // columns.
        fixture.settings.edit([](Settings &s) { s.doctype = ContentType::Vcard; });
    }
    // Each call makes a new window on the same fixture. Dropping the pointer destroys it, which
    // the width test relies on to end a window before reading the file.
    std::unique_ptr<MainWindow> openWindow() {
        auto window = std::make_unique<MainWindow>(fixture.workspace, fixture.settings);
        window->show();
        return window;
    }
    DesktopFixture fixture;
};

} // namespace

TEST_F(CardWindow, ColumnsFitTheirValuesUpToAMaximumAndADoubleClickOnAnEdgeFitsOne) {
    auto window = openWindow();
    RecordGrid &grid = window->recordGrid();
    const int company = columnTitled(grid, QStringLiteral("公司"));
    const int mobile = columnTitled(grid, QStringLiteral("手机"));
    const int address = columnTitled(grid, QStringLiteral("工作地址"));
    EXPECT_TRUE(wholeValueShown(grid, 0, company)) << grid.columnWidth(company);
    EXPECT_TRUE(wholeValueShown(grid, 0, mobile)) << grid.columnWidth(mobile);
    // The address column is capped, not fitted. The tooltip still carries the full value.
    EXPECT_EQ(grid.columnWidth(address), RecordGrid::kWidestFit) << "a very long value stops at the maximum";
    EXPECT_EQ(grid.model()->index(0, address).data(Qt::ToolTipRole).toString(), kAddress)
        << "the whole value as the cell's tooltip";

    Titles titles(grid);
    // A drag by minus half the width halves the column. A 300-pixel column is dragged by -150.
    titles.dragEdge(company, -grid.columnWidth(company) / 2);
    ASSERT_FALSE(wholeValueShown(grid, 0, company)) << "narrowed by hand";
    titles.doubleClickEdge(company);
    EXPECT_TRUE(wholeValueShown(grid, 0, company)) << grid.columnWidth(company);
    // A width fitted by double-click is stored as if the user had set it.
    EXPECT_EQ(grid.userWidths().value(company), grid.columnWidth(company)) << "kept as the user's width";
}

TEST_F(CardWindow, WidthsTheUserSetsAreKeptPerContentTypeInTheSettingsFile) {
    const QString title = QStringLiteral("姓名");
    int width = 0;
    {
        auto window = openWindow();
        RecordGrid &grid = window->recordGrid();
        const int name = columnTitled(grid, title);
        // The target width is taken before the drag. The drag moves the edge by exactly the same
        // 57 pixels.
        width = grid.columnWidth(name) + 57;
        Titles(grid).dragEdge(name, 57);
        EXPECT_EQ(grid.columnWidth(name), width);
    }
    // Widths are read back by column title, not by index, and by then the first window is gone.
    EXPECT_EQ(loadGridWidths(ContentType::Vcard, fixture.workspace.folder()).value(title), width);
    EXPECT_TRUE(loadGridWidths(ContentType::Mecard, fixture.workspace.folder()).isEmpty());

    auto window = openWindow();
    RecordGrid &grid = window->recordGrid();
    const int name = columnTitled(grid, title);
    EXPECT_EQ(grid.columnWidth(name), width) << "the next start gives the column the user's width";
    // Changing the type while the window is open re-applies widths at once. The card type's stored
    // width comes back when the type returns.
    fixture.settings.edit([](Settings &s) { s.doctype = ContentType::Mecard; });
    EXPECT_NE(grid.columnWidth(name), width) << "another type fits the column itself";
    fixture.settings.edit([](Settings &s) { s.doctype = ContentType::Vcard; });
    EXPECT_EQ(grid.columnWidth(name), width);
}

// Parsing keeps each well-formed title:width pair. It drops an empty title, a non-numeric width, a
// negative width and 99999, while the valid pairs on either side of them survive.
TEST(GridWidthsText, ReadsBackWhatItWritesAndSkipsBrokenParts) {
    const ColumnWidths widths{{QStringLiteral("姓名"), 120}, {QStringLiteral("公司"), 200}};
    EXPECT_EQ(gridWidthsFromText(gridWidthsText(widths)), widths);
    EXPECT_EQ(gridWidthsFromText(QStringLiteral("姓名:120,:5,公司:x,手机:-3,地址:99999,网址:80")),
              (ColumnWidths{{QStringLiteral("姓名"), 120}, {QStringLiteral("网址"), 80}}));
}

// The line under the grid counts the records after every command that changes the list.
TEST(ListStatus, CountsTheRecordsAfterImportDeleteClearAndUndo) {
    DesktopFixture fixture;
    fixture.settings.edit([](Settings &s) { s.doctype = ContentType::MultiText; });
    MainWindow window(fixture.workspace, fixture.settings);
    window.show();
    const ListStatusLine &line = window.listStatus();
    const QString type = QStringLiteral("多项文本");
    // The line carries the count and the type's display name even for an empty list.
    EXPECT_EQ(line.text(), listStatusText(0, type));
    EXPECT_TRUE(window.listStatus().isVisible());

    fixture.folder.write(QStringLiteral("lines.txt"), "一\n二\n三\n");
    window.importFile(fixture.folder.file(QStringLiteral("lines.txt")));
    EXPECT_EQ(line.text(), listStatusText(3, type));
    // Delete takes away one of the three imported rows.
    QTest::mouseClick(window.hotAreas().area("deleteewmLabel"), Qt::LeftButton);
    EXPECT_EQ(line.text(), listStatusText(2, type));
    // Ctrl+Z is a shortcut, so the window must be the active one before the key reaches the grid.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window.recordGrid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(line.text(), listStatusText(3, type));
    QTest::mouseClick(window.hotAreas().area("clearLabel"), Qt::LeftButton);
    EXPECT_EQ(line.text(), listStatusText(0, type));
    // Changing only the type re-texts the line without any change to the list.
    fixture.settings.edit([](Settings &s) { s.doctype = ContentType::Vcard; });
    EXPECT_EQ(line.text(), QStringLiteral("共 0 条记录 · 名片--VCARD"));
}
