// The real program's own check, once, shortly after its window shows: silent when there is
// nothing new, the question when there is, and the end of a release below the minimum.
#include "UpdateFixture.h"
#include "support/InstalledProgram.h"
#include "update/UpdateMessages.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;
using namespace kodrix::update;

TEST(ProgramUpdateCheck, StartUpCheckRunsOnceAndSpeaksOnlyWhenThereIsSomethingNew) {
    struct Case {
        const char *name;
        std::optional<ReleaseFields> release; // nothing: no release file
        int fetches;                          // requests for the release file's path
        bool asks;
        bool ends;
    };
    auto fields = [](const char *latest, const char *minimum) {
        return ReleaseFields{{QStringLiteral("最新版本"), QString::fromLatin1(latest)},
                             {QStringLiteral("最低版本"), QString::fromLatin1(minimum)}};
    };
    // Without a release file the probe is the only request. With one, the probe and the release
    // file make two requests to kProbePath. "3.10" reads as the decimal 3.1, so it does not count
    // as newer than a 3.1 release.
    const Case cases[] = {
        {"no release file", std::nullopt, 1, false, false},
        {"nothing new", fields("3.10", ""), 2, false, false},
        {"newer, declined", fields("3.2", "3.0"), 2, true, false},
        {"newer, declined below the minimum", fields("3.2", "3.2"), 2, true, true},
    };
    const QByteArray program = builtProgramWith({});
    for (const Case &c : cases) {
        UpdateFixture fixture;
        const TempFolder runtime;
        installProgram(fixture.folder, program);
        if (c.release)
            fixture.serveRelease(*c.release);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the real program at the local server through the environment instead of its
        // built-in address.
        environment.insert(QStringLiteral("KODRIX_UPDATE_BASE_URL"), fixture.server.base());
        const auto running =
            startProgram(fixture.folder.file(QStringLiteral("Kodrix")), runtime.path(), environment);
        QByteArray seen;
        ASSERT_TRUE(waitForError(*running, "main window shown", seen)) << c.name << seen.toStdString();
        // Give the check its second and its answers, then a little more for a repeat.
        const QByteArray last = c.ends ? "message: " : (c.asks ? "question: " : "");
        if (!last.isEmpty()) {
            EXPECT_TRUE(waitForError(*running, last, seen, 10000)) << c.name;
        }
        if (c.ends) {
            EXPECT_TRUE(waitForError(*running, messages::kReleaseTooOld.toUtf8(), seen)) << c.name;
            EXPECT_TRUE(waitForEnd(*running)) << c.name << ": the program ends";
        } else {
            // Waits 3 s for text that never comes, purely to give a repeated check time to happen
            // before the fetch count is read.
            waitForError(*running, "no such text", seen, 3000);
            EXPECT_EQ(running->state(), QProcess::Running) << c.name;
        }
        const QString errors = QString::fromUtf8(seen);
        // An exact count shows the check ran once; a second run would add more fetches.
        EXPECT_EQ(fixture.server.hits(kProbePath), c.fetches) << c.name;
        EXPECT_EQ(errors.contains(QStringLiteral("question: Velquen二维码生成软件升级提示")), c.asks)
            << c.name;
        // None of these texts may appear at start-up, not even when the server has no release
        // file.
        for (const QString &quiet :
             {messages::kNoUpdateFound, messages::kAlreadyLatest, messages::kServerUnreachable})
            EXPECT_FALSE(errors.contains(quiet)) << c.name << ": the start-up check keeps quiet";
        running->kill();
        running->waitForFinished();
    }
}
