// Laying styles out on pages: positions, columns, page breaks, the bands of every page, stretch,
// expressions.
#include "ReportFixture.h"

#include "report/Layout.h"
#include "report/PictureData.h"
#include "report/ReportMessages.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kodrix::report;
using kodrix::test::StyleBuilder;
using kodrix::test::TableData;

namespace {

// A4 with 10 mm margins.
const double L = 10 * kPixelsPerMm;
// L and T are the printable area's top-left corner in pixels. Every expected position below is
// written as an offset from them.
const double T = 10 * kPixelsPerMm;
// A4's 297 mm height minus the two 10 mm margins leaves 277 mm. Page footers are expected at this
// height minus their own height.
const double kPrintableHeight = 277 * kPixelsPerMm; // 1046.93

// One object as the layout placed it: the zero-based index of its page, its rectangle in page
// pixels, and its text after expressions were expanded.
struct Placed {
    int page;
    QRectF rect;
    QString text;
};

// Every prepared object named `name`, in output order.
std::vector<Placed> placed(const PreparedReport &report, const QString &name) {
    // Walks pages in order and each page's objects in their stored order. When every row places
    // one object of this name, index r of the result is row r.
    std::vector<Placed> result;
    for (size_t p = 0; p < report.pages.size(); ++p)
        for (const PreparedObject &o : report.pages[p].objects)
            if (o.setup.name == name)
                result.push_back({static_cast<int>(p), o.setup.rect, o.setup.text});
    return result;
}

// A data set named "D" with the single field "n", where row r holds the text of r. A cell's text
// therefore tells which row produced it.
std::shared_ptr<TableData> numberedRows(int rows) {
    QList<QStringList> values;
    for (int r = 0; r < rows; ++r)
        values.append({QString::number(r)});
    return std::make_shared<TableData>(QStringLiteral("D"), QStringList{QStringLiteral("n")}, values);
}

// Pins the layout's clock so that [Date] and [Time] expand to the same text on every run.
LayoutOptions fixedTime() {
    LayoutOptions o;
    o.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    return o;
}

} // namespace

// Lays out one data band with one memo per row and checks where chosen rows land: their page,
// their offset from the printable corner, and that their text matches the row.
TEST(Layout, DataRowsInColumnsAcrossThenDownAndOntoNewPages) {
    struct Where {
        int row, page;
        // Offsets in pixels, added to L and T before comparing.
        double x, y; // from the printable area's top-left corner
    };
    struct Case {
        const char *name;
        // Attributes put on the data band after it is built.
        std::initializer_list<std::pair<const char *, QString>> band;
        // Attributes put on the page node itself.
        std::initializer_list<std::pair<const char *, QString>> page;
        double bandHeight;
        double footerHeight; // 0: no page footer
        int rows;
        int pages;
        // Only the listed rows are checked; the other rows only have to exist.
        std::vector<Where> expected;
    };
    // Worked numbers for the cases. With 100-high rows in one column, rows stack at 0, 100, … 400.
    // With width 200 and gap 10 the column step is 210, so row 3 wraps to y 100 and row 6 to y
    // 200. Without ColumnWidth the 190 mm printable width is shared, putting column 1 at 95 mm.
    // With 250-high rows, four fit in 1046.93 (1000), so row 4 opens page 1. A 100 footer leaves
    // 946.93, which holds three rows. Three label columns of 400 fit two lines, so six rows per
    // page.
    const Case cases[] = {
        {"one column", {}, {}, 100, 0, 5, 1, {{0, 0, 0, 0}, {1, 0, 0, 100}, {4, 0, 0, 400}}},
        {"band columns with width and gap",
         {{"Columns", QStringLiteral("3")},
          {"ColumnWidth", QStringLiteral("200")},
          {"ColumnGap", QStringLiteral("10")}},
         {},
         100,
         0,
         7,
         1,
         {{0, 0, 0, 0}, {1, 0, 210, 0}, {2, 0, 420, 0}, {3, 0, 0, 100}, {6, 0, 0, 200}}},
        {"band columns sharing the width",
         {{"Columns", QStringLiteral("2")}},
         {},
         100,
         0,
         3,
         1,
         {{1, 0, 190 * kPixelsPerMm / 2, 0}, {2, 0, 0, 100}}},
        {"page columns at their positions",
         {},
         {{"Columns", QStringLiteral("3")},
          {"ColumnWidth", QStringLiteral("64.3")},
          {"ColumnPositions.Text", QStringLiteral("0\r\n64.3\r\n128.7")}},
         100,
         0,
         4,
         1,
         {{1, 0, 64.3 * kPixelsPerMm, 0}, {2, 0, 128.7 * kPixelsPerMm, 0}, {3, 0, 0, 100}}},
        {"page break when the page is full", {}, {}, 250, 0, 5, 2, {{3, 0, 0, 750}, {4, 1, 0, 0}}},
        {"the page footer's room is kept", {}, {}, 250, 100, 5, 2, {{2, 0, 0, 500}, {3, 1, 0, 0}}},
        {"every row on a new page",
         {{"StartNewPage", QStringLiteral("True")}},
         {},
         100,
         0,
         3,
         3,
         {{0, 0, 0, 0}, {2, 2, 0, 0}}},
        {"labels onto a new page",
         {{"Columns", QStringLiteral("3")}},
         {},
         400,
         0,
         7,
         2,
         {{5, 0, 2 * 190 * kPixelsPerMm / 3, 400}, {6, 1, 0, 0}}},
    };
    // Each case builds a fresh style so attributes from one case cannot leak into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        // Page attributes go on the page node, which holds the ColumnWidth and ColumnPositions
        // given in millimetres.
        for (const auto &[key, value] : c.page)
            style.page().setAttribute(QString::fromLatin1(key), value);
        // The band's design Top of 100 does not offset the output: row 0 of the one-column case is
        // expected at the printable area's top.
        const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 100,
                                         c.bandHeight, {{"DataSetName", QStringLiteral("D")}});
        for (const auto &[key, value] : c.band)
            style.document().at(band)->setAttribute(QString::fromLatin1(key), value);
        // The memo sits at the band's own origin, so its rectangle gives the band's position for
        // that row.
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10},
                     {{"Text", QStringLiteral("[D.\"n\"]")}});
        // Only the footer's height matters for the room kept at the page bottom. The design Top of
        // 900 is just its place in the design.
        if (c.footerHeight > 0)
            style.band(QStringLiteral("TfrxPageFooter"), QStringLiteral("Footer"), 900, c.footerHeight);
        // The data set gets exactly c.rows rows, and no other object is named Cell.
        const PreparedReport report = prepareReport(style.document(), numberedRows(c.rows), fixedTime());
        EXPECT_EQ(static_cast<int>(report.pages.size()), c.pages);
        const std::vector<Placed> cells = placed(report, QStringLiteral("Cell"));
        // ASSERT rather than EXPECT, because the loop below indexes cells by row number.
        ASSERT_EQ(static_cast<int>(cells.size()), c.rows);
        for (const Where &w : c.expected) {
            SCOPED_TRACE(w.row);
            const Placed &cell = cells[static_cast<size_t>(w.row)];
            EXPECT_EQ(cell.text, QString::number(w.row));
            EXPECT_EQ(cell.page, w.page);
            // A tolerance is needed because millimetre positions convert to fractional pixels.
            EXPECT_NEAR(cell.rect.left(), L + w.x, 1e-6);
            EXPECT_NEAR(cell.rect.top(), T + w.y, 1e-6);
        }
    }
}

