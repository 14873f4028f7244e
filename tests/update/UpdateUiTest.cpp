// The update as the window offers it: which messages appear for which start, the question,
// the progress panel and the end of a release below the minimum.
#include "UpdateFixture.h"
#include "update/SizeText.h"
#include "update/UpdateMessages.h"
#include "update/ui/UpdateController.h"
#include "update/ui/UpdatePanel.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;
using namespace kodrix::update;

namespace {

// Path the signed release record points its download at; tests register the download's answer on
// it and count requests to it.
const QString kDownloadPath = QStringLiteral("/stup-3.2");

// Everything one runInWindow call saw, from the dialog callbacks, the launcher, the checkEnded
// signal and the panel at the end.
struct WindowRun {
    std::optional<Outcome> outcome;
    QStringList told;
    QStringList asked; // captions of the questions
    bool ended = false;
    bool panelShownAtStart = false; // the panel was up when the new release was started
    int launches = 0;
    QString panelLine;
    int progressValue = 0;
    int progressMaximum = 0;
};

// Runs one check through a controller on a window, answering the question with `ok`.
WindowRun runInWindow(UpdateFixture &fixture, Trigger trigger, bool ok, int clicks = 1,
                      bool installed = false) {
    WindowRun run;
    QWidget window;
    window.resize(843, 616);
    window.show();
    // Starts null because the launcher lambda is built before the controller exists; it is filled
    // in before any check can start.
    UpdateController *controllerPointer = nullptr;
    UpdateOptions options = fixture.options();
    options.installed = installed;
    // Counts launches and records whether the panel was visible at that moment, so a test can
    // require the progress panel to still be up when the new release starts.
    options.launcher = [&](const QString &, const QStringList &, const QString &) {
        ++run.launches;
        run.panelShownAtStart = controllerPointer->panel()->isVisible();
        return std::optional<qint64>(4242);
    };
    // The three callbacks record every message, every question caption and every request to end,
    // and answer each question with `ok`.
    UpdateDialogs dialogs{[&](const QString &text) { run.told << text; },
                          [&](const QString &caption, const QString &) {
                              run.asked << caption;
                              return ok;
                          },
                          [&] { run.ended = true; }};
    UpdateController controller(&window, options, dialogs);
    controllerPointer = &controller;
    QEventLoop loop;
    QObject::connect(&controller, &UpdateController::checkEnded, &loop, [&](Outcome outcome) {
        run.outcome = outcome;
        loop.quit();
    });
    // Quits the loop after 20 seconds if checkEnded never fires; run.outcome then stays empty and
    // the outcome expectation fails instead of hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // With clicks above one, the repeated calls are made while the first check is still running,
    // because the loop only starts on the next line.
    for (int i = 0; i < clicks; ++i)
        trigger == Trigger::User ? controller.checkRequestedByUser() : controller.scheduleStartUpCheck();
    loop.exec();
    // Every check is expected to hide the panel and leave it at this size, whatever the outcome.
    EXPECT_FALSE(controller.panel()->isVisible()) << "the panel is hidden again";
    EXPECT_EQ(controller.panel()->size(), QSize(793, 73));
    run.panelLine = controller.panel()->lineText();
    run.progressValue = controller.panel()->progressValue();
    run.progressMaximum = controller.panel()->progressMaximum();
    return run;
}

} // namespace

