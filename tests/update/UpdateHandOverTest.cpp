// The whole way from a running release to the next: the running program's folder gets the
// new executable from a local server, verified and started; the new one closes the old
// one, takes the place of "Kodrix" and runs on, answering a close request.
#include "UpdateFixture.h"
#include "app/SelfReplace.h"
#include "common/SingleInstance.h"
#include "support/InstalledProgram.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace kodrix;
using namespace kodrix::test;
using namespace kodrix::update;

namespace {

constexpr int kWaitMs = 20000;

bool processAlive(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

bool waitFor(const std::function<bool()> &condition) {
    QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

} // namespace

TEST(UpdateHandOver, NewReleaseFromTheServerReplacesTheRunningOne) {
    UpdateFixture fixture;
    const TempFolder runtime;
    // Everything started from here, the new release included, meets only this test's lock.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    const QByteArray oldRelease = builtProgramWith("release 3.1");
    const QByteArray newRelease = builtProgramWith("release 3.2");
    ASSERT_GT(oldRelease.size(), 1000);
    const QString installed = fixture.folder.file(QStringLiteral("Kodrix"));
    installProgram(fixture.folder, oldRelease);

    const auto running = startProgram(installed, runtime.path());
    QByteArray seen;
    ASSERT_TRUE(waitForError(*running, "main window shown", seen)) << seen.toStdString();

    ReleaseFields fields =
        signedReleaseFields(newRelease, fixture.key, fixture.server.base() + QStringLiteral("stup"));
    fields.push_back({QStringLiteral("最新版本"), QStringLiteral("3.2")});
    fixture.serveRelease(fields);
    fixture.server.answer(QStringLiteral("/stup"), Answer{200, newRelease});

    UpdateOptions options = fixture.options();
    options.runningExecutable = installed;
    UpdateChecker checker(options);
    std::optional<Outcome> outcome;
    QString message;
    QEventLoop loop;
    QObject::connect(&checker, &UpdateChecker::newerReleaseFound, [&] { checker.accept(); });
    QObject::connect(&checker, &UpdateChecker::finished, &loop, [&](Outcome o, const QString &m) {
        outcome = o;
        message = m;
        loop.quit();
    });
    checker.start(Trigger::User);
    loop.exec();
    ASSERT_EQ(outcome, Outcome::Started) << message.toStdString();
    const qint64 pid = checker.startedProcess().value();

    EXPECT_TRUE(waitForEnd(*running)) << "the old release closes";
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(fixture.folder.file(QStringLiteral("stup"))); }));
    EXPECT_EQ(fixture.folder.read(QStringLiteral("Kodrix")), newRelease) << "the new release is installed";
    EXPECT_TRUE(QFileInfo(installed).isExecutable());
    EXPECT_TRUE(processAlive(pid)) << "the new release runs on";
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
              QFileInfo(installed).absoluteFilePath());

    // It answers as a running instance does: it takes a close request and ends.
    EXPECT_TRUE(waitFor([] {
        return requestRunningInstanceClose(SingleInstanceLock::closeServerName(), std::chrono::seconds(2));
    }));
    EXPECT_TRUE(waitFor([&] { return !processAlive(pid); }));
    if (processAlive(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}
