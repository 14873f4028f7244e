#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"
#include "update/ReleaseFile.h"
#include "update/UpdateConfig.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;
class QTimer;

namespace kodrix::update {

class UrlProbe;
class ExecutableDownload;

// Starts a program detached with its arguments in a working folder; its process id, or
// nothing when it could not be started.
using Launcher = std::function<std::optional<qint64>(const QString &program, const QStringList &arguments,
                                                     const QString &workingFolder)>;
std::optional<qint64> launchDetached(const QString &program, const QStringList &arguments,
                                     const QString &workingFolder);

struct UpdateOptions {
    explicit UpdateOptions(ProgramFolder programFolder, bool installedPackage = false)
        : folder(std::move(programFolder)), installed(installedPackage) {}

    ProgramFolder folder;
    // An installed package is upgraded by installing the new package: the check tells of a
    // newer release and where to get it, and never downloads or replaces the program.
    bool installed = false;
    QString baseAddress = defaultBaseAddress();
    QString channel;
    QByteArray publicKey = builtInPublicKey();
    std::chrono::milliseconds retryPause = std::chrono::seconds(2);
    int probeTimeoutMs = 5000;
    // Longest silence in a transfer.
    int transferTimeoutMs = 30000;
    // Overall deadlines, however steadily bytes trickle in: the release file must arrive
    // whole within its deadline; the new release within the base time plus its size (as
    // announced, else the largest allowed) at the minimum rate.
    std::chrono::milliseconds releaseFileDeadline = std::chrono::seconds(30);
    std::chrono::milliseconds downloadBaseTime = std::chrono::seconds(30);
    qint64 minimumDownloadRate = 16 * 1024; // bytes per second
    qint64 maxDownloadBytes = kMaxDownloadBytes;
    // Handed to the new release when it is started (its start-up does not read it).
    QString runningExecutable;
    Launcher launcher = launchDetached;
};

enum class Trigger { User, StartUp };

enum class Outcome {
    NoUpdateFound, // the server answers, but not for the probe address
    Unreachable,   // no server answers the probe address at all
    UpToDate,      // the latest release is not newer than this one
    Declined,      // the user said no, and this release may go on running
    MustEnd,       // the user said no, and this release is below the minimum
    Saved,         // the verified new release is saved, not started
    Started,       // the verified new release is saved and started; it will close this one
    Failed,        // the release file could not be had or read; the window says nothing
    NotInstalled,  // the new release was not downloaded, verified or started; `message` says why
};

// One update check, run asynchronously on the calling thread's event loop:
// probe -> release file -> newerReleaseFound -> accept() or decline() -> download -> finished.
class UpdateChecker final : public QObject {
    Q_OBJECT
  public:
    enum class AfterDownload { Start, Keep };

    explicit UpdateChecker(UpdateOptions options, QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check; false (and nothing happens) while one is running.
    bool start(Trigger trigger);
    bool isRunning() const { return running_; }
    Trigger trigger() const { return trigger_; }
    QString downloadedExecutable() const;
    // Where the new release's package is to be had: the release file's package address, else
    // the update server's base address.
    QString packageAddress() const;
    // The started new release's process id, once Outcome::Started has been reported.
    std::optional<qint64> startedProcess() const { return startedProcess_; }

    // Answers to newerReleaseFound.
    void accept(AfterDownload after = AfterDownload::Start);
    void decline();

  signals:
    void newerReleaseFound(const kodrix::update::ReleaseInfo &release);
    void transferStarted(qint64 totalBytes);
    void transferProgress(qint64 receivedBytes);
    void finished(kodrix::update::Outcome outcome, const QString &message);

  private:
    void onProbed(bool answers);
    void onReleaseFile();
    void onDownloaded(const Status &status, AfterDownload after);
    void finish(Outcome outcome, const QString &message = {});

    UpdateOptions options_;
    QNetworkAccessManager network_;
    std::unique_ptr<UrlProbe> probe_;
    std::unique_ptr<ExecutableDownload> download_;
    QPointer<QNetworkReply> releaseReply_;
    QTimer *releaseDeadline_ = nullptr;
    ReleaseInfo release_;
    Trigger trigger_ = Trigger::User;
    bool running_ = false;
    bool awaitingAnswer_ = false;
    std::optional<qint64> startedProcess_;
};

} // namespace kodrix::update