// The message only appears for a user-started check, while a start-up check stays silent. The
// exceptions are the too-old case, which tells and ends even at start-up, and "user, no number",
// which fails silently.
TEST(UpdateWindow, MessagesDependOnWhoStartedTheCheck) {
    const QByteArray release = "\x7f"
                               "ELF release 3.2";
    struct Case {
        const char *name;
        Trigger trigger;
        std::optional<const char *> latest; // nothing: no release file
        const char *minimum;
        bool downloadIntact;
        bool ok;
        Outcome outcome;
        QStringList told;
        bool ended;
    };
    // The fields are name, trigger, latest number, minimum, download intact, answer, outcome,
    // messages and ended. Only rows with latest "3.2" reach the question; "3.1" and "3.10" both
    // count as up to date here. Declining with minimum "3.1" is a plain decline, while minimum
    // "3.2" forces the end.
    const Case cases[] = {
        {"user, no release file",
         Trigger::User,
         std::nullopt,
         "",
         true,
         true,
         Outcome::NoUpdateFound,
         {messages::kNoUpdateFound},
         false},
        {"start-up, no release file",
         Trigger::StartUp,
         std::nullopt,
         "",
         true,
         true,
         Outcome::NoUpdateFound,
         {},
         false},
        {"user, up to date",
         Trigger::User,
         "3.10",
         "",
         true,
         true,
         Outcome::UpToDate,
         {messages::kAlreadyLatest},
         false},
        {"start-up, up to date", Trigger::StartUp, "3.1", "", true, true, Outcome::UpToDate, {}, false},
        {"user, no number", Trigger::User, "", "", true, true, Outcome::Failed, {}, false},
        {"user, accepted", Trigger::User, "3.2", "", true, true, Outcome::Started, {}, false},
        {"user, accepted, damaged download",
         Trigger::User,
         "3.2",
         "",
         false,
         true,
         Outcome::NotInstalled,
         {messages::kHashMismatch},
         false},
        {"start-up, accepted, damaged download",
         Trigger::StartUp,
         "3.2",
         "",
         false,
         true,
         Outcome::NotInstalled,
         {},
         false},
        {"declined", Trigger::User, "3.2", "3.1", true, false, Outcome::Declined, {}, false},
        {"declined below the minimum",
         Trigger::StartUp,
         "3.2",
         "3.2",
         true,
         false,
         Outcome::MustEnd,
         {messages::kReleaseTooOld},
         true},
    };
    for (const Case &c : cases) {
        UpdateFixture fixture;
        // Without a latest number no release file is served at all, which gives NoUpdateFound.
        if (c.latest) {
            ReleaseFields fields =
                signedReleaseFields(release, fixture.key, fixture.server.base() + kDownloadPath.mid(1));
            fields.push_back({QStringLiteral("最新版本"), QString::fromLatin1(*c.latest)});
            fields.push_back({QStringLiteral("最低版本"), QString::fromLatin1(c.minimum)});
            fixture.serveRelease(fields);
        }
        // Appending one byte makes the served file differ from the one the record was signed for,
        // which gives NotInstalled.
        fixture.server.answer(kDownloadPath, Answer{200, c.downloadIntact ? release : release + "!"});
        const WindowRun run = runInWindow(fixture, c.trigger, c.ok);
        EXPECT_EQ(run.outcome, c.outcome) << c.name;
        EXPECT_EQ(run.told, c.told) << c.name;
        EXPECT_EQ(run.ended, c.ended) << c.name;
        // The question is expected exactly when the latest number is "3.2", whatever the answer
        // given.
        const bool asked = c.latest && QByteArray(*c.latest) == "3.2";
        EXPECT_EQ(run.asked,
                  asked ? QStringList{QStringLiteral("Velquen二维码生成软件升级提示")} : QStringList())
            << c.name;
        EXPECT_EQ(run.launches, c.outcome == Outcome::Started ? 1 : 0) << c.name;
        // For a started update the panel line must report the full size as received, e.g.
        // formatSize(n) of formatSize(n), and the bar must be at its maximum.
        if (c.outcome == Outcome::Started) {
            EXPECT_TRUE(run.panelShownAtStart) << c.name;
            const QString size = formatSize(release.size());
            EXPECT_EQ(run.panelLine, messages::progressReceived(size, size)) << c.name;
            EXPECT_GT(run.progressMaximum, 0) << c.name;
            EXPECT_EQ(run.progressValue, run.progressMaximum) << c.name << ": the bar is full";
        }
    }
}

