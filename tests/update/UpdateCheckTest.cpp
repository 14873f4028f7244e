// The update check against a real HTTP server on the loopback address: the probe, the
// release file and the outcomes of a check, up to the answer to the question.
#include "UpdateFixture.h"
#include "settings/IniFile.h"
#include "update/UpdateMessages.h"
#include "update/UrlProbe.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;
using namespace kodrix::update;
using Mode = Answer::Mode;

namespace {

// Runs `probe` on `address` to its end; what it finished with.
std::optional<bool> probeToTheEnd(UrlProbe &probe, const QString &address, int timeoutMs) {
    // Runs a local event loop until the probe's finished signal quits it. The optional then holds
    // the result that signal carried.
    std::optional<bool> answers;
    QEventLoop loop;
    QObject::connect(&probe, &UrlProbe::finished, &loop, [&](bool result) {
        answers = result;
        loop.quit();
    });
    probe.start(address, timeoutMs);
    loop.exec();
    return answers;
}

} // namespace

// Each case uses a new server answering /v.ini, with 200 ms given to probeToTheEnd as the probe's
// time-out.
TEST(UrlProbe, AnswersOnSuccessAndRefusalAndRetriesOnlyTimeOutsAndNonHttp) {
    struct Case {
        const char *name;
        Answer answer;
        bool answers;
        int attempts;
        bool reachedServer;
    };
    // 200, 204, 401 and 403 count as answered, and 400, 404 and 500 as not answered, each after a
    // single attempt. Only silence, non-HTTP replies and the trickle use all kMaxAttempts and do
    // not count as reaching the server. The trickled headers alone run to dozens of bytes at 20 ms
    // each.
    const Case cases[] = {
        {"200", {200, "x"}, true, 1, true},
        {"204", {204, {}}, true, 1, true},
        {"401", {401, {}}, true, 1, true},
        {"403", {403, {}}, true, 1, true},
        {"400", {400, {}}, false, 1, true},
        {"404", {404, {}}, false, 1, true},
        {"500", {500, {}}, false, 1, true},
        {"slower than the time-out", {200, {}, Mode::Silent}, false, UrlProbe::kMaxAttempts, false},
        {"not HTTP", {200, {}, Mode::Garbage}, false, UrlProbe::kMaxAttempts, false},
        // Each byte comes well within the time-out, the whole answer long after it.
        {"trickled answer", {200, {}, Mode::Drip}, false, UrlProbe::kMaxAttempts, false},
    };
    for (const Case &c : cases) {
        LocalHttpServer server;
        server.answer(QStringLiteral("/v.ini"), c.answer);
        QNetworkAccessManager network;
        UrlProbe probe(network, std::chrono::milliseconds(10));
        // Without a scheme: the probe puts "http://" in front.
        EXPECT_EQ(probeToTheEnd(probe, server.base().mid(7) + QStringLiteral("v.ini"), 200), c.answers)
            << c.name;
        EXPECT_EQ(probe.attempts(), c.attempts) << c.name;
        EXPECT_EQ(probe.reachedServer(), c.reachedServer) << c.name;
        // There is at least one hit for each attempt, since the server counts every request whose
        // headers arrived.
        EXPECT_GE(server.hits(QStringLiteral("/v.ini")), c.attempts) << c.name;
    }
}

// Listening and then closing again yields a loopback port with nothing behind it, so the
// connection is refused. A refusal gets a single attempt, unlike a time-out.
TEST(UrlProbe, ClosedPortIsNotRetried) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    QNetworkAccessManager network;
    UrlProbe probe(network, std::chrono::milliseconds(10));
    EXPECT_EQ(probeToTheEnd(probe, QStringLiteral("127.0.0.1:%1/v.ini").arg(port), 500), false);
    EXPECT_EQ(probe.attempts(), 1);
    EXPECT_FALSE(probe.reachedServer());
}

