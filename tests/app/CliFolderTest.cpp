// The tool on its program folder: one writer per folder, and no folder made by mistake.
#include "cli/CliTexts.h"
#include "common/SingleInstance.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kodrix::test {

namespace {

QString example(const char *name) {
    return QStringLiteral(KODRIX_SOURCE_DIR "/data/examples/") + QString::fromUtf8(name);
}

// A process of another login session (its own runtime folder) holds the folder: the tool
// refuses to work on it, whatever command it is asked for.
TEST(CliProgramFolder, TwoProcessesNeverWorkOnOneFolderAtOnce) {
    TempFolder folder;
    TempFolder runtime;
    ASSERT_TRUE(writeFreshDatabase(folder.file(QStringLiteral("data.mdb"))));
    {
        auto held = SingleInstanceLock::acquireFolder(folder.path());
        ASSERT_TRUE(held);
        for (const QStringList &arguments : {QStringList{QStringLiteral("import"), example("wifi.xls")},
                                             QStringList{QStringLiteral("settings"), QStringLiteral("set"),
                                                         QStringLiteral("height"), QStringLiteral("222")}}) {
            const CliRun run = runCli(folder.path(), runtime.path(), arguments);
            EXPECT_EQ(run.exitCode, 1) << arguments.join(u' ').toStdString();
            EXPECT_EQ(run.err.trimmed(), QString::fromUtf8(kAlreadyRunningMessage));
        }
        EXPECT_TRUE(runCli(folder.path(), runtime.path(), {QStringLiteral("list")}).out.isEmpty());
    }
    const CliRun after =
        runCli(folder.path(), runtime.path(), {QStringLiteral("import"), example("wifi.xls")});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
}

TEST(CliProgramFolder, AFolderWithoutTheProgramsFilesIsRefusedAndNotCreated) {
    TempFolder parent;
    TempFolder runtime;
    const QString mistyped = parent.file(QStringLiteral("Kodirx/"));
    for (const QString &folder : {mistyped, parent.path()}) {
        const CliRun run = runCli(folder, runtime.path(), {QStringLiteral("settings")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(cli::text::notAProgramFolder(folder, QStringLiteral("data.mdb"))))
            << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(mistyped));
    EXPECT_TRUE(QDir(parent.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace

} // namespace kodrix::test
