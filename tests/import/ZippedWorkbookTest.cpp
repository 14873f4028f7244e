// The .xlsx and .ods readers: what their formats hold beyond the cells every format shares.
#include "ImportFixture.h"

#include "import/Workbook.h"

#include <gtest/gtest.h>

namespace kodrix::test {

namespace {

std::unique_ptr<Workbook> openFixture(const char *name) {
    auto workbook = openWorkbook(fixture(QString::fromUtf8(name)));
    EXPECT_TRUE(workbook.ok()) << workbook.error().toStdString();
    return workbook.ok() ? std::move(workbook).value() : nullptr;
}

// Cells without references follow one another; dates count from 1904 when the workbook
// says so; characters XML cannot hold come escaped.
TEST(XlsxWorkbook, ReadsDatesOf1904CellsWithoutReferencesAndEscapedCharacters) {
    auto book = openFixture("dates-1904.xlsx");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->cell(1, 1), QStringLiteral("单项文本"));
    EXPECT_EQ(book->cell(3, 1), QStringLiteral("2024-03-05"));
    EXPECT_EQ(book->cell(3, 2), QStringLiteral("a\rb_x0041_"));
    EXPECT_EQ(book->cell(3, 3), QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_EQ(book->rowCount(), 3);
    EXPECT_EQ(book->columnCount(), 3);
}

TEST(XlsxWorkbook, PutsCellsInPlaceWhateverTheirOrderInTheFile) {
    auto book = openFixture("unordered.xlsx");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->cell(1, 1), QStringLiteral("单项文本"));
    EXPECT_EQ(book->cell(3, 1), QStringLiteral("a3"));
    EXPECT_EQ(book->cell(3, 2), QStringLiteral("b3"));
    EXPECT_EQ(book->rowCount(), 3);
    EXPECT_EQ(book->columnCount(), 2);
}

// Paragraphs, spaces, tabs and line breaks make one text; a notice on the cell is no part of
// it; covered and repeated cells keep the columns in place; only the first table is read.
TEST(OdsWorkbook, ReadsTextStructureRepeatsAndOnlyTheFirstTable) {
    auto book = openFixture("cells.ods");
    ASSERT_TRUE(book);
    const int row = 17;
    EXPECT_EQ(book->cell(row, 1), QStringLiteral("lines"));
    EXPECT_EQ(book->cell(row, 2), QStringLiteral("a   b\tc\nd\nsecond"));
    EXPECT_EQ(book->cell(row, 3), QString());
    EXPECT_EQ(book->cell(row, 4), QStringLiteral("TRUE"));
    EXPECT_EQ(book->cell(row, 5), QStringLiteral("TRUE"));
    EXPECT_EQ(book->rowCount(), row);
    EXPECT_EQ(book->columnCount(), 5);
    for (int r = 1; r <= row; ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_NE(book->cell(r, c), QStringLiteral("never"));
}

} // namespace

} // namespace kodrix::test