// Checks the order of the page-level bands. The title prints only on the first page, the page
// header and page footer on every page, and the summary once after the last row.
TEST(Layout, TitleFirstHeaderAndFooterOnEveryPageSummaryLast) {
    StyleBuilder style;
    // Each band gets one memo named after the band plus "Memo", placed at the band's origin. The
    // DataSetName attribute is set on every band alike.
    auto bandWithMemo = [&](const char *cls, const char *name, double top, double height,
                            const QString &text) {
        const NodePath b = style.band(QString::fromLatin1(cls), QString::fromLatin1(name), top, height,
                                      {{"DataSetName", QStringLiteral("D")}});
        style.object(b, QStringLiteral("TfrxMemoView"), QString::fromLatin1(name) + QStringLiteral("Memo"),
                     {0, 0, 100, 10}, {{"Text", text}});
    };
    // Given out of order: the layout sorts the bands itself.
    bandWithMemo("TfrxReportSummary", "Summary", 500, 40, QStringLiteral("end"));
    bandWithMemo("TfrxMasterData", "Data", 200, 300, QStringLiteral("[D.\"n\"]"));
    // [TotalPages#] and [TotalPages] both need the final page count, so this text can only be
    // finished once the whole report is laid out.
    bandWithMemo("TfrxPageFooter", "Footer", 700, 20, QStringLiteral("[Page#] / [TotalPages#] [TotalPages]"));
    bandWithMemo("TfrxReportTitle", "Title", 0, 50, QStringLiteral("title"));
    bandWithMemo("TfrxPageHeader", "Header", 60, 30, QStringLiteral("header [Page#]"));
    // Six 300-high rows. Page 0 holds the title (50), the header (30) and three rows, ending at
    // 980, because a fourth would pass the room left above the 20-high footer. Page 1 holds its
    // header, three rows and the summary.
    const PreparedReport report = prepareReport(style.document(), numberedRows(6), fixedTime());
    ASSERT_EQ(report.pages.size(), 2u);

    const auto titles = placed(report, QStringLiteral("TitleMemo"));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].page, 0);
    EXPECT_NEAR(titles[0].rect.top(), T, 1e-6);

    const auto headers = placed(report, QStringLiteral("HeaderMemo"));
    ASSERT_EQ(headers.size(), 2u);
    // On the first page the header follows the title; on the second page it is the first band.
    EXPECT_NEAR(headers[0].rect.top(), T + 50, 1e-6);
    EXPECT_NEAR(headers[1].rect.top(), T, 1e-6);
    // [Page#] in the header expands per page, giving "2" on the second page.
    EXPECT_EQ(headers[1].text, QStringLiteral("header 2"));

    const auto footers = placed(report, QStringLiteral("FooterMemo"));
    ASSERT_EQ(footers.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(footers[p].page, p);
        // Footers sit on the bottom edge of the printable area on each page, whatever their design
        // Top of 700.
        EXPECT_NEAR(footers[p].rect.top(), T + kPrintableHeight - 20, 1e-6);
    }
    // The same text on both pages differs only in the page number. The total is known on the first
    // page too.
    EXPECT_EQ(footers[0].text, QStringLiteral("1 / 2 2"));
    EXPECT_EQ(footers[1].text, QStringLiteral("2 / 2 2"));

    // Page 1 holds three rows below title and header; page 2 the other three below its header.
    const auto rows = placed(report, QStringLiteral("DataMemo"));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].page, 0);
    // Row 2 is the third row on page 0: 80 for the title and header plus two 300-high rows before
    // it.
    EXPECT_NEAR(rows[2].rect.top(), T + 80 + 600, 1e-6);
    EXPECT_EQ(rows[3].page, 1);
    // Row 3 opens page 1, directly below that page's 30-high header.
    EXPECT_NEAR(rows[3].rect.top(), T + 30, 1e-6);

    const auto summary = placed(report, QStringLiteral("SummaryMemo"));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].page, 1);
    // The summary follows the last row: 30 + 3 × 300 = 930, and its 40 still fit above the
    // footer's room.
    EXPECT_NEAR(summary[0].rect.top(), T + 30 + 900, 1e-6);
}

// Five 500-high rows fit two per page, giving three pages. A 20-high page header or footer still
// leaves room for two rows.
TEST(Layout, PageBandsCanLeaveOutTheFirstOrLastPage) {
    struct Case {
        const char *name;
        const char *bandClass;
        const char *attribute;
        // Zero-based page indices, in output order.
        std::vector<int> pages; // pages the band's memo is on, of three
    };
    const Case cases[] = {
        {"header not on the first page", "TfrxPageHeader", "PrintOnFirstPage", {1, 2}},
        {"footer not on the first page", "TfrxPageFooter", "PrintOnFirstPage", {1, 2}},
        {"footer not on the last page", "TfrxPageFooter", "PrintOnLastPage", {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        const NodePath data = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 100, 500,
                                         {{"DataSetName", QStringLiteral("D")}});
        style.object(data, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10});
        // The band's design Top of 0 does not matter here; its class decides where it prints. The
        // tested attribute is set to False.
        const NodePath band = style.band(QString::fromLatin1(c.bandClass), QStringLiteral("Band"), 0, 20,
                                         {{c.attribute, QStringLiteral("False")}});
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Mark"), {0, 0, 10, 10});
        const PreparedReport report = prepareReport(style.document(), numberedRows(5), fixedTime());
        ASSERT_EQ(report.pages.size(), 3u);
        std::vector<int> pages;
        for (const Placed &p : placed(report, QStringLiteral("Mark")))
            pages.push_back(p.page);
        EXPECT_EQ(pages, c.pages);
    }
}

