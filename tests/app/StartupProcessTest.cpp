// Starts the built program as real processes: one instance at a time, a crashed instance
// does not block the next start, and a downloaded release takes over from a running one.
#include "support/InstalledProgram.h"

#include "app/AppMessages.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

using namespace kodrix::test;

namespace {

// Each wait on a real process is allowed 20 seconds for start-up and shutdown.
constexpr int kWaitMs = 20000;

// A program folder of its own with a copy of the built executable, and a runtime folder of
// its own, so the lock and the socket do not meet other test runs.
struct ProgramCopy {
    // Without the required files, only the executable is written, so start-up finds them missing.
    explicit ProgramCopy(bool withRequiredFiles = true) {
        if (withRequiredFiles)
            installProgram(folder, builtProgramWith({}));
        else
            writeExecutable(folder, builtProgramWith({}));
    }
    // Every start uses this copy's own runtime folder, so its lock and socket stay apart from
    // other runs.
    std::unique_ptr<QProcess> start(const QString &name) const {
        return startProgram(folder.file(name), runtime.path());
    }
    TempFolder folder;
    TempFolder runtime;
};

bool waitUntilShown(QProcess &process) {
    QByteArray seen;
    // The program reports "main window shown" on stderr. Everything read while waiting is kept in
    // seen, so a failure shows what the program printed.
    const bool shown = waitForError(process, "main window shown", seen, kWaitMs);
    if (!shown)
        ADD_FAILURE() << "program did not show its window; stderr: " << seen.toStdString();
    return shown;
}

} // namespace

TEST(StartupProcess, SecondStartIsRefusedAndACrashDoesNotBlockTheNext) {
    ProgramCopy program;
    auto first = program.start(QStringLiteral("Kodrix"));
    ASSERT_TRUE(waitUntilShown(*first));

    auto second = program.start(QStringLiteral("Kodrix"));
    // The second start must end by itself with the already-running message and never show a
    // window.
    ASSERT_TRUE(second->waitForFinished(kWaitMs));
    const QString errors = QString::fromUtf8(second->readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("已经有一个实例在运行"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("main window shown")));
    EXPECT_EQ(first->state(), QProcess::Running) << "the running instance is not affected";

    first->kill(); // SIGKILL: no chance to clean up
    first->waitForFinished(kWaitMs);
    // The killed instance left no clean-up behind, yet the next start must still reach its window.
    auto third = program.start(QStringLiteral("Kodrix"));
    EXPECT_TRUE(waitUntilShown(*third));
    third->kill();
    third->waitForFinished(kWaitMs);
}

TEST(StartupProcess, MissingRequiredFilesAreAllReportedInOrderAndTheProgramEnds) {
    ProgramCopy program(/*withRequiredFiles=*/false);
    auto process = program.start(QStringLiteral("Kodrix"));
    ASSERT_TRUE(process->waitForFinished(kWaitMs)) << "the program ends by itself";
    const QString errors = QString::fromUtf8(process->readAllStandardError());
    // indexOf gives -1 for a missing message. The chain on the next lines then fails unless all
    // three are present in this order, since -1 cannot sit after a found index.
    const qsizetype db = errors.indexOf(kodrix::requiredFileMissingMessage(QStringLiteral("data.mdb")));
    const qsizetype enc =
        errors.indexOf(kodrix::requiredFileMissingMessage(QStringLiteral("PtQREncode.dll")));
    const qsizetype img = errors.indexOf(kodrix::requiredFileMissingMessage(QStringLiteral("PtImageRW.dll")));
    EXPECT_TRUE(db >= 0 && db < enc && enc < img) << errors.toStdString();
}

TEST(StartupProcess, DownloadedReleaseClosesTheRunningOneAndTakesItsPlace) {
    struct Case {
        const char *name;
        bool replaces;
    };
    // "stup" and "mystup" carry the marker and take over. "STUP" is an ordinary second start and
    // is refused.
    const Case cases[] = {{"stup", true}, {"mystup", true}, {"STUP", false}};
    for (const Case &c : cases) {
        ProgramCopy program;
        // The installed release carries a tail so that it can be told apart from the new one.
        writeExecutable(program.folder, builtProgramWith("old release"));
        const QString name = QString::fromLatin1(c.name);
        writeExecutable(program.folder, builtProgramWith({}), name);
        // The new size is taken before any start. The old release carries a tail, so after the
        // swap "Kodrix" having this size shows the new file is in place.
        const qint64 newSize = QFileInfo(program.folder.file(name)).size();

        auto running = program.start(QStringLiteral("Kodrix"));
        ASSERT_TRUE(waitUntilShown(*running));
        auto release = program.start(name);
        if (!c.replaces) {
            ASSERT_TRUE(release->waitForFinished(kWaitMs)) << c.name;
            EXPECT_TRUE(QString::fromUtf8(release->readAllStandardError())
                            .contains(QStringLiteral("已经有一个实例在运行")));
            EXPECT_EQ(running->state(), QProcess::Running);
            running->kill();
            running->waitForFinished(kWaitMs);
            continue;
        }
        // The running older release must end by itself once the new one starts.
        EXPECT_TRUE(running->waitForFinished(kWaitMs)) << c.name << ": the older release closes";
        EXPECT_TRUE(waitUntilShown(*release)) << c.name << ": the new release runs on with its window";
        // After taking its place, the downloaded file no longer exists under its own name.
        EXPECT_FALSE(QFile::exists(program.folder.file(name)));
        EXPECT_EQ(QFileInfo(program.folder.file(QStringLiteral("Kodrix"))).size(), newSize) << c.name;
        release->kill();
        release->waitForFinished(kWaitMs);
    }
}

TEST(StartupProcess, DownloadedReleaseWithoutARunningOneJustTakesItsPlace) {
    ProgramCopy program;
    writeExecutable(program.folder, builtProgramWith({}), QStringLiteral("stup"));
    auto release = program.start(QStringLiteral("stup"));
    ASSERT_TRUE(waitUntilShown(*release));
    // With nothing running, the downloaded file still moves onto "Kodrix" and goes on to show its
    // window.
    EXPECT_FALSE(QFile::exists(program.folder.file(QStringLiteral("stup"))));
    EXPECT_TRUE(QFile::exists(program.folder.file(QStringLiteral("Kodrix"))));
    release->kill();
    release->waitForFinished(kWaitMs);
}