TEST(UpdateCheck, OutcomesUpToTheQuestion) {
    struct Case {
        const char *name;
        Answer probe;
        std::optional<ReleaseFields> release; // served as the release file when given
        Reply reply;
        Outcome outcome;
        bool newerFound;
        // The message stays empty in cases that do not check its text.
        QString message = {};
    };
    // This is one character more than a value may hold. "Longest value allowed" takes two off and
    // adds one digit, giving exactly kMaxValueBytes characters.
    const QString longer(IniFile::kMaxValueBytes + 1, QLatin1Char('0'));
    // Builds a release file with a latest release and, when given, a minimum release.
    auto latest = [](const char *number, const char *minimum = nullptr) {
        ReleaseFields fields{{QStringLiteral("最新版本"), QString::fromLatin1(number)}};
        if (minimum)
            fields.push_back({QStringLiteral("最低版本"), QString::fromLatin1(minimum)});
        return fields;
    };
    // The cases treat this build's release as equal to 3.1: 3.10 and 2.9 are up to date, while 3.2
    // and 10 are newer. A minimum equal to it (3.10) or one that is not a number still allows
    // declining, but 3.2 makes the program end. A 404 or 500 probe means no update, and silence or
    // a non-HTTP reply means the server is unreachable.
    const Case cases[] = {
        {"no release file", {404, {}}, std::nullopt, Reply::None, Outcome::NoUpdateFound, false},
        {"server error", {500, {}}, std::nullopt, Reply::None, Outcome::NoUpdateFound, false},
        {"server slower than the time-out",
         {200, {}, Mode::Silent},
         std::nullopt,
         Reply::None,
         Outcome::Unreachable,
         false},
        {"no HTTP server", {200, {}, Mode::Garbage}, std::nullopt, Reply::None, Outcome::Unreachable, false},
        {"probe refused, release file refused", {403, {}}, std::nullopt, Reply::None, Outcome::Failed, false},
        {"release file far too large",
         {200, QByteArray(2 * 1024 * 1024, 'x')},
         std::nullopt,
         Reply::None,
         Outcome::Failed,
         false},
        {"no latest release",
         {200, {}},
         ReleaseFields{{QStringLiteral("最低版本"), QStringLiteral("9")}},
         Reply::None,
         Outcome::Failed,
         false},
        {"latest release not a number", {200, {}}, latest("3.2beta"), Reply::None, Outcome::Failed, false},
        // Cut to its first 2,047 bytes it would read as 0, an older release.
        {"latest release longer than a value may be",
         {200, {}},
         ReleaseFields{{QStringLiteral("最新版本"), longer + QStringLiteral("9")}},
         Reply::None,
         Outcome::Failed,
         false,
         messages::releaseFileFailed(messages::releaseValueTooLong(QStringLiteral("最新版本")))},
        {"notes longer than a value may be",
         {200, {}},
         ReleaseFields{{QStringLiteral("最新版本"), QStringLiteral("3.2")},
                       {QStringLiteral("更新说明"), longer}},
         Reply::None,
         Outcome::Failed,
         false,
         messages::releaseFileFailed(messages::releaseValueTooLong(QStringLiteral("更新说明")))},
        {"longest value allowed",
         {200, {}},
         ReleaseFields{{QStringLiteral("最新版本"), longer.mid(2) + QStringLiteral("2")}},
         Reply::None,
         Outcome::UpToDate,
         false},
        {"3.10 is 3.1", {200, {}}, latest("3.10"), Reply::None, Outcome::UpToDate, false},
        {"older", {200, {}}, latest("2.9"), Reply::None, Outcome::UpToDate, false},
        {"3.2 declined, no minimum", {200, {}}, latest("3.2"), Reply::Decline, Outcome::Declined, true},
        {"10 declined, minimum below",
         {200, {}},
         latest("10", "3.0"),
         Reply::Decline,
         Outcome::Declined,
         true},
        {"declined, minimum equal",
         {200, {}},
         latest("3.2", "3.10"),
         Reply::Decline,
         Outcome::Declined,
         true},
        {"declined, minimum not a number",
         {200, {}},
         latest("3.2", "x"),
         Reply::Decline,
         Outcome::Declined,
         true},
        {"declined, minimum above", {200, {}}, latest("3.2", "3.2"), Reply::Decline, Outcome::MustEnd, true},
    };
    // A version.ini already lies in the program folder, and each case checks whether it was kept
    // or replaced.
    const QByteArray earlierCopy = releaseFileText({{QStringLiteral("最新版本"), QStringLiteral("3.1")}});
    for (const Case &c : cases) {
        UpdateFixture fixture;
        fixture.folder.write(QStringLiteral("version.ini"), earlierCopy);
        fixture.server.answer(kProbePath, c.probe);
        if (c.release)
            fixture.serveRelease(*c.release);
        // The reply is the answer to the question whether to update. Cases that never get as far
        // as the question pass Reply::None.
        const CheckRun run = fixture.run(c.reply);
        EXPECT_EQ(run.outcome, c.outcome) << c.name << ": " << run.message.toStdString();
        EXPECT_EQ(run.newerFound, c.newerFound) << c.name;
        // No outcome here starts another program, MustEnd included.
        EXPECT_TRUE(run.launches.empty()) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(run.message, c.message) << c.name;
        }
        // The program folder's copy is replaced only by a release file that could be read.
        const bool read = c.release && c.outcome != Outcome::Failed;
        EXPECT_EQ(fixture.folder.read(QStringLiteral("version.ini")),
                  read ? releaseFileText(*c.release) : earlierCopy)
            << c.name;
    }
}