// Rows of 400 under a 30-high header fit two per page, so five rows take three pages. The header
// repeats on each page only when ReprintOnNewPage is True.
TEST(Layout, AHeaderMarkedSoIsRepeatedOnEveryPageItsRowsReach) {
    for (const bool reprint : {false, true}) {
        SCOPED_TRACE(reprint);
        StyleBuilder style;
        const NodePath header = style.band(QStringLiteral("TfrxHeader"), QStringLiteral("Head"), 0, 30,
                                           {{"ReprintOnNewPage", formatBoolean(reprint)}});
        style.object(header, QStringLiteral("TfrxMemoView"), QStringLiteral("Heading"), {0, 0, 10, 10});
        const NodePath data = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 50, 400,
                                         {{"DataSetName", QStringLiteral("D")}});
        style.object(data, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10});
        const PreparedReport report = prepareReport(style.document(), numberedRows(5), fixedTime());
        ASSERT_EQ(report.pages.size(), 3u);
        const auto headings = placed(report, QStringLiteral("Heading"));
        ASSERT_EQ(headings.size(), reprint ? 3u : 1u);
        // Whether printed once or repeated, each heading is at its page's top.
        for (const Placed &h : headings)
            EXPECT_NEAR(h.rect.top(), T, 1e-6);
        // The row after a page break comes below the repeated header.
        EXPECT_NEAR(placed(report, QStringLiteral("Cell"))[2].rect.top(), T + (reprint ? 30 : 0), 1e-6);
    }
}

// The spacing between two rows' cells equals the height the band took for the first row, because
// the memo keeps its Top of 20 within the band.
TEST(Layout, BandsGrowToHoldTheirObjectsOnlyWhenStretched) {
    struct Case {
        const char *name;
        double bandHeight;
        QString stretched;
        double memoHeight;
        QString stretchMode;
        QString text;
        // Bounds on that spacing; equal bounds demand an exact height.
        double minSpacing, maxSpacing; // between two rows
    };
    // Splitting on an empty string yields each character separately, so the join puts spaces
    // between the forty x's and the text can wrap at each one.
    const QString longText = QString(40, QLatin1Char('x')).split(QString()).join(QLatin1Char(' '));
    // A 120-high memo at Top 20 makes a stretched band grow to 140, while a fixed band stays at
    // 50. A memo stretched to its text's height makes the band taller than 200. A band of height 0
    // grows to 20 + 30 = 50.
    const Case cases[] = {
        {"stretched band, object below its height", 50, QStringLiteral("True"), 120, QString(),
         QStringLiteral("a"), 140, 140},
        {"fixed band keeps its height", 50, QStringLiteral("False"), 120, QString(), QStringLiteral("a"), 50,
         50},
        {"stretching memo in a stretched band", 50, QStringLiteral("True"), 20,
         QStringLiteral("smActualHeight"), longText, 200, 2000},
        {"band of height 0 holds its objects", 0, QStringLiteral("True"), 30, QString(), QStringLiteral("a"),
         50, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        const NodePath band =
            style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, c.bandHeight,
                       {{"DataSetName", QStringLiteral("D")}, {"Stretched", c.stretched}});
        // An empty StretchMode is still written as an attribute; only smActualHeight lets the memo
        // grow with its text.
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 20, 40, c.memoHeight},
                     {{"Text", c.text}, {"StretchMode", c.stretchMode}});
        const PreparedReport report = prepareReport(style.document(), numberedRows(2), fixedTime());
        const auto cells = placed(report, QStringLiteral("Cell"));
        ASSERT_EQ(cells.size(), 2u);
        const double spacing = cells[1].rect.top() - cells[0].rect.top();
        EXPECT_GE(spacing, c.minSpacing - 1e-6);
        EXPECT_LE(spacing, c.maxSpacing + 1e-6);
    }
}

// Checks where a data band gets its rows: a data set found by DataSetName or DataSet wins over
// RowCount. An unknown name falls back to RowCount. With no data at all, or with a hidden band, no
// rows are placed.
TEST(Layout, RowsComeFromTheDataSetOrRowCount) {
    struct Case {
        const char *name;
        std::initializer_list<std::pair<const char *, QString>> band;
        bool withData;
        int expectedRows;
    };
    // The data set always has four rows, so a count of 9, 3 or 2 shows that RowCount was used
    // instead.
    const Case cases[] = {
        {"the data set's rows",
         {{"DataSetName", QStringLiteral("D")}, {"RowCount", QStringLiteral("9")}},
         true,
         4},
        {"data set given by component name", {{"DataSet", QStringLiteral("d")}}, true, 4},
        {"no data set: RowCount", {{"RowCount", QStringLiteral("3")}}, true, 3},
        {"an unknown data set falls back to RowCount",
         {{"DataSetName", QStringLiteral("X")}, {"RowCount", QStringLiteral("2")}},
         true,
         2},
        {"bare style: nothing", {{"DataSetName", QStringLiteral("D")}}, false, 0},
        {"hidden band",
         {{"DataSetName", QStringLiteral("D")}, {"Visible", QStringLiteral("False")}},
         true,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        // The band starts without attributes; each case's attributes are then set on it directly.
        const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 20);
        for (const auto &[key, value] : c.band)
            style.document().at(band)->setAttribute(QString::fromLatin1(key), value);
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10});
        // An invisible memo inside a visible band is never placed, in any case.
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Hidden"), {0, 0, 10, 10},
                     {{"Visible", QStringLiteral("False")}});
        // Objects on the page itself print once on each page.
        style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("OnPage"), {5, 6, 10, 10});
        const PreparedReport report =
            prepareReport(style.document(), c.withData ? numberedRows(4) : nullptr, fixedTime());
        EXPECT_EQ(static_cast<int>(placed(report, QStringLiteral("Cell")).size()), c.expectedRows);
        EXPECT_TRUE(placed(report, QStringLiteral("Hidden")).empty());
        const auto onPage = placed(report, QStringLiteral("OnPage"));
        // Exactly one page-level copy per page.
        ASSERT_EQ(onPage.size(), report.pages.size());
        // Page-level objects are offset by the margins just like band objects.
        EXPECT_EQ(onPage[0].rect.topLeft(), QPointF(L + 5, T + 6));
    }
}

