// Text import: decoding, line splitting, appending.
#include "ImportFixture.h"

#include "common/TextDecoding.h"
#include "import/ImportMessages.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace kodrix::test {

namespace {

// Each test starts with one stored record "kept" and the Phone type saved to the settings file, so
// a test can check that a text import only appends and leaves the type alone.
class TextImport : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.seedList({"kept"});
        fx.settings().doctype = ContentType::Phone;
        ASSERT_TRUE(saveContentType(fx.settings().doctype, fx.programFolder()).ok());
    }

    // Writes the bytes to the same file each time, overwriting the last one, and calls
    // importTextFile directly, without choosing the importer by the file's ending.
    ImportOutcome importBytes(const QByteArray &bytes) {
        fx.folder().write(QStringLiteral("列表.txt"), bytes);
        return importTextFile(fx.folder().file(QStringLiteral("列表.txt")), fx.target());
    }

    // The wenben of the records after the one that was there before.
    QStringList addedLines() {
        QStringList lines;
        // Starts at row 1 to skip the seeded record.
        for (int row = 1; row < fx.records().size(); ++row)
            lines << fx.records().at(row)[Column::wenben];
        return lines;
    }

    ImportFixture fx;
};

// `text` with its byte-order mark, as a Windows editor saves "Unicode" text.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding) {
    // WriteBom puts the byte-order mark in front of the encoded text, so the importer can tell
    // UTF-16 and its byte order from the first two bytes.
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

TEST(TextImportSuitsList, OnlyTheTypesThatEncodeText) {
    using T = ContentType;
    // Only SingleText and MultiText suit a text import.
    const std::pair<ContentType, bool> cases[] = {
        {T::SingleText, true}, {T::MultiText, true}, {T::Mecard, false}, {T::Vcard, false}, {T::Phone, false},
        {T::Url, false},       {T::Email, false},    {T::Sms, false},    {T::Wifi, false},
    };
    for (const auto &[type, suits] : cases) {
        // A fresh Settings for each case, with only doctype set.
        Settings settings;
        settings.doctype = type;
        EXPECT_EQ(textImportSuitsList(settings), suits) << contentTypeName(type).toStdString();
    }
}

