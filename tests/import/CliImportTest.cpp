// kodrix-cli import: the program's outcomes and messages, and its exit status.
#include "import/ImportMessages.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include "import/ImportMessages.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kodrix::test {

namespace {

// Each test gets a new program folder holding a freshly written data.mdb, plus a separate runtime
// folder for runCli.
class CliImport : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(writeFreshDatabase(folder.file(QStringLiteral("data.mdb")))); }

    // Outputs trimmed: the messages are compared as whole texts.
    CliRun cli(const QStringList &arguments) const {
        // Trimming removes the trailing newline, so messages compare equal to their constants
        // exactly.
        CliRun run = runCli(folder.path(), runtime.path(), arguments);
        return {run.exitCode, run.out.trimmed(), run.err.trimmed()};
    }

    // Trimmed output loses its final newline, so the line count is the newline count plus one. For
    // example, "a\nb\nc" has 2 newlines and gives 3.
    int listSize() { return static_cast<int>(cli({QStringLiteral("list")}).out.count(u'\n')) + 1; }

    TempFolder folder;
    TempFolder runtime;
};

QString example(const char *name) {
    return QStringLiteral(KODRIX_SOURCE_DIR "/data/examples/") + QString::fromUtf8(name);
}

// The Wi-Fi workbook yields 3 entries and sets the type shown by "settings". Lines appended with
// --append-text then add 4, for 7 in all.
TEST_F(CliImport, ImportsAWorkbookAndATextFile) {
    const CliRun workbook = cli({QStringLiteral("import"), example("wifi.xls")});
    EXPECT_EQ(workbook.exitCode, 0) << workbook.err.toStdString();
    EXPECT_EQ(workbook.out, kImportDoneMessage);
    EXPECT_EQ(listSize(), 3);
    EXPECT_TRUE(cli({QStringLiteral("settings")}).out.contains(QStringLiteral("Wifi配置")));

    const CliRun text =
        cli({QStringLiteral("import"), example("lines.txt"), QStringLiteral("--append-text")});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, kImportDoneMessage);
    EXPECT_EQ(listSize(), 3 + 4);
}

TEST_F(CliImport, ImportsATableOfSeparatedFields) {
    // Both files go into the same folder, and each must leave exactly 3 entries. The second import
    // therefore replaces the list from the first.
    for (const char *name : {"phone-semicolon.csv", "phone.tsv"}) {
        const CliRun run = cli({QStringLiteral("import"), QStringLiteral(KODRIX_IMPORT_FIXTURES "/") + name});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, kImportDoneMessage);
        EXPECT_EQ(listSize(), 3) << name;
        EXPECT_TRUE(cli({QStringLiteral("settings")}).out.contains(QStringLiteral("电话"))) << name;
    }
}

// Text lines fill only 文本: into a list whose type encodes other fields they would make
// empty codes, so the tool refuses unless told to append them anyway.
TEST(CliTextImport, RefusedIntoAListWhoseTypeDoesNotUseText) {
    struct Case {
        const char *name;
        // Each case can seed a list type with a workbook. appendText adds the --append-text flag,
        // and imported is whether the 4 lines must go in.
        const char *workbook; // the list before, nothing: a fresh (single text) list
        const char *type;
        bool appendText;
        bool imported;
    };
    // Without the flag, only the fresh single-text list and the multi-text list accept plain
    // lines. A vCard list accepts them only when told to append.
    const Case cases[] = {
        {"fresh list", nullptr, "单项文本", false, true},
        {"multi text", "multi-text.xls", "多项文本", false, true},
        {"business cards", "vcard.xls", "名片--VCARD", false, false},
        {"business cards, told to append", "vcard.xls", "名片--VCARD", true, true},
        {"Wi-Fi", "wifi.xls", "Wifi配置", false, false},
        {"phone numbers", "phone.xls", "电话", false, false},
    };
    for (const Case &c : cases) {
        // Each case runs in new folders, so no list carries over between cases.
        TempFolder folder;
        TempFolder runtime;
        ASSERT_TRUE(writeFreshDatabase(folder.file(QStringLiteral("data.mdb"))));
        auto cli = [&](const QStringList &arguments) {
            return runCli(folder.path(), runtime.path(), arguments);
        };
        if (c.workbook) {
            ASSERT_EQ(cli({QStringLiteral("import"), example(c.workbook)}).exitCode, 0) << c.name;
        }
        // The before and after counts use untrimmed output from runCli, so the newline count
        // equals the number of entries.
        const qsizetype before = cli({QStringLiteral("list")}).out.count(u'\n');
        QStringList arguments{QStringLiteral("import")};
        if (c.appendText)
            arguments << QStringLiteral("--append-text");
        arguments << example("lines.txt");
        const CliRun run = cli(arguments);
        const qsizetype after = cli({QStringLiteral("list")}).out.count(u'\n');
        if (c.imported) {
            EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err.toStdString();
            EXPECT_EQ(after, before + 4) << c.name;
        } else {
            const QString type = QString::fromUtf8(c.type);
            // A refusal must exit with exactly 1. Its stderr, once trimmed, must be the
            // type-specific message followed by the append hint, and the count must be unchanged.
            EXPECT_EQ(run.exitCode, 1) << c.name;
            EXPECT_EQ(run.err.trimmed(), textLinesFillOnlyTextMessage(type) + kAppendTextHint) << c.name;
            EXPECT_EQ(after, before) << c.name << ": the list is left as it was";
        }
    }
}

TEST_F(CliImport, ExitsWithFailureOnEveryRefusal) {
    // The first refusal uses a workbook whose type cell ends in a space, which is refused as the
    // wrong file.
    const CliRun wrong =
        cli({QStringLiteral("import"), QStringLiteral(KODRIX_IMPORT_FIXTURES "/type-trailing-space.xls")});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_EQ(wrong.err, kWrongFileMessage);

    const CliRun repeated =
        cli({QStringLiteral("import"), QStringLiteral(KODRIX_IMPORT_FIXTURES "/repeated-names.xls")});
    EXPECT_NE(repeated.exitCode, 0);
    // Only the start of the message is fixed: it names the first repeated file name, 甲.
    EXPECT_TRUE(repeated.err.startsWith(repeatedFileNameMessage(QStringLiteral("甲"))));

    // The name ends in .xlsb. It must be refused as unsupported, with nothing printed on stdout.
    const QString renamed = example("wifi.xls") + QStringLiteral("b");
    const CliRun otherKind = cli({QStringLiteral("import"), renamed});
    EXPECT_NE(otherKind.exitCode, 0);
    EXPECT_TRUE(otherKind.out.isEmpty());
    EXPECT_EQ(otherKind.err, unsupportedFileMessage(renamed));
    // The list is still empty after all three refusals, so none of them stored anything.
    EXPECT_TRUE(cli({QStringLiteral("list")}).out.isEmpty());
}

} // namespace

} // namespace kodrix::test
