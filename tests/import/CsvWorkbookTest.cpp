// The .csv and .tsv reader: how a table of separated fields becomes cells, and the files it
// refuses without touching the list.
#include "ImportFixture.h"

#include "import/ImportMessages.h"
#include "import/Workbook.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kodrix::test {

namespace {

using Grid = std::vector<std::vector<QString>>;

void writeBytes(const QString &file, const QByteArray &bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

// Every cell of the sheet, row by row, up to its extent.
Grid cellsOf(const Workbook &sheet) {
    // Rows and columns are 1-based up to rowCount and columnCount. Every row is as wide as the
    // widest, so short rows come back padded with empty strings.
    Grid grid;
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        grid.emplace_back();
        for (int column = 1; column <= sheet.columnCount(); ++column)
            grid.back().push_back(sheet.cell(row, column));
    }
    return grid;
}

TEST(CsvWorkbook, SplitsFieldsAndLinesAsSpreadsheetProgramsWriteThem) {
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *file;
        Grid cells;
    };
    // The separator is chosen by counting candidates outside quotes. "a\tb,c\td" has 2 tabs
    // against 1 comma, so tabs split it. In "\"a;b;c\",d" the semicolons are quoted, so the single
    // comma wins. In the 电话 table, 4 semicolons beat 1 comma. A lone CR and a CRLF each end
    // exactly one line.
    const Case cases[] = {
        {"quoted separators, doubled quotes and line breaks",
         "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",\"\",x\r\n",
         "t.csv",
         {{"a", "b,c", "say \"hi\""}, {"two\r\nlines", "", "x"}}},
        {"short rows are filled with empty cells; no break after the last line",
         "1\n1,2,3\n,,\n1,2",
         "t.csv",
         {{"1", "", ""}, {"1", "2", "3"}, {"", "", ""}, {"1", "2", ""}}},
        {"an empty line is an empty row; CR alone ends a line too",
         "a\r\rb\r\n\r\nc",
         "t.csv",
         {{"a"}, {""}, {"b"}, {""}, {"c"}}},
        {"a separator at the end leaves an empty field", "a,", "t.csv", {{"a", ""}}},
        {"text after a closing quote and a quote inside a field stay",
         "\"ab\"cd,e\"f\r\n",
         "t.csv",
         {{"abcd", "e\"f"}}},
        {"blanks are kept as they stand", " a , b \r\n", "t.csv", {{" a ", " b "}}},
        {"semicolons used most separate; a comma in a field stays",
         "电话\r\n文件名;电话;备注\r\np1;138;1,5\r\n",
         "t.csv",
         {{"电话", "", ""}, {"文件名", "电话", "备注"}, {"p1", "138", "1,5"}}},
        {"tabs used most separate", "a\tb,c\td\r\n", "t.csv", {{"a", "b,c", "d"}}},
        {"a separator inside quotes does not count", "\"a;b;c\",d\r\n", "t.csv", {{"a;b;c", "d"}}},
        {"no separator: one column", "单项文本\r\n", "t.csv", {{"单项文本"}}},
        {"a .tsv file is split at tabs alone", "a,b;c\td\r\n", "t.tsv", {{"a,b;c", "d"}}},
        {"the empty file has no rows", "", "t.csv", {}},
    };
    TempFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = folder.file(QString::fromLatin1(c.file));
        writeBytes(file, c.bytes);
        auto sheet = openWorkbook(file);
        ASSERT_TRUE(sheet.ok()) << sheet.error().toStdString();
        EXPECT_EQ(cellsOf(**sheet), c.cells);
        // Reading outside the table gives an empty string rather than failing. This covers row 0,
        // one column past the end and one row past the end, and it holds for the empty file, whose
        // row 1 is already outside.
        EXPECT_TRUE((*sheet)->cell(0, 1).isEmpty());
        EXPECT_TRUE((*sheet)->cell(1, (*sheet)->columnCount() + 1).isEmpty());
        EXPECT_TRUE((*sheet)->cell((*sheet)->rowCount() + 1, 1).isEmpty());
    }
}

TEST(CsvWorkbook, TakesAFieldUpToTheLongestACellHolds) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("long.csv"));
    // The limit is counted in characters. Each 汉 takes three UTF-8 bytes, so this field is three
    // times kCsvMaxFieldChars in bytes and is still accepted.
    const QString longest(kCsvMaxFieldChars, QChar(u'汉'));
    writeBytes(file, "a,\"" + longest.toUtf8() + "\"\r\n");
    auto sheet = openWorkbook(file);
    ASSERT_TRUE(sheet.ok()) << sheet.error().toStdString();
    EXPECT_EQ((*sheet)->cell(1, 2), longest);
}

// Every hostile case starts with this type in both the settings and the stored file. A refusal
// must leave both as they are.
constexpr ContentType kPreviousType = ContentType::Url;

