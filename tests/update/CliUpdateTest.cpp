// kodrix-cli update-check against a local server: its words and its exit codes.
#include "UpdateFixture.h"
#include "support/CliRunner.h"
#include "update/UpdateMessages.h"

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;
using namespace kodrix::update;

namespace {

// Runs update-check on its own runtime folder; the server's address comes from the
// environment only when `baseFromEnvironment` is given.
CliRun runTool(const QString &programFolder, const QStringList &arguments,
               const QString &baseFromEnvironment) {
    // A new runtime folder, and with it its own instance lock, is made for each call. It is
    // removed when the call returns.
    const TempFolder runtime;
    return runCli(programFolder, runtime.path(), QStringList{QStringLiteral("update-check")} + arguments,
                  [&](QProcessEnvironment &environment) {
                      // The test environment points the tool at a closed local port. Dropping that
                      // leaves only --base, or the given base, to choose the server.
                      environment.remove(QStringLiteral("KODRIX_UPDATE_BASE_URL"));
                      if (!baseFromEnvironment.isEmpty())
                          environment.insert(QStringLiteral("KODRIX_UPDATE_BASE_URL"), baseFromEnvironment);
                  });
}

} // namespace

TEST(CliUpdateCheck, ExitCodesAndWords) {
    // These are the bytes served at /stup-new as the download in the signature case.
    const QByteArray release = "\x7f"
                               "ELF new release";
    struct Case {
        const char *name;
        std::optional<ReleaseFields> served; // nothing: no release file on the server
        QStringList arguments;
        bool baseFromEnvironment;
        int exitCode;
        QStringList out; // texts standard output holds
        QString err;     // text standard error holds
    };
    // Builds a release file with the given latest-release number and fixed notes, which the "newer
    // release" case expects back through notesLine.
    auto latest = [](const char *number) {
        return ReleaseFields{{QStringLiteral("最新版本"), QString::fromLatin1(number)},
                             {QStringLiteral("更新说明"), QStringLiteral("打印更快")}};
    };
    UpdateFixture fixture;
    const QString base = fixture.server.base();
    // This file is signed with the fixture's test key and points at /stup-new. The case expects
    // kBadSignature from the built tool, which does not take that key as its own.
    ReleaseFields signedByTestKey =
        signedReleaseFields(release, fixture.key, base + QStringLiteral("stup-new"));
    // 3.2 counts as newer in the "newer release" case, so this file takes the check as far as the
    // download and its signature.
    signedByTestKey.push_back({QStringLiteral("最新版本"), QStringLiteral("3.2")});
    fixture.server.answer(QStringLiteral("/stup-new"), Answer{200, release});

    const Case cases[] = {
        {"up to date",
         latest("3.10"),
         {QStringLiteral("--base"), base},
         false,
         0,
         {messages::kAlreadyLatest},
         {}},
        {"newer release",
         latest("3.2"),
         {QStringLiteral("--base"), base},
         false,
         2,
         {messages::newerRelease(QStringLiteral("3.2")), messages::notesLine(QStringLiteral("打印更快"))},
         {}},
        {"no release file",
         std::nullopt,
         {QStringLiteral("--base"), base},
         false,
         3,
         {messages::kNoUpdateFound},
         {}},
        {"no server at all",
         std::nullopt,
         {QStringLiteral("--base"), QStringLiteral("http://127.0.0.1:1/")},
         false,
         1,
         {},
         messages::kServerUnreachable},
        {"latest release not a number",
         latest("三点二"),
         {QStringLiteral("--base"), base},
         false,
         1,
         {},
         messages::kBadReleaseNumber},
        {"base address from the environment",
         latest("3.2"),
         {},
         true,
         2,
         {messages::newerRelease(QStringLiteral("3.2"))},
         {}},
        {"download signed by a key that is not the build's",
         signedByTestKey,
         {QStringLiteral("--base"), base, QStringLiteral("--download")},
         false,
         1,
         {},
         messages::kBadSignature},
        {"unknown option", latest("3.2"), {QStringLiteral("--bogus")}, false, 1, {}, {}},
    };
    // The fixture and its server serve every case, while each case gets its own program folder.
    for (const Case &c : cases) {
        TempFolder folder; // a program folder: the tool refuses one without its database
        ASSERT_TRUE(writeFreshDatabase(folder.file(QStringLiteral("data.mdb"))));
        // With nothing to serve, the probe path answers 404, which the "no release file" case
        // expects as exit code 3.
        if (c.served)
            fixture.serveRelease(*c.served);
        else
            fixture.server.answer(kProbePath, Answer{404, {}});
        // Without the flag the tweak gets an empty base and inserts no address, so only --base can
        // name a server.
        const CliRun run = runTool(folder.path(), c.arguments, c.baseFromEnvironment ? base : QString());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n"
                                            << run.out.toStdString() << run.err.toStdString();
        for (const QString &text : c.out)
            EXPECT_TRUE(run.out.contains(text)) << c.name << ": " << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << c.name << ": " << run.err.toStdString();
        // No case may leave a file named stup in the program folder, not even the download whose
        // signature is rejected.
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("stup")))) << c.name;
    }
}
