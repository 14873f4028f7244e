/*
 * Runs one update check as a chain of asynchronous steps. A UrlProbe asks whether the server is
 * there, a GET fetches the release file, and its latest release number is compared with this
 * program's. After newerReleaseFound is answered, an ExecutableDownload fetches and verifies the
 * new executable, which may then be launched. Each handler hands its helper to deleteLater and
 * then calls either finish, which clears running_ and emits finished, or the next step. release_
 * carries the parsed release info from the release-file step to the download.
 */
#include "update/UpdateChecker.h"

#include "common/ExecutableNames.h"
#include "common/FileWrite.h"
#include "common/ProductInfo.h"
#include "update/ExecutableDownload.h"
#include "update/ReleaseNumber.h"
#include "update/TransferFailure.h"
#include "update/UpdateMessages.h"
#include "update/UrlProbe.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>

namespace kodrix::update {

namespace {
// A release file is a few lines; anything much larger is not one.
constexpr qint64 kMaxReleaseFileBytes = 1024 * 1024;
} // namespace

std::optional<qint64> launchDetached(const QString &program, const QStringList &arguments,
                                     const QString &workingFolder) {
    // The process id is returned only when startDetached reports success.
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, workingFolder, &pid))
        return std::nullopt;
    return pid;
}

UpdateChecker::UpdateChecker(UpdateOptions options, QObject *parent)
    : QObject(parent), options_(std::move(options)), releaseDeadline_(new QTimer(this)) {
    releaseDeadline_->setSingleShot(true);
    // The reply is marked tooSlow before the abort so that onReleaseFile can tell this deadline
    // from other cancellations. The null check covers a timeout that fires after the reply has
    // already been taken.
    connect(releaseDeadline_, &QTimer::timeout, this, [this] {
        if (!releaseReply_)
            return;
        releaseReply_->setProperty("tooSlow", true);
        releaseReply_->abort();
    });
    // The base is normalized once here, so the address helpers can append paths directly.
    options_.baseAddress = normalizedBaseAddress(options_.baseAddress);
    if (options_.runningExecutable.isEmpty())
        options_.runningExecutable = QCoreApplication::applicationFilePath();
}

UpdateChecker::~UpdateChecker() {
    if (releaseReply_) {
        // Disconnecting first keeps the abort's finished signal from reaching onReleaseFile while
        // this object is being destroyed.
        releaseReply_->disconnect(this);
        releaseReply_->abort();
        releaseReply_->deleteLater();
    }
}

QString UpdateChecker::downloadedExecutable() const {
    return options_.folder.file(kDownloadedExecutableName + kExecutableSuffix);
}

QString UpdateChecker::packageAddress() const {
    return release_.packageAddress.isEmpty() ? options_.baseAddress : release_.packageAddress;
}

bool UpdateChecker::start(Trigger trigger) {
    if (running_)
        return false;
    running_ = true;
    trigger_ = trigger;
    // Results of an earlier check are cleared so they cannot carry over into this one.
    release_ = {};
    startedProcess_.reset();
    probe_ = std::make_unique<UrlProbe>(network_, options_.retryPause);
    connect(probe_.get(), &UrlProbe::finished, this, &UpdateChecker::onProbed);
    probe_->start(probeAddress(options_.baseAddress, options_.channel), options_.probeTimeoutMs);
    return true;
}

void UpdateChecker::onProbed(bool answers) {
    const bool reachedServer = probe_->reachedServer();
    // The probe is emitting the signal that called this slot, so it is deleted later rather than
    // now; reachedServer is read before that.
    probe_.release()->deleteLater();
    if (!answers)
        return finish(reachedServer ? Outcome::NoUpdateFound : Outcome::Unreachable);
    QNetworkRequest request{QUrl(releaseFileAddress(options_.baseAddress, options_.channel))};
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; Kodrix)"));
    request.setRawHeader("Accept", "text/html, */*");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(options_.transferTimeoutMs);
    releaseReply_ = network_.get(request);
    connect(releaseReply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The abort happens as soon as the bytes received, or the announced total, pass 1 MiB.
        if (received > kMaxReleaseFileBytes || total > kMaxReleaseFileBytes) {
            releaseReply_->setProperty("tooLarge", true);
            releaseReply_->abort();
        }
    });
    connect(releaseReply_, &QNetworkReply::finished, this, &UpdateChecker::onReleaseFile);
    // The overall deadline is separate from the transfer timeout, which only limits silence
    // between bytes.
    releaseDeadline_->start(options_.releaseFileDeadline);
}

