/*
 * Tests rebuildStyleTable and readStyles on .fr3 files written into the fixture's 样式文件 folder.
 * writeStyle creates each file and then stamps its modification time, which the table stores as
 * text. The rebuild runs twice to show that stale rows are dropped and changed times are picked
 * up. A missing folder must give an empty table, not an error.
 */
#include "store/StyleTable.h"
#include "store/StoreFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The file is opened read-write only so setFileTime can change its modification time; its content
// is a bare TfrxReport element.
void writeStyle(TempFolder &folder, const QString &fileName, const QDateTime &modified) {
    const QString relative = QStringLiteral("样式文件/") + fileName;
    folder.write(relative, QByteArray("<TfrxReport/>"));
    QFile file(folder.file(relative));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

TEST(StyleTable, RebuildListsEveryStyleFileNewestFirst) {
    StoreFixture store;
    const QString styles = store.folder().file(QStringLiteral("样式文件/"));
    const QDateTime older(QDate(2024, 1, 2), QTime(3, 4, 5));
    const QDateTime newer(QDate(2025, 12, 31), QTime(23, 59, 58));
    writeStyle(store.folder(), QStringLiteral("名片 样式.fr3"), older);
    writeStyle(store.folder(), QStringLiteral("O'Brien.fr3"), newer);
    // .fr3 with nothing before the extension gives a style with an empty name, one second newer
    // than older. note.txt has another extension and must not be listed.
    writeStyle(store.folder(), QStringLiteral(".fr3"), older.addSecs(1));
    writeStyle(store.folder(), QStringLiteral("note.txt"), newer);
    // A stale row from the last start disappears.
    ASSERT_TRUE(
        store.db().ExecSql(QStringLiteral("insert into style values('gone', '2000-01-01 00:00:00')")));

    ASSERT_TRUE(rebuildStyleTable(store.db(), styles).ok());
    auto rows = readStyles(store.db());
    ASSERT_TRUE(rows.ok());
    // Rows come newest first: O'Brien in 2025, then the nameless file at 03:04:06, then 名片 样式 at
    // 03:04:05. Each name has .fr3 cut off, each time is text of the form yyyy-MM-dd HH:mm:ss, and
    // the stale 'gone' row is gone.
    const QList<StyleRow> expected = {
        {QStringLiteral("O'Brien"), QStringLiteral("2025-12-31 23:59:58")},
        {QString(), QStringLiteral("2024-01-02 03:04:06")},
        {QStringLiteral("名片 样式"), QStringLiteral("2024-01-02 03:04:05")},
    };
    EXPECT_EQ(*rows, expected);

    // A file removed and another changed by hand while the program was closed.
    ASSERT_TRUE(QFile::remove(styles + QStringLiteral("O'Brien.fr3")));
    writeStyle(store.folder(), QStringLiteral("名片 样式.fr3"), newer);
    ASSERT_TRUE(rebuildStyleTable(store.db(), styles).ok());
    rows = readStyles(store.db());
    // With O'Brien.fr3 removed two rows are left, and 名片 样式 now carries the newer time, so it
    // sorts first.
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0), (StyleRow{QStringLiteral("名片 样式"), QStringLiteral("2025-12-31 23:59:58")}));
}

TEST(StyleTable, MissingFolderGivesAnEmptyList) {
    StoreFixture store;
    ASSERT_TRUE(rebuildStyleTable(store.db(), store.folder().file(QStringLiteral("nowhere/"))).ok());
    EXPECT_TRUE(readStyles(store.db())->isEmpty());
}