// The data band's Child attribute names a child band, which follows its band after each row. Each
// row then takes 20 + 15 = 35.
TEST(Layout, ChildBandsFollowTheirBandEveryRow) {
    StyleBuilder style;
    const NodePath data =
        style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 20,
                   {{"DataSetName", QStringLiteral("D")}, {"Child", QStringLiteral("Child1")}});
    style.object(data, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10});
    const NodePath child = style.band(QStringLiteral("TfrxChild"), QStringLiteral("Child1"), 100, 15);
    style.object(child, QStringLiteral("TfrxMemoView"), QStringLiteral("Under"), {0, 0, 10, 10});
    const PreparedReport report = prepareReport(style.document(), numberedRows(3), fixedTime());
    const auto cells = placed(report, QStringLiteral("Cell"));
    const auto under = placed(report, QStringLiteral("Under"));
    ASSERT_EQ(cells.size(), 3u);
    ASSERT_EQ(under.size(), 3u);
    // The child's design Top of 100 is not used; it prints right after its band's 20.
    EXPECT_NEAR(under[0].rect.top(), T + 20, 1e-6);
    EXPECT_NEAR(cells[1].rect.top(), T + 35, 1e-6);
}

// Checks three sources of pictures. A description marks a picture to be filled from the data set
// per row. Encoded property data is decoded from the style. Data that cannot be decoded, and a bar
// code with no settings, are marked undrawable.
TEST(Layout, PicturesComeFromTheDataSourceOrTheStyle) {
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 50,
                                     {{"DataSetName", QStringLiteral("D")}});
    // A small solid red image, so one pixel is enough to check that the decoded picture is this
    // one.
    QImage own(4, 4, QImage::Format_RGB32);
    own.fill(Qt::red);
    style.object(band, QStringLiteral("TfrxPictureView"), QStringLiteral("Code"), {0, 0, 40, 40},
                 {{"Description", kCodeDescription}});
    style.object(band, QStringLiteral("TfrxPictureView"), QStringLiteral("Logo"), {0, 0, 40, 40},
                 {{"Picture.PropData", encodePictureData(own)}});
    // Property data that the picture decoder cannot turn into an image.
    style.object(band, QStringLiteral("TfrxPictureView"), QStringLiteral("Broken"), {0, 0, 40, 40},
                 {{"Picture.PropData", QStringLiteral("09544D65746166696C6500")}});
    style.object(band, QStringLiteral("TfrxBarCodeView"), QStringLiteral("Bar"), {0, 0, 40, 40});
    const PreparedReport report = prepareReport(style.document(), numberedRows(2), fixedTime());
    ASSERT_EQ(report.pages.size(), 1u);
    std::vector<const PreparedObject *> codes, logos;
    for (const PreparedObject &o : report.pages[0].objects) {
        if (o.setup.name == QStringLiteral("Code"))
            codes.push_back(&o);
        if (o.setup.name == QStringLiteral("Logo"))
            logos.push_back(&o);
        if (o.setup.name == QStringLiteral("Broken") || o.setup.name == QStringLiteral("Bar")) {
            EXPECT_TRUE(o.undrawable) << o.setup.name.toStdString();
        }
    }
    // Two rows place two copies of each picture object on the single page.
    ASSERT_EQ(codes.size(), 2u);
    ASSERT_TRUE(codes[1]->dataPicture);
    // The second copy refers to row 1 of "D", so the picture can be fetched per record.
    EXPECT_EQ(codes[1]->dataPicture->row, 1);
    EXPECT_EQ(codes[1]->dataPicture->dataSet, QStringLiteral("D"));
    ASSERT_EQ(logos.size(), 2u);
    // A picture from the style carries no data reference.
    EXPECT_FALSE(logos[0]->dataPicture);
    EXPECT_EQ(logos[0]->picture.pixel(1, 1), QColor(Qt::red).rgb());
    // Equal cache keys show both rows share one QImage, not two decodings of the same data.
    EXPECT_EQ(logos[0]->picture.cacheKey(), logos[1]->picture.cacheKey())
        << "decoded once, shared by every row";
}

// Both CRLF and a lone CR in the style's text, and a CRLF inside a field's value, must come out as
// a single LF each.
TEST(Layout, LineBreaksOfTheFileAndOfFieldValuesBecomeLineFeeds) {
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 50,
                                     {{"DataSetName", QStringLiteral("D")}});
    style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10},
                 {{"Text", QStringLiteral("a\r\nb\r[D.\"n\"]")}});
    auto data = std::make_shared<TableData>(QStringLiteral("D"), QStringList{QStringLiteral("n")},
                                            QList<QStringList>{{QStringLiteral("BEGIN:VCARD\r\nEND:VCARD")}});
    // One data row, so exactly one cell is placed.
    const auto cells = placed(prepareReport(style.document(), data, fixedTime()), QStringLiteral("Cell"));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].text, QStringLiteral("a\nb\nBEGIN:VCARD\nEND:VCARD"));
}

// RowCount asks for a million rows of a band taller than the page. The 50-page cap must stop the
// layout, report that it was reached, and still give each page its footer.
TEST(Layout, ABrokenStyleCannotFillTheDisk) {
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 2000,
                                     {{"RowCount", QStringLiteral("1000000")}});
    style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10});
    const NodePath footer = style.band(QStringLiteral("TfrxPageFooter"), QStringLiteral("Footer"), 2100, 20);
    style.object(footer, QStringLiteral("TfrxMemoView"), QStringLiteral("PageNumber"), {0, 0, 10, 10},
                 {{"Text", QStringLiteral("[Page#]")}});
    LayoutOptions options = fixedTime();
    // maxPages bounds the prepared pages regardless of how many rows the style asks for.
    options.maxPages = 50;
    const PreparedReport report = prepareReport(style.document(), nullptr, options);
    EXPECT_EQ(report.pages.size(), 50u);
    EXPECT_TRUE(report.pageCapReached);
    // Rows counted by dataRowsPlaced are records taken from a data set, so RowCount-only rows add
    // nothing.
    EXPECT_EQ(report.dataRowsPlaced, 0) << "rows without a data set are not records";
    // The last page, where the cap stops the rows, has its footer once like every other page.
    std::vector<int> footersPerPage(report.pages.size());
    for (const Placed &p : placed(report, QStringLiteral("PageNumber")))
        ++footersPerPage[static_cast<size_t>(p.page)];
    for (size_t p = 0; p < footersPerPage.size(); ++p)
        EXPECT_EQ(footersPerPage[p], 1) << "page " << p + 1;
}

