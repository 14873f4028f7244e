/*
 * Downloads a release executable into a hidden temporary file beside the target, then verifies it
 * and renames it into place. start checks that the release can be verified and has an address,
 * opens the temporary file, sends the GET and starts the deadline for the largest allowed size.
 * onMetaData narrows the deadline once a length is announced, onReadyRead appends chunks under the
 * size cap, and onFinished checks that the file is complete before install verifies it, makes it
 * runnable and renames it. Every failure goes through fail, and done_ turns every later callback
 * into a no-op.
 */
#include "update/ExecutableDownload.h"

#include "update/ReleaseSignature.h"
#include "update/TransferFailure.h"
#include "update/UpdateMessages.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace kodrix::update {

ExecutableDownload::ExecutableDownload(QNetworkAccessManager &network, QString targetPath, Limits limits,
                                       QObject *parent)
    : QObject(parent), network_(network), targetPath_(std::move(targetPath)), limits_(limits),
      deadline_(new QTimer(this)) {
    // The deadline fires once; a time-out fails the download as too slow.
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this,
            [this] { fail(messages::downloadFailed(messages::kDownloadTooSlow)); });
}

// The byte count is split into whole seconds and a remainder so that bytes*1000 cannot overflow,
// and the rate is at least 1 so it never divides by zero. Example: 40000 bytes at 16384 bytes per
// second gives 2*1000 + 7232*1000/16384 = 2441 ms, plus the 30000 ms base time, for 32441 ms.
std::chrono::milliseconds ExecutableDownload::deadlineFor(const Limits &limits, qint64 bytes) {
    const qint64 rate = qMax<qint64>(limits.minimumRate, 1);
    return limits.baseTime + std::chrono::milliseconds(bytes / rate * 1000 + bytes % rate * 1000 / rate);
}

ExecutableDownload::~ExecutableDownload() {
    // The reply is disconnected first so that aborting it cannot call back into this object while
    // it is being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void ExecutableDownload::start(const ReleaseInfo &release, const QByteArray &publicKey) {
    release_ = release;
    publicKey_ = publicKey;
    // Refuse before fetching anything that could not be checked afterwards.
    if (!hasVerification(release_))
        return fail(messages::kNoVerification);
    if (release_.downloadAddress.trimmed().isEmpty())
        return fail(messages::kNoDownloadAddress);

    const QFileInfo target(targetPath_);
    // The temporary file sits in the target's own folder, so the final rename stays on one file
    // system; QTemporaryFile fills in the XXXXXX part.
    file_ = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") +
                                             target.fileName() + QStringLiteral("-XXXXXX.part"));
    if (!file_->open())
        return fail(messages::saveFailed(file_->fileTemplate(), file_->errorString()));

    QNetworkRequest request{QUrl(release_.downloadAddress.trimmed())};
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; Kodrix)"));
    request.setRawHeader("Accept", "text/html, */*");
    // The bytes as published: sizes and the digest are about the file, not a compressed form.
    request.setRawHeader("Accept-Encoding", "identity");
    // This is the time-out for silence; the deadline timer limits the whole transfer.
    request.setTransferTimeout(limits_.transferTimeoutMs);
    reply_ = network_.get(request);
    clock_.start();
    // Until a length is announced, the deadline assumes the largest allowed size.
    deadline_->start(deadlineFor(limits_, limits_.maxBytes));
    connect(reply_, &QNetworkReply::metaDataChanged, this, &ExecutableDownload::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &ExecutableDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ExecutableDownload::onFinished);
}

void ExecutableDownload::onMetaData() {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A redirect is skipped, so its head neither sets the length nor emits transferStarted.
    if (status >= 300 && status < 400)
        return; // a redirection; its target's head follows
    if (status < 200 || status >= 300) {
        refused_ = true; // the error page is not the release; the end reports the status
        return;
    }
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    // -1 means the length is unknown; the announced size is still checked against the cap before
    // any body arrives.
    expectedBytes_ = length.isValid() ? length.toLongLong() : -1;
    if (expectedBytes_ > limits_.maxBytes)
        return fail(messages::kDownloadTooLarge);
    if (expectedBytes_ >= 0) {
        // The time already spent counts against the new deadline, and a negative remainder becomes
        // 0 so a transfer that is already late fails at once.
        const auto left = deadlineFor(limits_, expectedBytes_) - std::chrono::milliseconds(clock_.elapsed());
        deadline_->start(qMax(left, std::chrono::milliseconds(0)));
    }
    // transferStarted is emitted once, with 0 when the length is unknown.
    if (!started_) {
        started_ = true;
        emit transferStarted(qMax<qint64>(expectedBytes_, 0));
    }
}