// The release file is over 2,000 bytes sent at one byte per 20 ms, so it would take over 40
// seconds. The check fails as too slow against a 300 ms deadline that each single byte easily
// meets.
TEST(UpdateCheck, ReleaseFileTrickledInPassesItsDeadline) {
    UpdateFixture fixture;
    // Its own channel, so that only the release file trickles, not the probe.
    fixture.server.answer(QStringLiteral("/soft/ewm/versiontk1.ini"), Answer{200, "probe"});
    QByteArray release = releaseFileText({{QStringLiteral("最新版本"), QStringLiteral("3.2")}});
    // This padding makes the trickle last far longer than the deadline.
    release += QByteArray(2000, ';');
    fixture.server.answer(QStringLiteral("/soft/ewm/tk1version.ini"), Answer{200, release, Mode::Drip});
    UpdateOptions options = fixture.options();
    options.channel = channelCode(Channel::Tervik1);
    options.releaseFileDeadline = std::chrono::milliseconds(300);
    const CheckRun run = fixture.run(Reply::Decline, Trigger::User, options);
    EXPECT_EQ(run.outcome, Outcome::Failed);
    EXPECT_EQ(run.message, messages::releaseFileFailed(messages::kReleaseFileTooSlow));
    EXPECT_FALSE(run.newerFound);
    // The folder had no version.ini before, and a release file that could not be read must not
    // create one.
    EXPECT_FALSE(QFile::exists(fixture.folder.file(QStringLiteral("version.ini"))));
}

// The test sets answers only on the two Tervik1 paths. Finding the newer release and copying the
// file to version.ini therefore shows that the check asked for those paths.
TEST(UpdateCheck, ChannelTk1AsksForItsOwnFiles) {
    UpdateFixture fixture;
    const QByteArray release = releaseFileText({{QStringLiteral("最新版本"), QStringLiteral("3.2")}});
    fixture.server.answer(QStringLiteral("/soft/ewm/versiontk1.ini"), Answer{200, "probe"});
    fixture.server.answer(QStringLiteral("/soft/ewm/tk1version.ini"), Answer{200, release});
    UpdateOptions options = fixture.options();
    options.channel = channelCode(Channel::Tervik1);
    const CheckRun run = fixture.run(Reply::Decline, Trigger::StartUp, options);
    EXPECT_TRUE(run.newerFound);
    EXPECT_EQ(fixture.folder.read(QStringLiteral("version.ini")), release);
}

TEST(UpdateCheck, SecondStartWhileOneRunsIsRefused) {
    UpdateFixture fixture;
    // A silent probe keeps the first check running while the second start is tried.
    fixture.server.answer(kProbePath, Answer{200, {}, Mode::Silent});
    UpdateChecker checker(fixture.options());
    EXPECT_TRUE(checker.start(Trigger::StartUp));
    // The second start is refused while the first check runs, and the running check keeps its
    // StartUp trigger.
    EXPECT_FALSE(checker.start(Trigger::User));
    EXPECT_EQ(checker.trigger(), Trigger::StartUp);
    EXPECT_TRUE(checker.isRunning());
}
