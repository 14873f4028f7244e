/*
 * Runs RecordSet against a real database from StoreFixture. Inserts and deletions queue in the set
 * until batchUpdate writes them. dropPendingInserts and a failed batch leave the table alone.
 * replaceTable swaps the whole table for the set's pending rows plus rows a producer writes one by
 * one. A second RecordSet on the same database, requeried, shows what the table really holds. The
 * fixture stores three rows with filenames 3, 1, 2, the first two sharing an id, and the locate
 * tests rely on that order.
 */
#include "store/RecordSet.h"
#include "store/RecordCommands.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Builds a minimal Record with id, wenben and filename set and mainid fixed to "0"; the tests tell
// rows apart by filename, so ids may repeat.
Record record(const QString &id, const QString &text, const QString &file) {
    Record r;
    r[Column::id] = id;
    r[Column::mainid] = QStringLiteral("0");
    r[Column::wenben] = text;
    r[Column::filename] = file;
    return r;
}

// Collects the filename of every row in set order; each test compares a set or the stored table
// against such a list.
QStringList fileNames(const RecordSet &set) {
    QStringList names;
    for (int row = 0; row < set.size(); ++row)
        names << set.at(row)[Column::filename];
    return names;
}

class RecordSetTest : public ::testing::Test {
  protected:
    // requery binds the set to the empty table before anything is inserted, and the three rows go
    // in one batch, so every test starts from filenames 3, 1, 2 with nothing pending.
    void SetUp() override {
        ASSERT_TRUE(set.requery().ok());
        // Two rows share one id, as rows inserted in one millisecond do.
        set.insert(record("20250101120000001", "苹果 apple", "3"));
        set.insert(record("20250101120000001", "banana", "1"));
        set.insert(record("20250101120000002", "cherry 樱桃", "2"));
        ASSERT_TRUE(set.batchUpdate().ok());
    }
    StoreFixture store;
    // Declared after store, so it is built with the fixture's open database; members are
    // constructed in declaration order.
    RecordSet set{store.db()};
};

} // namespace

TEST_F(RecordSetTest, InsertsAndDeletesStayPendingUntilTheBatchUpdate) {
    EXPECT_EQ(fileNames(set), (QStringList{"3", "1", "2"}));
    // Row 1 holds filename 1, so deleting it and inserting 4 must give 3, 2, 4 once the batch
    // runs.
    set.setCurrentRow(1);
    set.deleteCurrent();
    set.insert(record("x", "new", "4"));
    EXPECT_TRUE(set.hasPendingChanges());

    RecordSet other(store.db());
    ASSERT_TRUE(other.requery().ok());
    EXPECT_EQ(fileNames(other), (QStringList{"3", "1", "2"})) << "nothing is written before the batch update";

    ASSERT_TRUE(set.batchUpdate().ok());
    EXPECT_EQ(fileNames(set), (QStringList{"3", "2", "4"}));
    ASSERT_TRUE(other.requery().ok());
    EXPECT_EQ(fileNames(other), (QStringList{"3", "2", "4"}));
    EXPECT_EQ(set.currentRow(), 0);
}

TEST_F(RecordSetTest, DroppedInsertsLeaveTheReadRowsAndThePendingDeletions) {
    set.setCurrentRow(0);
    set.deleteCurrent();
    set.insert(record("x", "new", "4"));
    set.insert(record("y", "newer", "5"));
    // Row 0 (filename 3) was deleted and 4 and 5 were queued; dropping the inserts takes 4 and 5
    // out of the set but keeps the deletion, so 1, 2 remain and the current row, which was on the
    // dropped 5, moves to index 1.
    set.dropPendingInserts();
    EXPECT_EQ(fileNames(set), (QStringList{"1", "2"}));
    EXPECT_EQ(set.currentRow(), 1) << "the current row was a dropped one: the last row left";
    EXPECT_TRUE(set.hasPendingChanges()) << "the deletion still waits";

    ASSERT_TRUE(set.batchUpdate().ok());
    RecordSet other(store.db());
    ASSERT_TRUE(other.requery().ok());
    EXPECT_EQ(fileNames(other), (QStringList{"1", "2"}));
}

TEST_F(RecordSetTest, ReplaceTableEmptiesAndStoresInOneStep) {
    set.insert(record("y", "only", "9"));
    // ReplaceTable discards the three stored rows and writes only the pending insert, so filename
    // 9 is all the set shows afterwards.
    ASSERT_TRUE(set.batchUpdate(RecordSet::BatchMode::ReplaceTable).ok());
    EXPECT_EQ(fileNames(set), (QStringList{"9"}));
}

