// The tool on its program folder: one writer per folder, and no folder made by mistake.
#include "app/ProgramPlace.h"
#include "cli/CliTexts.h"
#include "common/SingleInstance.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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

// The built program folder copied as a package installs it, marker included; its tool is
// started without --program-folder, as from the PATH.
TEST(CliProgramFolder, AnInstalledToolWorksInTheUsersDataFolder) {
    TempFolder installation, home, runtime;
    const QDir built(builtProgramFolder());
    // The settings a developer's own runs left in the built folder are not part of a package.
    for (const QFileInfo &file : built.entryInfoList(QDir::Files))
        if (file.fileName() != QStringLiteral("softpara.ini"))
            ASSERT_TRUE(QFile::copy(file.absoluteFilePath(), installation.file(file.fileName())));
    installation.write(kInstalledMarkerName, {});
    const QByteArray emptyDatabase = installation.read(QStringLiteral("data.mdb"));

    auto run = [&](const QStringList &arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
        tool.setProcessEnvironment(environment);
        tool.start(installation.file(QStringLiteral("kodrix-cli")), arguments);
        EXPECT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    };
    run({QStringLiteral("import"), example("wifi.xls")});
    EXPECT_EQ(run({QStringLiteral("list")}).count(u'\n'), 3);

    const QString user = home.file(QStringLiteral("data/Kodrix/"));
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("softpara.ini")).isFile());
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("WIFI样式.fr3")).isFile());
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("PtQREncode.dll")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("kodrix-cli")));
    EXPECT_EQ(installation.read(QStringLiteral("data.mdb")), emptyDatabase)
        << "the installed files stay as installed";
    EXPECT_FALSE(QFileInfo::exists(installation.file(QStringLiteral("softpara.ini"))));
}

} // namespace

} // namespace kodrix::test
