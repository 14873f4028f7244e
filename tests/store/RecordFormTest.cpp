// The compact record: every kind of value reads back as it was written, in memory and
// through the table, and values change in place without disturbing their neighbours.
#include "store/RecordSet.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// This relies on the column indices 0 to `kColumnCount` − 1 converting directly to `Column`
// values.
Column columnAt(int c) {
    return static_cast<Column>(c);
}

// One row's values, column by column; a null QString is a null value.
using Values = std::array<QString, kColumnCount>;

// Asks the function for each column index in turn and builds one whole row.
Values valuesOf(const std::function<QString(int column)> &value) {
    Values values;
    for (int c = 0; c < kColumnCount; ++c)
        values[static_cast<size_t>(c)] = value(c);
    return values;
}

Record recordOf(const Values &values) {
    Record record;
    for (int c = 0; c < kColumnCount; ++c)
        record[columnAt(c)] = values[static_cast<size_t>(c)];
    return record;
}

// Each column is checked four ways: through `operator[]`, `text()`, the `texts()` array, and its
// null-ness in both. Any UTF-16 view must also point at memory aligned for `char16_t`.
void expectHolds(const Record &record, const Values &values, const char *where) {
    const std::array<RecordText, kColumnCount> texts = record.texts();
    for (int c = 0; c < kColumnCount; ++c) {
        const QString &expected = values[static_cast<size_t>(c)];
        const QString actual = record[columnAt(c)];
        EXPECT_EQ(actual, expected) << where << ", column " << columnInfo(columnAt(c)).name;
        EXPECT_EQ(actual.isNull(), expected.isNull())
            << where << ", null-ness of " << columnInfo(columnAt(c)).name;
        EXPECT_TRUE(record.text(columnAt(c)) == QStringView(expected)) << where;
        const RecordText &fromAll = texts[static_cast<size_t>(c)];
        EXPECT_TRUE(fromAll == QStringView(expected))
            << where << ", texts() of " << columnInfo(columnAt(c)).name;
        EXPECT_EQ(fromAll.isNull(), expected.isNull()) << where << ", null-ness in texts()";
        // The visitor receives the value in its stored form, and only a `QStringView` has its data
        // pointer checked for alignment.
        record.text(columnAt(c)).visit([&](auto view) {
            if constexpr (std::is_same_v<decltype(view), QStringView>) {
                EXPECT_EQ(reinterpret_cast<quintptr>(view.data()) % alignof(char16_t), 0u)
                    << where << ": unaligned";
            }
        });
    }
}

// Two one-byte values whose lengths add up to `total`, the rest null.
Values splitInTwo(int total) {
    // Column 0 gets `total` − 55 `a`s and column 1 gets 55 `b`s. For 256, that is 201 + 55. The
    // cases use totals on either side of 256 and 65,536.
    return valuesOf([total](int c) {
        return c == 0 ? QString(total - 55, u'a') : c == 1 ? QString(55, u'b') : QString();
    });
}

struct FormCase {
    const char *name;
    Values values;
};

std::vector<FormCase> formCases() {
    // The é keeps this value one-byte while making it longer than 64 KB. The 40,000 CJK characters
    // take 80,000 bytes in UTF-16.
    const QString longLatin1 = QString(70000, u'x') + QStringLiteral("é");
    const QString longWide = QString(40000, u'码');
    return {
        {"every column null", valuesOf([](int) { return QString(); })},
        {"every column empty but not null", valuesOf([](int) { return QStringLiteral(""); })},
        {"every column filled, Latin-1 and UTF-16 alternating", valuesOf([](int c) {
             // Odd columns hold a CJK value and even ones end in ÿ, the highest one-byte
             // character, so the two forms alternate.
             return c % 2 ? QStringLiteral("值%1").arg(c) : QStringLiteral("value-%1-ÿ").arg(c);
         })},
        {"one value past 64 KB among short ones", valuesOf([&](int c) {
             return c == static_cast<int>(Column::wenben) ? longLatin1 : QStringLiteral("v%1").arg(c);
         })},
        {"long UTF-16 values in several columns",
         valuesOf([&](int c) { return c % 5 == 0 ? longWide + QString::number(c) : QString(); })},
        {"values of 255 bytes in all", splitInTwo(255)},
        {"values of 256 bytes in all", splitInTwo(256)},
        {"values of 65,535 bytes in all", splitInTwo(65535)},
        {"values of 65,536 bytes in all", splitInTwo(65536)},
        {"characters outside the BMP",
         valuesOf([](int c) { return c % 3 ? QStringLiteral("😀𠀀%1𝄞").arg(c) : QString(); })},
        {"control characters without NUL", valuesOf([](int c) {
             // Odd columns hold low control characters. Even ones hold characters from 0x80 to
             // 0x9F, which are still one-byte.
             return c % 2 ? QStringLiteral("\t\x01\x1f\x7f\r\n%1").arg(c) : QStringLiteral("\x80\x9f\u0085");
         })},
        {"one value only, in the last column",
         valuesOf([](int c) { return c == kColumnCount - 1 ? QStringLiteral("末") : QString(); })},
    };
}

} // namespace

