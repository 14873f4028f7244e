// Settings save, import and generation on a full and on a read-only file system: each
// fails with a message that says why, and nothing is left half-written.
#include "FaultFixture.h"

#include "picture/PictureFiles.h"
#include "qr/OutputFolder.h"
#include "qr/RunTexts.h"
#include "settings/SettingsMessages.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kodrix::test {

namespace {

QString example(const char *name) {
    return QStringLiteral(KODRIX_SOURCE_DIR "/data/examples/") + QString::fromLatin1(name);
}

struct DiskCase {
    const char *name;
    bool readOnly;
    const char *reason; // the system's words for it, in every failure
};

const DiskCase kDiskCases[] = {
    {"full", false, "disk is full|No space left on device"},
    {"read-only", true, "readonly|Read-only file system"},
};

bool saysWhy(const CliRun &run, const char *reasons) {
    const QString text = run.out + run.err;
    if (text.contains(QStringLiteral("Unknown error")))
        return false;
    for (const QString &reason : QString::fromLatin1(reasons).split(QLatin1Char('|')))
        if (text.contains(reason))
            return true;
    return false;
}

TEST(FileSystemFaults, EveryWriteFailsClearlyAndLeavesTheOldFilesWhole) {
    for (const DiskCase &c : kDiskCases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new 8m disk, so the read-only case starts clean rather than on the
        // disk the full case filled.
        SmallDisk disk("8m");
        KODRIX_REQUIRE_MOUNTED(disk);
        FaultFolder folder(disk.path());
        // Seeding has to happen while the disk still takes writes. It leaves a phone-number list
        // and a height of 111, and these are the state that every failed write below must leave
        // unchanged.
        ASSERT_EQ(folder.cli({QStringLiteral("import"), example("phone.xls")}).exitCode, 0);
        ASSERT_EQ(folder
                      .cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("height"),
                            QStringLiteral("111")})
                      .exitCode,
                  0);
        // These snapshots are taken after seeding and before the disk breaks. The final checks
        // compare against them byte for byte.
        const QStringList names = folder.listFileNames();
        const QByteArray settings = folder.settingsFileBytes();
        // Making the disk read-only must itself succeed, or the case proves nothing. Filling the
        // disk is not checked here.
        if (c.readOnly)
            ASSERT_TRUE(disk.makeReadOnly());
        else
            disk.fill();

        // Reading still works where nothing needs writing.
        if (c.readOnly) {
            // The list prints one name per line, so its newline count must equal the number of
            // stored names.
            const CliRun list = folder.cli({QStringLiteral("list")});
            EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
            EXPECT_EQ(list.out.count(u'\n'), names.size());
        }

        // This save asks for 222 over the stored 111. It must fail, must not claim success, and
        // must leave the settings file byte-identical to the 111 snapshot.
        const CliRun saved = folder.cli({QStringLiteral("settings"), QStringLiteral("set"),
                                         QStringLiteral("height"), QStringLiteral("222")});
        EXPECT_NE(saved.exitCode, 0);
        EXPECT_FALSE(saved.out.contains(kSettingsSavedMessage));
        EXPECT_TRUE(saysWhy(saved, c.reason)) << saved.err.toStdString();
        EXPECT_EQ(folder.settingsFileBytes(), settings);

        // This import uses a different workbook from the seeded one. Its list and type are checked
        // after the disk is restored.
        const CliRun imported = folder.cli({QStringLiteral("import"), faultWorkbook("text.xls")});
        EXPECT_NE(imported.exitCode, 0);
        EXPECT_TRUE(saysWhy(imported, c.reason)) << imported.err.toStdString();

        // This generation run must fail without printing the message that it finished and saved.
        const CliRun generated = folder.cli({QStringLiteral("generate")});
        EXPECT_NE(generated.exitCode, 0);
        EXPECT_FALSE(generated.out.contains(run_text::kDoneSavedIn)) << generated.out.toStdString();
        EXPECT_TRUE(saysWhy(generated, c.reason))
            << generated.out.toStdString() << generated.err.toStdString();
        // Whatever picture is there is whole.
        const QFileInfoList pictures =
            QDir(folder.file(QStringLiteral("二维码"))).entryInfoList(QDir::Files | QDir::Hidden);
        // The picture-list file is skipped because it is not an image. Every other file, hidden
        // ones included, must load as a non-null picture, so a partly written picture fails the
        // test.
        for (const QFileInfo &picture : pictures) {
            if (picture.fileName() == kPictureListName)
                continue;
            const auto loaded = loadpic(picture.absoluteFilePath());
            EXPECT_TRUE(loaded && !loaded->isNull()) << picture.fileName().toStdString();
        }

        // After the disk is restored, the database must pass its integrity check. The names, the
        // stored type from phone.xls and the settings bytes must all match what they were before
        // the faults.
        disk.unfill();
        EXPECT_EQ(folder.integrity(), QStringLiteral("ok"));
        EXPECT_EQ(folder.listFileNames(), names);
        EXPECT_EQ(folder.storedListType(), QStringLiteral("电话"));
        EXPECT_EQ(folder.settingsFileBytes(), settings);
    }
}

} // namespace

} // namespace kodrix::test