void UpdateChecker::onReleaseFile() {
    QNetworkReply *reply = releaseReply_;
    // releaseReply_ is cleared first so that the deadline lambda and the destructor no longer act
    // on this reply.
    releaseReply_ = nullptr;
    reply->deleteLater();
    releaseDeadline_->stop();
    // The flags are checked before error(), because an aborted reply also reports an error, which
    // would hide the real reason.
    if (reply->property("tooLarge").toBool())
        return finish(Outcome::Failed, messages::releaseFileFailed(messages::kReleaseFileTooLarge));
    if (reply->property("tooSlow").toBool())
        return finish(Outcome::Failed, messages::releaseFileFailed(messages::kReleaseFileTooSlow));
    if (reply->error() != QNetworkReply::NoError)
        return finish(Outcome::Failed, messages::releaseFileFailed(transferFailure(*reply)));
    // Read from memory first: the program folder keeps its copy unless the new one is usable.
    const QByteArray bytes = reply->readAll();
    Result<ReleaseInfo> parsed = parseReleaseFile(bytes);
    if (!parsed)
        return finish(Outcome::Failed, messages::releaseFileFailed(parsed.error()));
    release_ = std::move(parsed).value();
    // Example: a latest release of "3.2" against a running "3.10" gives 1, because 3.2 is greater
    // than 3.1.
    const auto order = compareReleaseNumbers(release_.latestRelease, QStringView(kProductRelease));
    if (!order)
        return finish(Outcome::Failed, messages::kBadReleaseNumber);
    // The file is saved only after it has parsed and its number compared. A bad file never
    // replaces the folder's copy, and a good one is kept even when nothing newer is found.
    if (const Status saved = writeFileAtomically(options_.folder.file(kReleaseFileName), bytes); !saved)
        return finish(Outcome::Failed, messages::releaseFileFailed(saved.error()));
    if (*order <= 0)
        return finish(Outcome::UpToDate);
    // The flag is set before the emit because the receiver may answer accept or decline from
    // inside its slot.
    awaitingAnswer_ = true;
    emit newerReleaseFound(release_);
}

void UpdateChecker::decline() {
    if (!awaitingAnswer_)
        return;
    awaitingAnswer_ = false;
    // A minimum that is empty or not a number asks for nothing.
    const auto order = compareReleaseNumbers(release_.minimumRelease, QStringView(kProductRelease));
    // MustEnd requires a minimum that is a number strictly above the running release.
    finish(order && *order > 0 ? Outcome::MustEnd : Outcome::Declined);
}

void UpdateChecker::accept(AfterDownload after) {
    if (!awaitingAnswer_)
        return;
    awaitingAnswer_ = false;
    // An installed program is never downloaded or replaced; the user is pointed to the package
    // address instead.
    if (options_.installed)
        return finish(Outcome::NotInstalled, messages::installedNotReplaced(packageAddress()));
    download_ = std::make_unique<ExecutableDownload>(
        network_, downloadedExecutable(),
        ExecutableDownload::Limits{options_.maxDownloadBytes, options_.transferTimeoutMs,
                                   options_.downloadBaseTime, options_.minimumDownloadRate});
    connect(download_.get(), &ExecutableDownload::transferStarted, this, &UpdateChecker::transferStarted);
    connect(download_.get(), &ExecutableDownload::transferProgress, this, &UpdateChecker::transferProgress);
    connect(download_.get(), &ExecutableDownload::finished, this,
            [this, after](const Status &status) { onDownloaded(status, after); });
    download_->start(release_, options_.publicKey);
}

void UpdateChecker::onDownloaded(const Status &status, AfterDownload after) {
    // Same pattern as the probe: this slot runs from the download's own finished signal.
    download_.release()->deleteLater();
    if (!status)
        return finish(Outcome::NotInstalled, status.error());
    if (after == AfterDownload::Keep)
        return finish(Outcome::Saved);
    // Only the file this check has just verified is ever started.
    startedProcess_ =
        options_.launcher(downloadedExecutable(), {options_.runningExecutable}, options_.folder.path());
    if (!startedProcess_)
        return finish(Outcome::NotInstalled, messages::startFailed(downloadedExecutable()));
    finish(Outcome::Started);
}

void UpdateChecker::finish(Outcome outcome, const QString &message) {
    // running_ is cleared before the emit so that a receiver can start a new check from its
    // finished slot.
    running_ = false;
    emit finished(outcome, message);
}

} // namespace kodrix::update