// Every case goes into the table in one batch and is read back by a second set. Values are checked
// in the record, in a copy, in the writing set, in the reading set and in copies taken from it.
TEST(RecordForm, ValuesReadBackInMemoryAndThroughTheTable) {
    StoreFixture store;
    RecordSet written(store.db());
    ASSERT_TRUE(written.requery().ok());
    const std::vector<FormCase> cases = formCases();
    for (const FormCase &c : cases) {
        const Record record = recordOf(c.values);
        expectHolds(record, c.values, c.name);
        const Record copy = record;
        // A copy must compare equal and hold the same values, nulls included.
        EXPECT_EQ(copy, record) << c.name;
        expectHolds(copy, c.values, c.name);
        written.insert(record);
    }
    ASSERT_TRUE(written.batchUpdate().ok());

    std::vector<Record> copies;
    {
        // The reading set is scoped so that it, and the storage its rows use, is gone before the
        // copies below are checked.
        RecordSet read(store.db());
        ASSERT_TRUE(read.requery().ok());
        // Rows are matched to cases by index, so they must come back in the order they were
        // inserted.
        ASSERT_EQ(read.size(), static_cast<int>(cases.size()));
        for (size_t i = 0; i < cases.size(); ++i) {
            expectHolds(written.at(static_cast<int>(i)), cases[i].values, cases[i].name);
            expectHolds(read.at(static_cast<int>(i)), cases[i].values, cases[i].name);
            copies.push_back(read.at(static_cast<int>(i)));
        }
    }
    // Rows read from the table keep their values in the set's storage; copies own theirs.
    for (size_t i = 0; i < cases.size(); ++i)
        expectHolds(copies[i], cases[i].values, cases[i].name);
}

TEST(RecordForm, AValueChangedInPlaceLeavesTheOthersAlone) {
    // Every fourth column, index 3, 7 and so on, starts null, and the rest mix CJK with é.
    Values values =
        valuesOf([](int c) { return c % 4 == 3 ? QString() : QStringLiteral("原值%1 é").arg(c); });
    Record record = recordOf(values);
    const struct {
        Column column;
        QString value;
    } changes[] = {
        {Column::xingming, QString(300, u'长')},     // longer, and the offsets widen
        {Column::xingming, QStringLiteral("短")},    // shorter again
        {Column::id, QStringLiteral("latin-1 now")}, // UTF-16 to Latin-1
        {Column::gongsi, QStringLiteral("")},        // filled to empty
        {Column::zhiwei, QString()},                 // filled to null
        {Column::cell, QStringLiteral("😀")},         // null to a value outside the BMP
        {Column::filename, QString(70000, u'f')},    // past 64 KB
    };
    for (const auto &change : changes) {
        // Each change goes to the record and to the expected values alike. The whole record is
        // then checked, so any change to a neighbouring column fails.
        record[change.column] = change.value;
        values[static_cast<size_t>(change.column)] = change.value;
        expectHolds(record, values,
                    qPrintable(QStringLiteral("after setting %1").arg(columnName(change.column))));
    }
}

TEST(RecordForm, TextsCompareAsQStringDoesWhateverTheirForm) {
    // Pairs that mix the one-byte and the UTF-16 form, and order by UTF-16 code units.
    const QString samples[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("a"),
        QStringLiteral("ab"),
        QStringLiteral("ÿ"),
        QStringLiteral("Ā"),
        QStringLiteral("\uFFFF"),
        QStringLiteral("𠀀"),
        QStringLiteral("aĀ"),
        // Differing only in case, also across the two forms.
        QStringLiteral("A"),
        QStringLiteral("aB"),
        QStringLiteral("ā"),
        QStringLiteral("Ÿ"),
        QStringLiteral("µ"),
        QStringLiteral("Μ"),
        QStringLiteral("中"),
    };
    // Every sample is paired with every other and with itself. The record text must agree with
    // `QString` on `compare`, `startsWith` and `contains` in both case modes.
    for (const QString &left : samples) {
        for (const QString &right : samples) {
            Record a;
            a[Column::wenben] = left;
            Record b;
            b[Column::wenben] = right;
            const RecordText l = a.text(Column::wenben);
            const RecordText r = b.text(Column::wenben);
            // Only the sign of a comparison is compared. For example, 5 and 1 both map to 1, since
            // only the order matters.
            const auto sign = [](int n) { return (n > 0) - (n < 0); };
            EXPECT_EQ(sign(l.compare(r)), sign(left.compare(right))) << qPrintable(left + u'|' + right);
            EXPECT_EQ(l.startsWith(right), left.startsWith(right)) << qPrintable(left + u'|' + right);
            EXPECT_EQ(l.contains(right), left.contains(right)) << qPrintable(left + u'|' + right);
            EXPECT_EQ(l.contains(right, Qt::CaseInsensitive), left.contains(right, Qt::CaseInsensitive))
                << qPrintable(left + u'|' + right);
        }
    }
}
