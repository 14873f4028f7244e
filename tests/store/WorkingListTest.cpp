// The working list's announcements and its one level of undo for delete and clear.
#include "store/WorkingList.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Every row shares one id; the text repeats the filename, so rows differ in both.
Record record(const QString &file) {
    Record r;
    r[Column::id] = QStringLiteral("20250101120000001");
    r[Column::mainid] = QStringLiteral("0");
    r[Column::wenben] = QStringLiteral("内容 ") + file;
    r[Column::filename] = file;
    return r;
}

QStringList fileNames(const RecordSet &set) {
    QStringList names;
    for (int row = 0; row < set.size(); ++row)
        names << set.at(row)[Column::filename];
    return names;
}

class WorkingListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set.requery().ok());
        for (const char *file : {"1", "2", "3", "4"})
            set.insert(record(QString::fromLatin1(file)));
        ASSERT_TRUE(set.batchUpdate().ok());
        // setRecords is called only after the four rows are stored, so the list starts from 1 to 4
        // with nothing to undo.
        list.setRecords(&set);
    }
    StoreFixture store;
    RecordSet set{store.db()};
    WorkingList list;
};

} // namespace

TEST_F(WorkingListTest, UndoPutsBackWhatDeleteOrClearTookAwayInItsPlace) {
    struct Case {
        const char *name;
        std::function<Status(WorkingList &)> command;
        QStringList after;
    };
    // The cases run in turn on one fixture, which works only because every round ends with all
    // four rows restored in their places.
    const Case cases[] = {
        {"delete a middle record",
         [](WorkingList &l) {
             l.setCurrentRow(1);
             return l.deleteCurrent();
         },
         {"1", "3", "4"}},
        {"delete the last record",
         [](WorkingList &l) {
             l.setCurrentRow(3);
             return l.deleteCurrent();
         },
         {"1", "2", "3"}},
        {"clear", [](WorkingList &l) { return l.clear(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.command(list).ok());
        EXPECT_EQ(fileNames(set), c.after);
        ASSERT_TRUE(list.canUndo());
        ASSERT_TRUE(list.undo().ok());
        EXPECT_EQ(fileNames(set), (QStringList{"1", "2", "3", "4"}));
        EXPECT_FALSE(list.canUndo()) << "one level only";

        // A fresh set on the database shows that undo wrote the rows back to the table, not just
        // into the set.
        RecordSet stored(store.db());
        ASSERT_TRUE(stored.requery().ok());
        EXPECT_EQ(fileNames(stored), (QStringList{"1", "2", "3", "4"})) << "the table has them back";
    }
}

TEST_F(WorkingListTest, AnyOtherChangeOfTheRowsForgetsTheUndo) {
    // With no row chosen, deleteCurrent removes filename 1, the first row, as the final list 2, 3,
    // 4, 新 shows.
    ASSERT_TRUE(list.deleteCurrent().ok());
    ASSERT_TRUE(list.canUndo());
    // An import writes the table and reads the list anew.
    set.insert(record(QStringLiteral("新")));
    ASSERT_TRUE(set.batchUpdate().ok());
    // replaceRows takes a callback that returns the new set; changing the rows this way must drop
    // the pending undo.
    list.replaceRows([this] { return &set; });
    EXPECT_FALSE(list.canUndo());
    EXPECT_TRUE(list.undo().ok()) << "nothing to undo is no failure";
    EXPECT_EQ(fileNames(set), (QStringList{"2", "3", "4", "新"}));
}

TEST_F(WorkingListTest, EveryChangeIsAnnounced) {
    QList<ListChange> heard;
    QObject::connect(&list, &WorkingList::changed, [&heard](ListChange change) { heard << change; });
    // std::exchange hands back what was heard and leaves the list empty, so each check sees only
    // the signals of the step just before it.
    auto announced = [&heard] { return std::exchange(heard, {}); };
    list.setCurrentRow(2);
    EXPECT_EQ(announced(), QList<ListChange>{ListChange::CurrentRow});
    ASSERT_TRUE(list.deleteCurrent().ok());
    EXPECT_EQ(announced(), QList<ListChange>{ListChange::RowsRemoved});
    ASSERT_TRUE(list.clear().ok());
    EXPECT_EQ(announced(), (QList<ListChange>{ListChange::Replacing, ListChange::Replaced}));
    ASSERT_TRUE(list.undo().ok());
    EXPECT_EQ(announced(), (QList<ListChange>{ListChange::Replacing, ListChange::Replaced}));
    // Undoing the clear brings back the three rows that were there before it, not the one
    // deleteCurrent removed earlier.
    EXPECT_EQ(set.size(), 3);
}