void ExecutableDownload::onReadyRead() {
    if (done_ || !reply_->isOpen()) // a transfer that timed out is closed
        return;
    // The data is read before the refused check, so the body of an error page is drained but never
    // written.
    const QByteArray chunk = reply_->readAll();
    if (refused_)
        return;
    receivedBytes_ += chunk.size();
    // The real byte count is capped, so a missing or false Content-Length cannot get past
    // maxBytes.
    if (receivedBytes_ > limits_.maxBytes)
        return fail(messages::kDownloadTooLarge);
    if (file_->write(chunk) != chunk.size())
        return fail(messages::saveFailed(file_->fileName(), file_->errorString()));
    emit transferProgress(receivedBytes_);
}

void ExecutableDownload::onFinished() {
    if (done_)
        return;
    // The last buffered bytes are written before completeness is judged.
    onReadyRead();
    if (done_)
        return;
    // reply_ is cleared before any fail call, so fail does not abort or delete this reply a second
    // time.
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    deadline_->stop();
    const bool shortOfLength = expectedBytes_ >= 0 && receivedBytes_ < expectedBytes_;
    if (refused_ || reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A successful status with too few bytes is reported as incomplete rather than as a
        // network error.
        if (shortOfLength && status >= 200 && status < 300)
            return fail(messages::kDownloadIncomplete);
        return fail(messages::downloadFailed(transferFailure(*reply)));
    }
    if (shortOfLength)
        return fail(messages::kDownloadIncomplete);
    const Status installed = install();
    if (!installed)
        return fail(installed.error());
    done_ = true;
    emit finished(Status());
}

Status ExecutableDownload::install() {
    // Flushing first makes the size and the mapping include every byte that was written.
    if (!file_->flush())
        return Status::failure(messages::saveFailed(file_->fileName(), file_->errorString()));
    const qint64 size = file_->size();
    // An empty file is not mapped; verification then sees an empty view.
    const uchar *bytes = size > 0 ? file_->map(0, size) : nullptr;
    if (size > 0 && !bytes)
        return Status::failure(messages::saveFailed(file_->fileName(), file_->errorString()));
    const Status verified =
        verifyRelease(QByteArrayView(reinterpret_cast<const char *>(bytes), size), release_, publicKey_);
    // The mapping is released whether or not verification passed.
    if (bytes)
        file_->unmap(const_cast<uchar *>(bytes));
    if (!verified)
        return verified;

    const QFileDevice::Permissions runnable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The permissions are rwxr-xr-x; fsync puts the verified bytes on disk before the rename makes
    // them the target.
    if (!file_->setPermissions(runnable) || ::fsync(file_->handle()) != 0)
        return Status::failure(messages::saveFailed(file_->fileName(), file_->errorString()));
    // Let go of the file completely: a program cannot be started while a handle writes to it.
    const QString written = file_->fileName();
    // With auto-removal off, the reset closes the file without deleting it.
    file_->setAutoRemove(false);
    file_.reset();
    // rename(2) replaces an earlier copy in one step.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(targetPath_).constData()) !=
        0) {
        // errno is read before QFile::remove can change it, and removing the verified copy leaves
        // the target as it was.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(written);
        return Status::failure(messages::saveFailed(targetPath_, reason));
    }
    return {};
}

void ExecutableDownload::fail(const QString &message) {
    // Only the first failure counts; later ones, and failures after success, are ignored.
    if (done_)
        return;
    done_ = true;
    deadline_->stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    file_.reset(); // removes the partial file
    // Report from the event loop, never from inside start().
    QTimer::singleShot(0, this, [this, message] { emit finished(Status::failure(message)); });
}

} // namespace kodrix::update