TEST(UpdateWindow, NoServerIsSaidOnlyToTheUser) {
    const std::pair<Trigger, QStringList> cases[] = {
        {Trigger::User, {messages::kServerUnreachable}},
        {Trigger::StartUp, {}},
    };
    for (const auto &[trigger, told] : cases) {
        UpdateFixture fixture;
        // The probe path gets non-HTTP bytes, so the server counts as unreachable; only the user
        // hears about it.
        fixture.server.answer(kProbePath, Answer{200, {}, Answer::Mode::Garbage}); // no HTTP server there
        const WindowRun run = runInWindow(fixture, trigger, true);
        EXPECT_EQ(run.outcome, Outcome::Unreachable);
        EXPECT_EQ(run.told, told);
    }
}

// Three clicks must still run one check, giving one message and two requests.
TEST(UpdateWindow, ClickWhileACheckRunsStartsNoOther) {
    UpdateFixture fixture;
    fixture.serveRelease({{QStringLiteral("最新版本"), QStringLiteral("3.1")}});
    const WindowRun run = runInWindow(fixture, Trigger::User, true, /*clicks=*/3);
    EXPECT_EQ(run.told, QStringList{messages::kAlreadyLatest});
    // A second check would double both the requests and the message.
    EXPECT_EQ(fixture.server.hits(kProbePath), 2) << "one probe and one release file fetch";
}

// Installed copies are only told where the new release is. They are never asked, and never
// download or launch anything.
TEST(UpdateWindow, AnInstalledProgramTellsWhereTheNewPackageIsAndReplacesNothing) {
    const QByteArray release = "\x7f"
                               "ELF release 3.2";
    const QString page = QStringLiteral("https://example.invalid/下载/kodrix_3.2_amd64.deb");
    struct Case {
        const char *name;
        QString packageAddress; // empty: not in the release file
        const char *minimum;
        Outcome outcome;
        bool ended;
    };
    // The address from the release file is used when present; otherwise the message must name the
    // server's base address.
    const Case cases[] = {
        {"package address given", page, "", Outcome::Declined, false},
        {"no package address: the server's", {}, "", Outcome::Declined, false},
        {"below the minimum", page, "3.2", Outcome::MustEnd, true},
    };
    for (const Case &c : cases) {
        UpdateFixture fixture;
        ReleaseFields fields =
            signedReleaseFields(release, fixture.key, fixture.server.base() + kDownloadPath.mid(1));
        fields.push_back({QStringLiteral("最新版本"), QStringLiteral("3.2")});
        fields.push_back({QStringLiteral("最低版本"), QString::fromLatin1(c.minimum)});
        // An empty address means the field is left out of the release file entirely, rather than
        // sent empty.
        if (!c.packageAddress.isEmpty())
            fields.push_back({QStringLiteral("安装包地址"), c.packageAddress});
        fixture.serveRelease(fields);
        fixture.server.answer(kDownloadPath, Answer{200, release});
        const WindowRun run = runInWindow(fixture, Trigger::StartUp, true, 1, /*installed=*/true);
        EXPECT_EQ(run.outcome, c.outcome) << c.name;
        EXPECT_TRUE(run.asked.isEmpty()) << c.name << ": nothing to say yes to";
        ASSERT_FALSE(run.told.isEmpty()) << c.name;
        // The first message must contain the address chosen this way and the number "3.2".
        const QString where = c.packageAddress.isEmpty() ? fixture.server.base() : c.packageAddress;
        EXPECT_TRUE(run.told.first().contains(where)) << c.name << ": " << run.told.first().toStdString();
        EXPECT_TRUE(run.told.first().contains(QStringLiteral("3.2"))) << c.name;
        EXPECT_EQ(run.ended, c.ended) << c.name;
        EXPECT_EQ(run.launches, 0) << c.name;
        // No request to the download path and no "stup" file in the fixture folder: nothing was
        // fetched or written.
        EXPECT_EQ(fixture.server.hits(kDownloadPath), 0) << c.name;
        EXPECT_FALSE(QFileInfo::exists(fixture.folder.file(QStringLiteral("stup")))) << c.name;
    }
}