TEST(TextImportLines, SplitsTheFileIntoOneRecordPerLine) {
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList lines;
    };
    const QByteArray chinese = QByteArrayLiteral("第一行\r\n第二行");
    // Lines end at CR LF, LF or CR; a final break ends a line without starting another, so
    // "a\r\n\r\nc\r\n" gives "a", "" and "c". LF followed by CR is two breaks, and a NUL ends the
    // text, so "a\nb\0c\nd" gives only "a" and "b".
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
        {"LF", "a\nb\nc", {"a", "b", "c"}},
        {"CR", "a\rb\rc", {"a", "b", "c"}},
        {"mixed breaks", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a final break makes no extra line", "a\r\n\r\nc\r\n", {"a", "", "c"}},
        {"two final breaks make one empty line", "a\n\n", {"a", ""}},
        {"only a break", "\r\n", {""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"lines stay untrimmed", "  a \t\n\t", {"  a \t", "\t"}},
        {"UTF-8", chinese, {"第一行", "第二行"}},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + chinese, {"第一行", "第二行"}},
        {"GBK", toGbk(QStringLiteral("第一行\r\n第二行")), {"第一行", "第二行"}},
        {"UTF-16 LE with BOM",
         utf16(QStringLiteral("第一行\r\n第二行\r\n"), QStringConverter::Utf16LE),
         {"第一行", "第二行"}},
        {"UTF-16 BE with BOM", utf16(QStringLiteral("a😀\nb"), QStringConverter::Utf16BE), {"a😀", "b"}},
        {"UTF-16 zero character ends the text",
         utf16(QStringLiteral("a\nb") + QChar(u'\0') + QStringLiteral("c"), QStringConverter::Utf16LE),
         {"a", "b"}},
        {"emoji", "😀;:,\\\n", {"😀;:,\\"}},
        {"NUL ends the text", QByteArray("a\nb\0c\nd", 7), {"a", "b"}},
        {"NUL first", QByteArray("\0a\nb", 4), {}},
        {"empty file", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so records from earlier cases do not pile up; no content
        // type is set or saved here.
        ImportFixture local;
        local.seedList({"kept"});
        local.folder().write(QStringLiteral("t.txt"), c.bytes);
        const ImportOutcome outcome =
            importTextFile(local.folder().file(QStringLiteral("t.txt")), local.target());
        EXPECT_EQ(outcome.status, ImportOutcome::Status::Imported);
        EXPECT_EQ(outcome.message, kImportDoneMessage);
        // An empty file adds no records and reports the list unchanged.
        EXPECT_EQ(outcome.recordsAdded, c.lines.size());
        EXPECT_EQ(outcome.listChanged, !c.lines.isEmpty());
        // The seeded record plus one record per line.
        ASSERT_EQ(local.records().size(), 1 + c.lines.size());
        for (qsizetype i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(local.records().at(static_cast<int>(i) + 1)[Column::wenben], c.lines[i]) << i;
    }
}

TEST_F(TextImport, AppendsNumberedRecordsAndKeepsTheContentType) {
    // Three lines become records named "1", "2" and "3", each holding its line in wenben.
    const ImportOutcome outcome = importBytes("a\r\n\r\nc\r\n");
    EXPECT_FALSE(outcome.contentTypeChanged);
    EXPECT_EQ(fx.storedFileNames(), (QStringList{"kept", "1", "2", "3"}));
    EXPECT_EQ(addedLines(), (QStringList{"a", "", "c"}));
    EXPECT_EQ(fx.records().at(0)[Column::wenben], "old kept");
    for (int row = 1; row < fx.records().size(); ++row) {
        EXPECT_EQ(fx.records().at(row)[Column::mainid], "0");
        // Seventeen characters, the length of a yyyyMMddHHmmsszzz timestamp.
        EXPECT_EQ(fx.records().at(row)[Column::id].size(), 17);
        // The type stays Phone, yet the line goes into wenben and not into dianhua.
        EXPECT_TRUE(fx.records().at(row)[Column::dianhua].isEmpty());
    }
    EXPECT_EQ(fx.settings().doctype, ContentType::Phone);
    EXPECT_EQ(fx.storedContentType(), contentTypeName(ContentType::Phone));

    // A second import numbers its lines from 1 again and appends after the first.
    importBytes("d");
    // After two text imports the list holds the name "1" twice.
    EXPECT_EQ(fx.storedFileNames(), (QStringList{"kept", "1", "2", "3", "1"}));
}

TEST_F(TextImport, TakesAOneMegabyteLineWhole) {
    // 1 << 20 is 1048576 bytes of 'x', all expected in one record.
    const QByteArray line(1 << 20, 'x');
    ASSERT_EQ(importBytes(line + "\r\nend").status, ImportOutcome::Status::Imported);
    EXPECT_EQ(addedLines().value(0).size(), 1 << 20);
    EXPECT_EQ(addedLines().value(1), "end");
}

TEST_F(TextImport, RefusesAFileItCannotReadAndAddsNothing) {
    struct Case {
        const char *what;
        std::function<void(const QString &path)> make; // nothing: no file at all
        QString reason;                                // in the message, after the path
    };
    // The returned function keeps its own copy of the bytes; an ASSERT inside it leaves only that
    // function, and the failure still counts against the test.
    auto write = [](QByteArray bytes) {
        return [bytes](const QString &path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        };
    };
    // "missing" has no make, so nothing exists at its path. The pipe is a FIFO that only its owner
    // can read and write; it exists but is not a regular file.
    const Case cases[] = {
        {"missing", nullptr, QString()},
        {"folder", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }, QStringLiteral("文件夹")},
        {"pipe",
         [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         notARegularFileReason()},
        {"UTF-16 LE with a broken surrogate",
         write(QByteArray("\xFF\xFE"
                          "a\0\x00\xD8"
                          "b\0",
                          8)),
         QStringLiteral("UTF-16")},
        {"UTF-16 BE with an odd byte", write(QByteArray("\xFE\xFF\0a\0", 5)), QStringLiteral("UTF-16")},
        {"UTF-8 BOM before bytes that are not UTF-8",
         write("\xEF\xBB\xBF"
               "a\xC0\x80"),
         QStringLiteral("UTF-8")},
        {"neither UTF-8 nor GBK", write("abc\xFF\xFF\n"), QStringLiteral("GBK")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own file named after its description, so cases sharing the one
        // fixture do not collide.
        const QString file = fx.folder().file(QString::fromUtf8(c.what) + QStringLiteral(".txt"));
        if (c.make)
            c.make(file);
        // importFile chooses the importer by the .txt ending, so each refusal also passes through
        // that choice.
        const ImportOutcome outcome = importFile(file, fx.target());
        EXPECT_EQ(outcome.status, ImportOutcome::Status::Refused);
        // Building the message with two different details and keeping their common start gives the
        // catalogue text up to the detail, so the check holds whatever reason the system gives.
        const QString unreadable = upToTheDetail(textFileUnreadableMessage(file, QStringLiteral("1")),
                                                 textFileUnreadableMessage(file, QStringLiteral("2")));
        EXPECT_TRUE(outcome.message.startsWith(unreadable)) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(c.reason)) << outcome.message.toStdString();
        EXPECT_EQ(fx.storedFileNames(), QStringList{"kept"});
    }
}

TEST_F(TextImport, AddsNothingWhenTheDatabaseRefusesTheRows) {
    // The trigger aborts every insert into list with "disk full", so the rows are refused by the
    // database itself.
    ASSERT_TRUE(fx.database().ExecSql(QStringLiteral(
        "create trigger refuse before insert on list begin select raise(abort, 'disk full'); end")));
    const ImportOutcome outcome = importBytes("a\nb");
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Refused);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("disk full")));
    EXPECT_EQ(fx.storedFileNames(), QStringList{"kept"});
    EXPECT_EQ(fx.records().size(), 1);
    // The refused rows are not left pending, so the RecordSet matches the database again.
    EXPECT_FALSE(fx.records().hasPendingChanges());
}

} // namespace

} // namespace kodrix::test