// write creates the path as a file, a folder or nothing at all, and message computes the exact
// text expected for that path.
struct HostileCase {
    const char *name;
    std::function<void(const QString &file)> write;
    std::function<QString(const QString &file)> message;
};

std::function<void(const QString &)> bytes(QByteArray content) {
    return [content](const QString &file) { writeBytes(file, content); };
}

// A file of `size` bytes with nothing written in it: cheap, however large.
std::function<void(const QString &)> sized(qint64 size) {
    // resize extends the empty file to the given size without writing data, so a 100 MB case takes
    // no real writing.
    return [size](const QString &file) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(size));
    };
}

const QByteArray kHead = "单项文本\r\n文件名,文本\r\n";

TEST(CsvImport, RefusesAHostileTableNamingTheFileAndLeavesTheListAsItWas) {
    // The cap is in bytes. The first sized case is exactly one byte over it.
    const qint64 cap = qint64(kCsvMaxMegabytes) * 1024 * 1024;
    const QByteArray tooLong(kCsvMaxFieldChars + 1, 'x');
    // kCsvMaxFields commas make one more field than the limit on a single line. The broken UTF-16
    // case is a byte-order mark followed by an odd 3 bytes. An empty file has no type row and is
    // refused as the wrong file.
    const HostileCase cases[] = {
        {"a quote that never ends", bytes(kHead + "a,1\r\nb,\"no end\r\nc,3\r\n"),
         [](const QString &file) { return csvUnterminatedQuoteMessage(file, 4); }},
        {"a zero byte", bytes(kHead + QByteArray("a,x\0y\r\n", 7)),
         [](const QString &file) { return csvZeroCharacterMessage(file, 3); }},
        {"a zero character in UTF-16", bytes(QByteArray("\xFF\xFE") + QByteArray("a\0,\0\0\0", 6)),
         [](const QString &file) { return csvZeroCharacterMessage(file, 1); }},
        {"a field beyond the longest cell", bytes(kHead + "a,\"\r\n" + tooLong + "\"\r\n"),
         [](const QString &file) { return csvFieldTooLongMessage(file, 3, kCsvMaxFieldChars); }},
        {"too many fields", bytes(QByteArray(kCsvMaxFields, ',')),
         [](const QString &file) { return csvTooManyFieldsMessage(file, kCsvMaxFields); }},
        {"one byte over the size cap", sized(cap + 1),
         [](const QString &file) { return csvTooLargeMessage(file, kCsvMaxMegabytes); }},
        {"a 100 MB file", sized(100 * 1024 * 1024),
         [](const QString &file) { return csvTooLargeMessage(file, kCsvMaxMegabytes); }},
        {"neither UTF-8 nor GBK", bytes(kHead + "a,\xFF\xFF\r\n"),
         [](const QString &file) {
             return textFileUnreadableMessage(file, invalidTextEncodingReason(QStringLiteral("UTF-8或GBK")));
         }},
        {"UTF-16 broken off inside a character",
         bytes(QByteArray("\xFF\xFE"
                          "a\0b",
                          5)),
         [](const QString &file) {
             return textFileUnreadableMessage(
                 file, invalidTextEncodingReason(QString::fromLatin1(
                           QStringConverter::nameForEncoding(QStringConverter::Utf16LE))));
         }},
        {"a folder", [](const QString &file) { ASSERT_TRUE(QDir().mkdir(file)); }, workbookNotOpenedMessage},
        {"no file", [](const QString &) {}, workbookNotOpenedMessage},
        {"an empty file, which has no content type", bytes(QByteArray()),
         [](const QString &) { return kWrongFileMessage; }},
    };
    // Each case gets a new fixture with two old names and the previous type saved. A refusal must
    // report the exact message, leave listChanged false and leave the names, the settings type and
    // the stored type unchanged.
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        ImportFixture fx;
        fx.seedList({"old1", "old2"});
        fx.settings().doctype = kPreviousType;
        ASSERT_TRUE(saveContentType(kPreviousType, fx.programFolder()).ok());
        const QString file = fx.folder().file(QStringLiteral("列表.csv"));
        c.write(file);
        const ImportOutcome outcome = importFile(file, fx.target());
        EXPECT_EQ(outcome.status, ImportOutcome::Status::Refused);
        EXPECT_EQ(outcome.message, c.message(file));
        EXPECT_FALSE(outcome.listChanged);
        EXPECT_EQ(fx.storedFileNames(), (QStringList{"old1", "old2"}));
        EXPECT_EQ(fx.settings().doctype, kPreviousType);
        EXPECT_EQ(fx.storedContentType(), contentTypeName(kPreviousType));
    }
}

} // namespace

} // namespace kodrix::test
