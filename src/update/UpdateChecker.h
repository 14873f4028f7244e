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
    explicit UpdateOptions(ProgramFolder programFolder) : folder(std::move(programFolder)) {}

    ProgramFolder folder;
    QString baseAddress = defaultBaseAddress();
    QString channel;
    QByteArray publicKey = builtInPublicKey();
    std::chrono::milliseconds retryPause = std::chrono::seconds(2);
    int probeTimeoutMs = 5000;
    int transferTimeoutMs = 30000;
    qint64 maxDownloadBytes = kMaxDownloadBytes;
    // Handed to the new release when it is started (its start-up does not read it).
    QString runningExecutable;
    Launcher launcher = launchDetached;
};

enum class Trigger { User, StartUp };

enum class Outcome {
    NoUpdateFound, // the probe address does not answer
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
    ReleaseInfo release_;
    Trigger trigger_ = Trigger::User;
    bool running_ = false;
    bool awaitingAnswer_ = false;
    std::optional<qint64> startedProcess_;
};

} // namespace kodrix::update
