/*
 * Builds test setup: a record from column/value pairs, and a temporary program folder whose fresh
 * database file is filled with the given records in one batch update.
 */
#include "DesktopFixture.h"

#include "store/RecordSet.h"

#include <gtest/gtest.h>

namespace kodrix::test {

Record recordWith(std::initializer_list<std::pair<Column, QString>> values) {
    Record record;
    for (const auto &[column, value] : values)
        record[column] = value;
    return record;
}

// workspace is built from folder.path(), so folder must stay declared before workspace in the
// class, since members initialise in declaration order.
DesktopFixture::DesktopFixture(const QList<Record> &records) : workspace(ProgramFolder(folder.path())) {
    settings = Settings::defaults(workspace.folder());
    const QString file = folder.file(QStringLiteral("data.mdb"));
    EXPECT_TRUE(writeFreshDatabase(file));
    if (records.isEmpty())
        return;
    auto database = Database::open(file);
    EXPECT_TRUE(database.ok());
    RecordSet set(**database);
    EXPECT_TRUE(set.requery().ok());
    for (const Record &record : records)
        set.insert(record);
    EXPECT_TRUE(set.batchUpdate().ok());
}

} // namespace kodrix::test
