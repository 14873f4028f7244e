// kodrix-cli generate and verify on a temporary program folder.
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include "qr/RunTexts.h"
#include "store/Database.h"
#include "store/RecordSet.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

using Outcome = CliRun;

// Each test gets its own program folder, holding the two copied modules and a fresh data.mdb, and
// a separate runtime folder, where the trash lies.
class CliGenerate : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char *name : {"PtQREncode.dll", "PtImageRW.dll"})
            ASSERT_TRUE(QFile::copy(builtProgramFolder() + QString::fromLatin1(name),
                                    program.file(QString::fromLatin1(name))));
        ASSERT_TRUE(writeFreshDatabase(program.file(QStringLiteral("data.mdb"))));
    }

    // The record set is requeried before inserting, and batchUpdate writes all rows at once.
    void addRecords(const std::vector<std::pair<QString, QString>> &rows) {
        auto database = Database::open(program.file(QStringLiteral("data.mdb")));
        ASSERT_TRUE(database.ok()) << database.error().toStdString();
        RecordSet records(**database);
        ASSERT_TRUE(records.requery().ok());
        for (const auto &[text, fileName] : rows) {
            Record record;
            record[Column::wenben] = text;
            record[Column::filename] = fileName;
            records.insert(record);
        }
        ASSERT_TRUE(records.batchUpdate().ok());
    }

    Outcome cli(const QStringList &arguments) const {
        return runCli(program.path(), runtime.path(), arguments);
    }

    // Pictures are written to the 二维码 subfolder of the program folder.
    QString output(const QString &name) const { return program.file(QStringLiteral("二维码/") + name); }

    TempFolder program;
    TempFolder runtime;
};

} // namespace

TEST_F(CliGenerate, GenerateThenVerifyFindsEveryPicture) {
    // There are four records, the third with empty text; verify below counts three passes for
    // them.
    addRecords({{QStringLiteral("第一条"), QStringLiteral("1")},
                {QStringLiteral("😀 二"), QStringLiteral("2")},
                {QString(), QStringLiteral("空")},
                {QStringLiteral("a;b:c,d\\e"), QStringLiteral("3")}});
    const Outcome generated = cli({QStringLiteral("generate")});
    ASSERT_EQ(generated.exitCode, 0) << generated.out.toStdString() << generated.err.toStdString();
    EXPECT_TRUE(generated.out.contains(run_text::kDoneSavedIn + program.file(QStringLiteral("二维码/"))));

    const Outcome verified = cli({QStringLiteral("verify")});
    EXPECT_EQ(verified.exitCode, 0);
    EXPECT_EQ(verified.out, QStringLiteral("3 passed, 0 failed\n"));

    // One picture gone, one replaced by another record's picture.
    ASSERT_TRUE(QFile::remove(output(QStringLiteral("1.JPG"))));
    ASSERT_TRUE(QFile::remove(output(QStringLiteral("3.JPG"))));
    // 3.JPG still exists but now holds record 2's picture, so verify must check contents and not
    // just existence.
    ASSERT_TRUE(QFile::copy(output(QStringLiteral("2.JPG")), output(QStringLiteral("3.JPG"))));
    const Outcome broken = cli({QStringLiteral("verify")});
    EXPECT_NE(broken.exitCode, 0);
    const QStringList lines = broken.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << broken.out.toStdString();
    // Record numbers count every row, the empty-text one included, so the file named 3 is record
    // 4.
    EXPECT_TRUE(lines[0].startsWith(run_text::kRecordLine.arg(1).arg(QStringLiteral("1"), QString())));
    EXPECT_TRUE(lines[1].startsWith(run_text::kRecordLine.arg(4).arg(QStringLiteral("3"), QString())));
    EXPECT_EQ(lines[2], QStringLiteral("1 passed, 2 failed"));
}

TEST_F(CliGenerate, ARecordWithoutPictureMakesTheExitCodeFail) {
    // "../escape" names a picture outside the output folder; the run is also given a valid
    // --colour-at.
    addRecords(
        {{QStringLiteral("好"), QStringLiteral("ok")}, {QStringLiteral("坏"), QStringLiteral("../escape")}});
    const Outcome generated =
        cli({QStringLiteral("generate"), QStringLiteral("--colour-at"), QStringLiteral("5,6")});
    // One record left without a picture makes the exit code 1 even though the other is written.
    EXPECT_EQ(generated.exitCode, 1);
    EXPECT_TRUE(
        generated.out.contains(run_text::kRecordLine.arg(2).arg(QStringLiteral("../escape"), QString())))
        << generated.out.toStdString();
    EXPECT_TRUE(QFile::exists(output(QStringLiteral("ok.JPG"))));
    // No picture is written where the relative name points.
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("escape.JPG"))));
}

TEST_F(CliGenerate, BadOptionsShowTheUsage) {
    // A one-number --colour-at, an unknown option and an extra argument to verify each exit with
    // code 2.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("generate"), QStringLiteral("--colour-at"), QStringLiteral("5")},
          QStringList{QStringLiteral("generate"), QStringLiteral("--somewhere"), QStringLiteral("1,2")},
          QStringList{QStringLiteral("verify"), QStringLiteral("extra")}}) {
        const Outcome outcome = cli(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(CliGenerate, ASecondRunTrashesOnlyItsOwnPicturesAndCountsBoth) {
    addRecords(
        {{QStringLiteral("第一条"), QStringLiteral("1")}, {QStringLiteral("第二条"), QStringLiteral("2")}});
    const Outcome first = cli({QStringLiteral("generate")});
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    // Two foreign pictures, one with an upper-case extension, sit beside the first run's output.
    program.write(QStringLiteral("二维码/假期.jpg"), "holiday");
    program.write(QStringLiteral("二维码/海边.BMP"), "holiday");

    const Outcome second = cli({QStringLiteral("generate")});
    ASSERT_EQ(second.exitCode, 0) << second.out.toStdString() << second.err.toStdString();
    // Two pictures from the last run are trashed, and the two foreign files are counted as kept
    // and left untouched.
    EXPECT_TRUE(second.out.contains(run_text::kLastRunTrashed.arg(2))) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(run_text::kOthersKept.arg(2))) << second.out.toStdString();
    EXPECT_EQ(program.read(QStringLiteral("二维码/假期.jpg")), "holiday");
    EXPECT_EQ(program.read(QStringLiteral("二维码/海边.BMP")), "holiday");
    EXPECT_TRUE(QFile::exists(output(QStringLiteral("1.JPG"))));
    // The first run's pictures can be taken back from the trash (the test's own).
    EXPECT_TRUE(QFile::exists(runtime.file(QStringLiteral("data/Trash/files/1.JPG"))));
    // The runtime folder is the one the trash is under.
    EXPECT_TRUE(QFile::exists(runtime.file(QStringLiteral("data/Trash/files/2.JPG"))));
}