// Without a fixed time the layout reads the clock. All 300 stamps across several pages must show
// one moment that falls between the readings taken before and after the call.
TEST(Layout, WithoutAFixedTimeEveryRowAndPagePrintsTheSameMoment) {
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 100,
                                     {{"DataSetName", QStringLiteral("D")}});
    style.object(
        band, QStringLiteral("TfrxMemoView"), QStringLiteral("Stamp"), {0, 0, 300, 10},
        {{"Text", QStringLiteral("[Date] [Time]")}, {"StretchMode", QStringLiteral("smActualHeight")}});
    LayoutOptions options;
    // Milliseconds in the time format make two different clock readings show up as different
    // texts.
    options.timeFormat = QStringLiteral("HH:mm:ss.zzz");
    const QDateTime before = QDateTime::currentDateTime();
    // Each row is 100 high, so 300 rows need far more than one page.
    const PreparedReport report = prepareReport(style.document(), numberedRows(300), options);
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_GT(report.pages.size(), 1u);
    const auto stamps = placed(report, QStringLiteral("Stamp"));
    ASSERT_EQ(stamps.size(), 300u);
    // The parse format means [Date] [Time] is expected as a yyyy-MM-dd date, a space and the time
    // format set above.
    const QDateTime printed =
        QDateTime::fromString(stamps[0].text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    ASSERT_TRUE(printed.isValid()) << stamps[0].text.toStdString();
    // One millisecond of slack on each side allows for the clock's resolution.
    EXPECT_GE(printed, before.addMSecs(-1));
    EXPECT_LE(printed, after.addMSecs(1));
    for (const Placed &stamp : stamps)
        ASSERT_EQ(stamp.text.toStdString(), stamps[0].text.toStdString()) << "page " << stamp.page + 1;
}

