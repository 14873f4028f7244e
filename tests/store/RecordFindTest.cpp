// The grid's find: the next row holding a text in the given columns, round the end of the list.
#include "store/RecordFind.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kodrix;
using namespace kodrix::test;

TEST(RecordFind, FindsTheNextRowRoundTheEndInTheGivenColumns) {
    StoreFixture store;
    RecordSet set{store.db()};
    // The set is loaded from the empty table before the four rows are added and saved in one
    // batch.
    ASSERT_TRUE(set.requery().ok());
    for (const char *text : {"apple pie", "Banana", "cherry apple", "只有中文"}) {
        Record record;
        record[Column::wenben] = QString::fromUtf8(text);
        // The size is read before each insert, so each row's file name is its own index: `f0` to
        // `f3`.
        record[Column::filename] = QStringLiteral("f%1").arg(set.size());
        set.insert(record);
    }
    ASSERT_TRUE(set.batchUpdate().ok());

    const std::vector<Column> textAndFile = {Column::wenben, Column::filename};
    const std::vector<Column> fileOnly = {Column::filename};
    struct Case {
        const char *what;
        const char *text;
        int from;
        const std::vector<Column> *columns;
        Qt::CaseSensitivity sensitivity;
        std::optional<int> expected;
    };
    // The rows are 0 "apple pie", 1 "Banana", 2 "cherry apple" and 3 "只有中文". The search starts at
    // the row after `from`. So "apple" from 0 finds row 2, and from 2 it wraps to 0. From 4, past
    // the end, it begins at row 0.
    const Case cases[] = {
        {"the next row, not the current one", "apple", 0, &textAndFile, Qt::CaseSensitive, 2},
        {"round the end to the start", "apple", 2, &textAndFile, Qt::CaseSensitive, 0},
        {"the current row is tried last", "Banana", 1, &textAndFile, Qt::CaseSensitive, 1},
        {"ignoring case", "BANANA", 0, &textAndFile, Qt::CaseInsensitive, 1},
        {"minding case", "BANANA", 0, &textAndFile, Qt::CaseSensitive, std::nullopt},
        {"Chinese text", "中文", 0, &textAndFile, Qt::CaseSensitive, 3},
        {"only the given columns", "apple", 0, &fileOnly, Qt::CaseSensitive, std::nullopt},
        {"another column", "f3", 0, &fileOnly, Qt::CaseSensitive, 3},
        {"the empty text finds nothing", "", 0, &textAndFile, Qt::CaseSensitive, std::nullopt},
        {"past the end starts at the first row", "apple", 4, &textAndFile, Qt::CaseSensitive, 0},
    };
    // The result is the matching row's index, or no value when no row in the given columns holds
    // the text.
    for (const Case &c : cases)
        EXPECT_EQ(findNextRow(set, *c.columns, QString::fromUtf8(c.text), c.from, c.sensitivity), c.expected)
            << c.what;
}
