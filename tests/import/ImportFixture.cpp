/*
 * Builds the shared setup for the import tests: a temporary program folder holding a record
 * database created with the fresh schema, a RecordSet over it, default settings and an import
 * target tied to all three, plus helpers that build, compare and print records. Members are built
 * in the order the class declares them, so the database exists before the RecordSet and the target
 * take references to it. The stored… readers open a second connection on the same file, so a check
 * sees what the database holds rather than the RecordSet's rows in memory.
 */
#include "ImportFixture.h"

#include "settings/SettingsFile.h"
#include "store/ListContentType.h"
#include "store/SchemaUpgrade.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace kodrix::test {

namespace {

// Records a non-fatal test failure and returns null when the open fails, so the test keeps
// running.
std::unique_ptr<Database> openDatabase(const QString &file) {
    auto opened = Database::open(file);
    if (!opened) {
        ADD_FAILURE() << opened.error().toStdString();
        return nullptr;
    }
    return std::move(opened).value();
}

std::unique_ptr<Database> freshDatabase(const TempFolder &folder) {
    const QString file = folder.file(QStringLiteral("data.mdb"));
    // Opening for writing creates or truncates the file, so each fixture starts with no tables;
    // createFreshSchema then builds them.
    QFile(file).open(QIODevice::WriteOnly);
    auto database = openDatabase(file);
    if (Status created = createFreshSchema(*database); !created)
        ADD_FAILURE() << created.error().toStdString();
    return database;
}

} // namespace

ImportFixture::ImportFixture()
    : programFolder_(folder_.path()), database_(freshDatabase(folder_)),
      records_(std::make_unique<RecordSet>(*database_)),
      settings_(Settings::defaults(programFolder_)), target_{*records_, settings_, programFolder_} {
    // Loads the list, which is still empty; a failed requery is reported but the fixture is still
    // built.
    EXPECT_TRUE(records_->requery().ok());
}

void ImportFixture::seedList(std::initializer_list<const char *> fileNames) {
    for (const char *name : fileNames)
        records_->insert(recordWith({{Column::filename, QString::fromUtf8(name)},
                                     {Column::wenben, QStringLiteral("old ") + QString::fromUtf8(name)}}));
    // Stores all inserted rows in one batch; the ASSERT leaves only this method, so the calling
    // test goes on after a failure.
    ASSERT_TRUE(records_->batchUpdate().ok());
}

QStringList ImportFixture::storedFileNames() const {
    auto second = openDatabase(database_->file());
    QStringList names;
    auto query = second->OpenSql(QStringLiteral("select filename from list order by rowid"));
    // A failed OpenSql gives an empty list of names; ordering by rowid yields the rows in the
    // order they were inserted.
    while (query && query->next())
        names << query->value(0).toString();
    return names;
}

QString ImportFixture::storedContentType() const {
    // The settings file decides the result; the database's type only marks the text when it is
    // present and differs, and a database without a stored type gives the file's name unmarked.
    const QString inFile = contentTypeName(loadSettingsFile(programFolder_).settings.doctype);
    auto second = openDatabase(database_->file());
    const auto inDatabase = readListContentType(*second);
    if (!inDatabase)
        return QStringLiteral("(unreadable: %1)").arg(inDatabase.error());
    if (*inDatabase && contentTypeName(**inDatabase) != inFile)
        return QStringLiteral("(settings file %1, database %2)").arg(inFile, contentTypeName(**inDatabase));
    return inFile;
}

QString fixture(const QString &name) {
    return QStringLiteral(KODRIX_IMPORT_FIXTURES "/") + name;
}

// Counts matching characters from the start; for "code 1: x" and "code 2: x" it stops at index 5
// and returns "code ".
QString upToTheDetail(const QString &withOne, const QString &withAnother) {
    qsizetype same = 0;
    while (same < withOne.size() && same < withAnother.size() && withOne[same] == withAnother[same])
        ++same;
    return withOne.left(same);
}

Record recordWith(std::initializer_list<std::pair<Column, QString>> fields) {
    Record record;
    for (const ColumnInfo &info : allColumns())
        record[info.column] = QStringLiteral("");
    for (const auto &[column, value] : fields)
        record[column] = value;
    return record;
}

Record withoutKeys(Record record) {
    record[Column::id] = QStringLiteral("");
    record[Column::mainid] = QStringLiteral("");
    return record;
}

} // namespace kodrix::test

namespace kodrix {

// Declared in the kodrix namespace so that gtest finds it through argument-dependent lookup; empty
// fields are left out to keep failure output short.
void PrintTo(const Record &record, std::ostream *out) {
    *out << "{";
    for (const ColumnInfo &info : allColumns())
        if (!record[info.column].isEmpty())
            *out << " " << info.name << "=\"" << record[info.column].toStdString() << "\"";
    *out << " }";
}

} // namespace kodrix
