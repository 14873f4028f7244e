// kodrix-cli update-check [--base URL] [--download]
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "update/UpdateChecker.h"
#include "update/UpdateMessages.h"

#include <QEventLoop>

namespace kodrix::cli {

namespace {
// Exit codes: 0 when up to date or when a download was saved, 1 on any failure (bad arguments
// included), 2 when a newer release is found without --download, and 3 when no update is found.
constexpr int kUpToDate = 0;
constexpr int kFailed = 1;
constexpr int kNewerRelease = 2;
constexpr int kNoUpdateFound = 3;
} // namespace

int runUpdateCheck(CliContext &context, const QStringList &arguments) {
    using namespace kodrix::update;
    UpdateOptions options{context.folder(), context.installed()};
    bool download = false;
    // --base needs a following argument; any other argument prints the usage and exits with
    // kFailed.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--download") {
            download = true;
        } else if (arguments[i] == u"--base" && i + 1 < arguments.size()) {
            options.baseAddress = arguments[++i];
        } else {
            printError(text::kUpdateCheckUsage);
            return kFailed;
        }
    }

    UpdateChecker checker(options);
    // Stays kFailed unless one of the handlers below sets it.
    int exitCode = kFailed;
    QEventLoop loop;
    // With --download the loop is left running, so the finished signal, e.g. Saved, sets the exit
    // code and ends the loop.
    QObject::connect(&checker, &UpdateChecker::newerReleaseFound, &loop, [&](const ReleaseInfo &release) {
        printLine(messages::newerRelease(release.latestRelease));
        printLine(messages::notesLine(release.notes));
        if (context.installed())
            printLine(messages::installedNotReplaced(checker.packageAddress()));
        if (download) {
            checker.accept(UpdateChecker::AfterDownload::Keep);
            return;
        }
        exitCode = kNewerRelease;
        loop.quit();
    });
    // Any outcome without its own case prints the checker's message on stderr and fails.
    QObject::connect(&checker, &UpdateChecker::finished, &loop, [&](Outcome outcome, const QString &message) {
        switch (outcome) {
        case Outcome::NoUpdateFound:
            printLine(messages::kNoUpdateFound);
            exitCode = kNoUpdateFound;
            break;
        case Outcome::Unreachable:
            printError(messages::kServerUnreachable);
            exitCode = kFailed;
            break;
        case Outcome::UpToDate:
            printLine(messages::kAlreadyLatest);
            exitCode = kUpToDate;
            break;
        case Outcome::Saved:
            printLine(messages::releaseSaved(checker.downloadedExecutable()));
            exitCode = kUpToDate;
            break;
        default:
            printError(message);
            exitCode = kFailed;
            break;
        }
        loop.quit();
    });
    // exec blocks until one of the handlers quits the loop.
    checker.start(Trigger::User);
    loop.exec();
    return exitCode;
}

} // namespace kodrix::cli