TEST_F(RecordSetTest, FailedBatchUpdateWritesNothingAndKeepsThePendingRows) {
    set.insert(record("z", "pending", "5"));
    // The trigger aborts every insert into list. The table must still read 3, 1, 2 after the
    // ReplaceTable batch fails, so the emptying has to be undone together with the refused insert.
    ASSERT_TRUE(store.db().ExecSql(QStringLiteral("create trigger refuse before insert on list "
                                                  "begin select raise(abort, 'refused'); end")));
    EXPECT_FALSE(set.batchUpdate(RecordSet::BatchMode::ReplaceTable).ok());
    EXPECT_TRUE(set.hasPendingChanges());
    RecordSet other(store.db());
    ASSERT_TRUE(other.requery().ok());
    EXPECT_EQ(fileNames(other), (QStringList{"3", "1", "2"}));
}

// Rows handed over one by one follow the set's own pending inserts; when the producer or the
// engine refuses a row, neither the table nor the set changes.
TEST(RecordSetReplaceTable, TakesRowsWrittenOneByOne) {
    // The set holds 3, 1, 2 in the table and 5 waiting; the producer writes 6 and 7.
    const QStringList old{"3", "1", "2"};
    // Each case sets how the producer lambda behaves and which filenames the second connection
    // must read afterwards; old means nothing may have changed.
    struct Case {
        const char *what;
        const char *refused;  // the file name the engine refuses, if any
        bool producerFails;   // after its first row
        bool ignoresRefusals; // goes on past a refused row and reports success
        bool noRows;
        bool alsoWriteFails;
        QStringList table;
    };
    const Case cases[] = {
        {"all rows written", nullptr, false, false, false, false, {"5", "6", "7"}},
        {"no rows", nullptr, false, false, true, false, {"5"}},
        {"the producer fails after a row", nullptr, true, false, false, false, old},
        {"the engine refuses the waiting row", "5", false, false, false, false, old},
        {"the engine refuses a row after others went in", "7", false, false, false, false, old},
        {"a producer that goes on past a refused row", "6", false, true, false, false, old},
        {"the write after the rows fails", nullptr, false, false, false, true, old},
    };
    // Every case gets its own database, so a trigger created for an earlier case never carries
    // over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture own;
        RecordSet rows(own.db());
        ASSERT_TRUE(rows.requery().ok());
        // The three old rows are stored and then filename 5 is left pending, so a successful
        // replacement holds 5 ahead of the producer's 6 and 7.
        for (const QString &name : old)
            rows.insert(record("a", "old", name));
        ASSERT_TRUE(rows.batchUpdate().ok());
        rows.insert(record("p", "pending", "5"));
        // The trigger refuses only the row whose filename equals the case's refused name: 5 is the
        // set's own pending row, while 7 comes after 5 and 6 were already written.
        if (c.refused) {
            ASSERT_TRUE(own.db().ExecSql(
                QStringLiteral("create trigger refuse before insert on list when new.filename = '%1' "
                               "begin select raise(abort, 'refused'); end")
                    .arg(QLatin1String(c.refused))));
        }
        // The first callback gets write, which inserts one row and returns its Status. The second
        // callback runs after the rows, and its failure must also leave the table and the set
        // untouched, as the settings case checks.
        const Status replaced = rows.replaceTable(
            [&](const RecordSet::RowWriter &write) -> Status {
                if (c.noRows)
                    return {};
                // A normal producer returns the failed Status at once. The ignoring one carries on
                // and reports success in the end, so replaceTable must notice the refused row
                // itself rather than trust what the producer returns.
                if (Status written = write(record("b", "new", "6")); !written && !c.ignoresRefusals)
                    return written;
                if (c.producerFails)
                    return Status::failure(QStringLiteral("unreadable"));
                const Status last = write(record("c", "new", "7"));
                return c.ignoresRefusals ? Status() : last;
            },
            [&]() { return c.alsoWriteFails ? Status::failure(QStringLiteral("settings")) : Status(); });
        // Success is expected exactly when the case's table differs from old.
        EXPECT_EQ(replaced.ok(), c.table != old);
        RecordSet other(own.db());
        ASSERT_TRUE(other.requery().ok());
        EXPECT_EQ(fileNames(other), c.table);
        if (replaced.ok()) {
            EXPECT_EQ(fileNames(rows), c.table);
            EXPECT_FALSE(rows.hasPendingChanges());
        } else {
            // On failure the set must still hold the old rows plus the pending 5 and still count
            // that insert as pending.
            EXPECT_EQ(fileNames(rows), old + QStringList{"5"}) << "the set stays as it was";
            EXPECT_TRUE(rows.hasPendingChanges());
        }
    }
}