// Known forms expand: data-set fields matched regardless of case and spaces, plus Date, Time,
// Page, TotalPages and Line with or without #. Unknown fields, unknown data sets, functions, stray
// or unclosed brackets and empty brackets are left exactly as written.
TEST(Expressions, KnownFormsExpandEverythingElseStaysAsWritten) {
    const TableData data(
        QStringLiteral("frxDBDataset2"), {QStringLiteral("filename"), QStringLiteral("email")},
        {{QStringLiteral("a001"), QStringLiteral("x@y")}, {QStringLiteral("a002"), QString()}});
    ExpressionContext context;
    context.data = &data;
    // Row 1 is the second record, so "filename" gives a002 and "email" is empty.
    context.row = 1;
    context.line = 2;
    context.page = 3;
    context.totalPages = 7;
    context.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    struct Case {
        const char *text;
        const char *expected;
    };
    // The "[SUM(x)] [ [Page#]" case shows that an unknown bracket and a lone opening bracket do
    // not stop a later known form from expanding.
    const Case cases[] = {
        {"/out/[frxDBDataset2.\"filename\"].JPG", "/out/a002.JPG"},
        {"[FRXDBDATASET2.\"FILENAME\"]", "a002"},
        {"[ frxDBDataset2 . \"filename\" ]", "a002"},
        {"[frxDBDataset2.\"email\"]", ""},
        {"[frxDBDataset2.\"nosuch\"]", "[frxDBDataset2.\"nosuch\"]"},
        {"[other.\"filename\"]", "[other.\"filename\"]"},
        {"[Date] [Time]", "2026-03-04 05:06:07"},
        {"[Page#]/[TotalPages#] [Line#]", "3/7 2"},
        {"[Page] of [TotalPages], line [Line]", "3 of 7, line 2"},
        {"[SUM(x)] [ [Page#]", "[SUM(x)] [ 3"},
        {"no brackets", "no brackets"},
        {"[unclosed", "[unclosed"},
        {"[]", "[]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expandExpressions(QString::fromUtf8(c.text), context), QString::fromUtf8(c.expected))
            << c.text;
    // A total of 0 means the page count is not known yet, so [TotalPages#] must survive untouched
    // for a later pass.
    context.totalPages = 0;
    EXPECT_EQ(expandExpressions(QStringLiteral("[TotalPages#]"), context), QStringLiteral("[TotalPages#]"))
        << "left for the pass that knows the page count";
}

// Rows per page are measured first by laying out 10000 rows without a cap. The row count is then
// set relative to three pages' worth, so the cap is reached only when rows pass what three pages
// hold.
TEST(Layout, APageCapSaysItWasReachedAndHowManyRowsFit) {
    // A cap of 3 pages: rows are counted in pages' worth, across and in columns alike.
    struct Case {
        const char *name;
        int columns;
        // Row count is fullPages × perPage + extra.
        int fullPages; // rows = fullPages pages' worth + extra
        int extra;
        bool reached;
    };
    const Case cases[] = {
        {"fits with a page to spare", 1, 2, 0, false}, {"fills the last page exactly", 1, 3, 0, false},
        {"one row too many", 1, 3, 1, true},           {"far too many", 1, 40, 7, true},
        {"labels: fills exactly", 3, 3, 0, false},     {"labels: one too many", 3, 3, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        const NodePath band =
            style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 20,
                       {{"DataSetName", QStringLiteral("D")}, {"Columns", QString::number(c.columns)}});
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Cell"), {0, 0, 10, 10});
        LayoutOptions options = fixedTime();
        const PreparedReport onePage = prepareReport(style.document(), numberedRows(10000), options);
        ASSERT_GT(onePage.pages.size(), 1u);
        // Only the band's one memo per row is on a page, so the object count of page 0 is the rows
        // per page, across all columns.
        const int perPage = static_cast<int>(onePage.pages[0].objects.size());
        const int rows = c.fullPages * perPage + c.extra;

        options.maxPages = 3;
        const PreparedReport report = prepareReport(style.document(), numberedRows(rows), options);
        EXPECT_EQ(report.pageCapReached, c.reached);
        // When the cap is reached, exactly three full pages of rows are placed; otherwise every
        // row is.
        const int fitting = c.reached ? 3 * perPage : rows;
        EXPECT_EQ(report.dataRowsPlaced, fitting);
        EXPECT_EQ(static_cast<int>(placed(report, QStringLiteral("Cell")).size()), fitting);
    }
}

// Styles written to hold the layout: each is laid out or given up within its work limits,
// and the work counted stays within a small multiple of those limits.
TEST(Layout, HostileStylesAreBoundedByWork) {
    using Limit = WorkLimitExceeded::Limit;
    // Small limits let a test trip each limit with little work. A sheet's limits allow several
    // pages' worth, and each record brings its own extra share.
    WorkLimits small;
    small.objectsPerPage = 40;
    small.charactersPerPage = 1000;
    small.objectsPerSheet = 200;
    small.charactersPerSheet = 3000;
    small.objectsPerRecord = 4;
    small.charactersPerRecord = 100;
    struct Case {
        const char *name;
        // Adds the case's bands and objects to a fresh style.
        std::function<void(StyleBuilder &)> build;
        int records; // 0: a bare style
        // The limit expected to stop the layout; empty means the style must lay out in full.
        std::optional<Limit> limit;
        // Name of the object or band the stop is expected to report.
        const char *object = "";
    };
    // Adds count memos named M0, M1, …, each 10 × 10 at the parent's origin with the same text.
    auto memos = [](StyleBuilder &style, const NodePath &parent, int count, const QString &text) {
        for (int i = 0; i < count; ++i)
            style.object(parent, QStringLiteral("TfrxMemoView"), QStringLiteral("M%1").arg(i), {0, 0, 10, 10},
                         {{"Text", text}});
    };
    // Fifty memos in one band pass 40 per page at M40, the forty-first. A zero-height band puts
    // every row on one page. Rows of 100 spread over pages until the sheet's 200 objects are
    // passed, reported on the band. Ten 900-character rows, one per page, stay under a page's 1000
    // characters but pass the sheet's 3000.
    const Case cases[] = {
        {"more objects in a band than a page holds",
         [&](StyleBuilder &s) {
             memos(s, s.band(QStringLiteral("TfrxReportTitle"), QStringLiteral("B"), 0, 20), 50, "x");
         },
         0, Limit::ObjectsPerPage, "M40"},
        {"a million rows of a band with no height",
         [&](StyleBuilder &s) {
             memos(s,
                   s.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Rows"), 0, 0,
                          {{"RowCount", QStringLiteral("1000000")}}),
                   1, "x");
         },
         0, Limit::ObjectsPerPage, "M0"},
        {"a million rows over many pages",
         [&](StyleBuilder &s) {
             memos(s,
                   s.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Rows"), 0, 100,
                          {{"RowCount", QStringLiteral("1000000")}}),
                   1, "x");
         },
         0, Limit::ObjectsPerSheet, "Rows"},
        {"a text longer than a page holds",
         [&](StyleBuilder &s) { memos(s, {0}, 1, QString(1001, QLatin1Char('a'))); }, 0,
         Limit::CharactersPerPage, "M0"},
        {"texts longer than a sheet holds",
         [&](StyleBuilder &s) {
             memos(s,
                   s.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Rows"), 0, 1000,
                          {{"RowCount", QStringLiteral("10")}}),
                   1, QString(900, QLatin1Char('a')));
         },
         0, Limit::CharactersPerSheet, "M0"},
        {"a million brackets",
         [&](StyleBuilder &s) { memos(s, {0}, 1, QString(500000, u'[') + QString(500000, u']')); }, 0,
         Limit::CharactersPerPage, "M0"},
        {"each record brings its share",
         [&](StyleBuilder &s) {
             // Two memos per record over 300 records stay within limits only because each record's
             // share raises the sheet's allowance.
             memos(s,
                   s.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Rows"), 0, 200,
                          {{"DataSetName", QStringLiteral("D")}}),
                   2, "[D.\"n\"]");
         },
         300, std::nullopt},
    };
    // Unlike the other tables, this loop has no SCOPED_TRACE; each message carries the case name
    // instead.
    for (const Case &c : cases) {
        StyleBuilder style;
        c.build(style);
        LayoutOptions options = fixedTime();
        options.limits = small;
        const PreparedReport report =
            prepareReport(style.document(), c.records > 0 ? numberedRows(c.records) : nullptr, options);
        // The total allowed is the sheet limit plus each record's share. For the last case that is
        // 200 + 4 × 300 = 1400 objects.
        const qint64 objectsAllowed = small.objectsPerSheet + small.objectsPerRecord * c.records;
        const qint64 charactersAllowed = small.charactersPerSheet + small.charactersPerRecord * c.records;
        // The one extra object is the one whose count passes the limit.
        EXPECT_LE(report.work.objects, objectsAllowed + 1) << c.name;
        // A text that passes a limit is counted whole before the layout stops on it.
        EXPECT_LE(report.work.characters, charactersAllowed + 3 * 1000000) << c.name;
        // A style that stays within its limits places every record; M1 appears once per record.
        if (!c.limit) {
            EXPECT_FALSE(report.overLimit) << c.name;
            EXPECT_EQ(placed(report, QStringLiteral("M1")).size(), static_cast<size_t>(c.records)) << c.name;
            continue;
        }
        ASSERT_TRUE(report.overLimit) << c.name;
        EXPECT_EQ(report.overLimit->limit, *c.limit) << c.name;
        EXPECT_EQ(report.overLimit->objectName, QString::fromUtf8(c.object)) << c.name;
        // Once a limit stops the layout, the report holds no pages at all.
        EXPECT_TRUE(report.pages.empty()) << c.name << ": nothing half laid out is shown";
    }
    // The message must quote both the name passed as its first argument and the offending object's
    // name in curly quotes.
    const WorkLimitExceeded over{Limit::ObjectsPerPage, QStringLiteral("Memo7"), 40};
    EXPECT_TRUE(workLimitMessage(QStringLiteral("标签"), over).contains(QStringLiteral("“标签”")));
    EXPECT_TRUE(workLimitMessage(QStringLiteral("标签"), over).contains(QStringLiteral("“Memo7”")));
}

// A 3-pixel-wide memo with 50000 wrapped characters would be enormously tall. Its stretched height
// must come out between half a page and a page plus a little, so measuring stops near a page.
TEST(Layout, AStretchedTextIsMeasuredNoFurtherThanAPage) {
    StyleBuilder style;
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("Narrow"), {0, 0, 3, 10},
                 {{"Text", QString(50000, QLatin1Char('a'))},
                  {"WordWrap", QStringLiteral("True")},
                  {"StretchMode", QStringLiteral("smActualHeight")}});
    const auto narrow =
        placed(prepareReport(style.document(), nullptr, fixedTime()), QStringLiteral("Narrow"));
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_GT(narrow[0].rect.height(), kPrintableHeight / 2);
    EXPECT_LE(narrow[0].rect.height(), kPrintableHeight + 10);
}

// Counts the characters the expander examines, through charactersExamined, and requires at most
// five per input character, including for deep nesting, long runs of spaces and thousands of
// fields.
TEST(Expressions, EachCharacterIsLookedAtAFewTimesWhateverTheBrackets) {
    const TableData data(QStringLiteral("D"), {QStringLiteral("n")}, {{QStringLiteral("7")}});
    struct Case {
        const char *name;
        QString text;
        QString expected;
    };
    const QString spaces(20000, QLatin1Char(' '));
    // In nested brackets only the innermost field expands, so [[[D."n"]]] becomes [[7]]. Spaces
    // around the full stop still make a field, while a bracket with no known form stays as
    // written.
    const Case cases[] = {
        {"nested brackets", QString(20000, u'[') + QString(20000, u']'),
         QString(20000, u'[') + QString(20000, u']')},
        {"nested around a field", QStringLiteral("[[[D.\"n\"]]]"), QStringLiteral("[[7]]")},
        {"spaces inside an unknown expression", QStringLiteral("[a") + spaces + QStringLiteral("b]"),
         QStringLiteral("[a") + spaces + QStringLiteral("b]")},
        {"spaces around a field's full stop",
         QStringLiteral("[D") + spaces + QStringLiteral(".") + spaces + QStringLiteral("\"n\"]"),
         QStringLiteral("7")},
        {"many fields", QStringLiteral("[D.\"n\"]").repeated(5000), QStringLiteral("7").repeated(5000)},
        {"openings only", QString(40000, u'['), QString(40000, u'[')},
    };
    for (const Case &c : cases) {
        qint64 examined = 0;
        ExpressionContext context;
        context.data = &data;
        context.row = 0;
        context.charactersExamined = &examined;
        EXPECT_EQ(expandExpressions(c.text, context), c.expected) << c.name;
        EXPECT_LE(examined, 5 * c.text.size()) << c.name;
    }
}

// Every memo's text on every page, in the order printed.
// A band of height 20 at `top` holding one memo named after it with `text`.
static NodePath bandWithMemo(StyleBuilder &style, const char *cls, const QString &name, double top,
                             const QString &text,
                             std::initializer_list<std::pair<const char *, QString>> attributes = {}) {
    // Every band built this way is 20 high; only its class, Top and attributes differ.
    const NodePath band = style.band(QString::fromLatin1(cls), name, top, 20, attributes);
    style.object(band, QStringLiteral("TfrxMemoView"), name + QStringLiteral("Memo"), {0, 0, 100, 10},
                 {{"Text", text}});
    return band;
}

// Only memos count, so other object kinds never appear in the printed sequence.
static QStringList printedTexts(const PreparedReport &report) {
    QStringList texts;
    for (const PreparedPage &page : report.pages)
        for (const PreparedObject &o : page.objects)
            if (o.setup.kind == NodeKind::Memo)
                texts.append(o.setup.text);
    return texts;
}