TEST_F(RecordSetTest, ClearingAListThatCannotBeWrittenFailsWithTheEngineTextAndKeepsTheRows) {
    // A second, read-only connection to the same file: it reads the rows, but any write through it
    // fails in the engine.
    auto readOnly = Database::openReadOnly(store.dbFile());
    ASSERT_TRUE(readOnly.ok());
    RecordSet shown(**readOnly);
    ASSERT_TRUE(shown.requery().ok());

    // clearRecordList has to pass on the engine's error text rather than an empty failure, and it
    // must leave both the shown set and the table as they were.
    const Status cleared = clearRecordList(&shown);
    EXPECT_FALSE(cleared.ok());
    EXPECT_FALSE(cleared.error().isEmpty());
    EXPECT_EQ(fileNames(shown), (QStringList{"3", "1", "2"}));
    RecordSet other(store.db());
    ASSERT_TRUE(other.requery().ok());
    EXPECT_EQ(fileNames(other), (QStringList{"3", "1", "2"}));
}

TEST_F(RecordSetTest, LocateContainingIsCaseSensitiveAndReturnsWhenNothingMatches) {
    struct Case {
        int startRow;
        const char *text;
        int expectedRow;
        bool found;
    };
    // The row texts are 苹果 apple, banana and cherry 樱桃, so "an" first occurs in banana at row 1,
    // and "Apple" with a capital matches nothing. Each case sets its own start row, so no case
    // depends on where the one before it left off.
    const Case cases[] = {
        {0, "an", 1, true},                               // first row in list order that contains it
        {0, "樱桃", 2, true},     {2, "Apple", 2, false}, // case matters: no match, back to the current row
        {2, "", 2, false},                                // the empty text matches nothing
        {1, "nothing", 0, false}, // row 1 shares its id with row 0: back to the first row with that id
    };
    for (const Case &c : cases) {
        set.setCurrentRow(c.startRow);
        EXPECT_EQ(set.LocateContaining(Column::wenben, QString::fromUtf8(c.text)), c.found) << c.text;
        EXPECT_EQ(set.currentRow(), c.expectedRow) << c.text;
    }
}

TEST_F(RecordSetTest, LocatePrefixTakesTheSmallestMatchingValue) {
    set.insert(record("a", "b2", "10"));
    set.insert(record("b", "c", "11"));
    ASSERT_TRUE(set.batchUpdate().ok());
    // After the batch the filenames are 3, 1, 2, 10, 11, and row 4 is 11. The prefix "1" matches
    // 1, 10 and 11, and the smallest of these, "1", is chosen even though the search starts past
    // it.
    set.setCurrentRow(4);
    EXPECT_TRUE(set.locatePrefix(Column::filename, QStringLiteral("1")));
    EXPECT_EQ(set.current()[Column::filename], QStringLiteral("1"));
    EXPECT_FALSE(set.locatePrefix(Column::filename, QStringLiteral("7")));
    EXPECT_EQ(set.current()[Column::filename], QStringLiteral("1"));
    // Both banana and b2 start with "b"; b2 wins because '2' (0x32) sorts below 'a' (0x61).
    EXPECT_TRUE(set.locatePrefix(Column::wenben, QStringLiteral("b")));
    EXPECT_EQ(set.current()[Column::wenben], QStringLiteral("b2")) << "b2 sorts before banana";
}

TEST_F(RecordSetTest, EveryColumnRoundTripsAsText) {
    Record full;
    for (const ColumnInfo &info : allColumns())
        full[info.column] = QStringLiteral("%1：值'\"\r\n😀").arg(QString::fromLatin1(info.name));
    set.insert(full);
    ASSERT_TRUE(set.batchUpdate().ok());
    RecordSet other(store.db());
    ASSERT_TRUE(other.requery().ok());
    // The new row must come back as the last row of the requeried set and equal the written one
    // column for column.
    EXPECT_EQ(other.at(other.size() - 1), full);
}