// Checks the printed order of header, group header, master, detail header, detail, detail footer,
// group footer and footer texts for three records, two in city A and one in B.
TEST(Layout, GroupsAndDetailBandsRepeatAroundTheRecords) {
    struct Case {
        const char *name;
        // The group changes when this expression's value changes between records.
        QString condition;      // of the group header
        QString detailRowCount; // empty: not set
        QStringList expected;
    };
    const QString byCity = QStringLiteral("D.\"city\"");
    // The group footer prints after a group's last record, so its [D."n"] shows that record's n,
    // as in "GF 2". A condition the data cannot answer gives every record its own group, even for
    // a repeated city. A detail RowCount of 2 prints Det twice per master row.
    const Case cases[] = {
        {"group by a field of the records",
         byCity,
         {},
         {"H", "GH A", "M 1", "DH", "Det 1", "DF", "M 2", "DH", "Det 2", "DF", "GF 2", "GH B", "M 3", "DH",
          "Det 3", "DF", "GF 3", "F"}},
        {"a condition the data cannot answer: each record its own group",
         QStringLiteral("Customers.\"Country\""),
         {},
         {"H",     "GH A", "M 1",  "DH",   "Det 1", "DF", "GF 1",  "GH A", "M 2",  "DH",
          "Det 2", "DF",   "GF 2", "GH B", "M 3",   "DH", "Det 3", "DF",   "GF 3", "F"}},
        {"a detail band with a row count of its own",
         byCity,
         QStringLiteral("2"),
         {"H",  "GH A", "M 1",  "DH",  "Det 1", "Det 1", "DF",    "M 2", "DH",   "Det 2", "Det 2",
          "DF", "GF 2", "GH B", "M 3", "DH",    "Det 3", "Det 3", "DF",  "GF 3", "F"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        // Given out of order: the layout finds each band's place from Top.
        bandWithMemo(style, "TfrxFooter", QStringLiteral("F"), 280, QStringLiteral("F"));
        bandWithMemo(style, "TfrxMasterData", QStringLiteral("M"), 80, QStringLiteral("M [D.\"n\"]"),
                     {{"DataSetName", QStringLiteral("D")}});
        bandWithMemo(style, "TfrxHeader", QStringLiteral("H"), 0, QStringLiteral("H"));
        bandWithMemo(style, "TfrxGroupHeader", QStringLiteral("GH"), 40, QStringLiteral("GH [D.\"city\"]"),
                     {{"Condition", c.condition}});
        bandWithMemo(style, "TfrxHeader", QStringLiteral("DH"), 120, QStringLiteral("DH"));
        // The detail band has no data set, so its field text uses the master's current record.
        const NodePath detail = bandWithMemo(style, "TfrxDetailData", QStringLiteral("Det"), 160,
                                             QStringLiteral("Det [D.\"n\"]"));
        if (!c.detailRowCount.isEmpty())
            style.document().at(detail)->setAttribute(QStringLiteral("RowCount"), c.detailRowCount);
        bandWithMemo(style, "TfrxFooter", QStringLiteral("DF"), 200, QStringLiteral("DF"));
        bandWithMemo(style, "TfrxGroupFooter", QStringLiteral("GF"), 240, QStringLiteral("GF [D.\"n\"]"));
        const auto data = std::make_shared<TableData>(
            QStringLiteral("D"), QStringList{QStringLiteral("city"), QStringLiteral("n")},
            QList<QStringList>{{QStringLiteral("A"), QStringLiteral("1")},
                               {QStringLiteral("A"), QStringLiteral("2")},
                               {QStringLiteral("B"), QStringLiteral("3")}});
        const PreparedReport report = prepareReport(style.document(), data, fixedTime());
        EXPECT_EQ(printedTexts(report), c.expected);
        // Only the master's three records count. Detail copies from RowCount do not add to
        // dataRowsPlaced.
        EXPECT_EQ(report.dataRowsPlaced, 3);
    }
}

// Groups nest in the order of their Top. When the outer value changes, the inner group closes
// first and then reopens, even though the inner value is the same as before.
TEST(Layout, NestedGroupsCloseFromTheInsideOut) {
    StyleBuilder style;
    bandWithMemo(style, "TfrxGroupHeader", QStringLiteral("Outer"), 0, QStringLiteral("<[D.\"a\"]"),
                 {{"Condition", QStringLiteral("D.\"a\"")}});
    bandWithMemo(style, "TfrxGroupHeader", QStringLiteral("Inner"), 30, QStringLiteral("<<[D.\"b\"]"),
                 {{"Condition", QStringLiteral("[D.\"b\"]")}});
    bandWithMemo(style, "TfrxMasterData", QStringLiteral("M"), 60, QStringLiteral("[D.\"a\"][D.\"b\"]"),
                 {{"DataSetName", QStringLiteral("D")}});
    bandWithMemo(style, "TfrxGroupFooter", QStringLiteral("InnerEnd"), 90, QStringLiteral(">>"));
    bandWithMemo(style, "TfrxGroupFooter", QStringLiteral("OuterEnd"), 120, QStringLiteral(">"));
    // The inner value repeats across a change of the outer one: the inner group starts anew too.
    const auto data = std::make_shared<TableData>(
        QStringLiteral("D"), QStringList{QStringLiteral("a"), QStringLiteral("b")},
        QList<QStringList>{{QStringLiteral("1"), QStringLiteral("x")},
                           {QStringLiteral("1"), QStringLiteral("y")},
                           {QStringLiteral("2"), QStringLiteral("y")}});
    const PreparedReport report = prepareReport(style.document(), data, fixedTime());
    // Record 3 keeps b = y but changes a, so ">>" and ">" close both groups before "<2" and "<<y"
    // open them again.
    const QStringList expected = {"<1", "<<x", "1x",  ">>", "<<y", "1y", ">>",
                                  ">",  "<2",  "<<y", "2y", ">>",  ">"};
    EXPECT_EQ(printedTexts(report), expected);
}

// Objects the layout cannot draw are listed by class, each class once, however many objects or
// rows use it. A script is noted only when it is more than the empty block every style carries.
TEST(Layout, WhatCannotBeDrawnIsListedOnceEach) {
    StyleBuilder style;
    const NodePath data = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 100, 60,
                                     {{"DataSetName", QStringLiteral("D")}});
    style.object(data, QStringLiteral("TfrxChartView"), QStringLiteral("Chart1"), {0, 0, 50, 50});
    style.object(data, QStringLiteral("TfrxChartView"), QStringLiteral("Chart2"), {60, 0, 50, 50});
    // A bar code whose BarType is not a known kind counts as undrawn, just like a chart.
    style.object(data, QStringLiteral("TfrxBarCodeView"), QStringLiteral("Code"), {120, 0, 50, 50},
                 {{"BarType", QStringLiteral("bcNoSuchKind")}, {"Text", QStringLiteral("1")}});
    style.object(data, QStringLiteral("TfrxMemoView"), QStringLiteral("Memo"), {180, 0, 50, 20});
    const NodePath title = style.band(QStringLiteral("TfrxReportTitle"), QStringLiteral("Title"), 0, 60);
    // The title band comes first in the output, which is why the rich-text class heads the
    // expected list.
    style.object(title, QStringLiteral("TfrxRichView"), QStringLiteral("Rich"), {0, 0, 50, 50});

    struct Case {
        const char *name;
        QString script;
        bool scriptNoted;
    };
    const Case cases[] = {
        {"the empty script every style carries", QStringLiteral("begin\r\n\r\nend."), false},
        {"a script of the style's own", QStringLiteral("var n: Integer;\r\nbegin\r\n  n := 1;\r\nend."),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same style is reused for both cases; only the script attribute on the root changes.
        style.document().root().setAttribute(QStringLiteral("ScriptText.Text"), c.script);
        const PreparedReport report = prepareReport(style.document(), numberedRows(4), fixedTime());
        const std::vector<QString> expected = {QStringLiteral("TfrxRichView"),
                                               QStringLiteral("TfrxChartView"),
                                               QStringLiteral("TfrxBarCodeView")};
        // The order follows first appearance in the output, and the two charts and four rows add
        // no duplicates.
        EXPECT_EQ(report.undrawn.classes, expected);
        EXPECT_EQ(report.undrawn.script, c.scriptNoted);
        // The note must name each undrawn kind exactly once, and mention the script only when one
        // was noted.
        const QString note = undrawnNote(report.undrawn);
        for (const QString &kind :
             {QStringLiteral("图表"), QStringLiteral("富文本"), QStringLiteral("不支持的条码")})
            EXPECT_EQ(note.count(kind), 1) << note.toStdString();
        EXPECT_EQ(note.contains(QStringLiteral("脚本")), c.scriptNoted) << note.toStdString();
    }

    // A style with nothing undrawable must give an empty record and an empty note.
    StyleBuilder plain;
    const NodePath band = plain.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 20,
                                     {{"DataSetName", QStringLiteral("D")}});
    plain.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Memo"), {0, 0, 50, 20});
    const PreparedReport drawn = prepareReport(plain.document(), numberedRows(2), fixedTime());
    EXPECT_TRUE(drawn.undrawn.empty());
    EXPECT_TRUE(undrawnNote(drawn.undrawn).isEmpty());
}
