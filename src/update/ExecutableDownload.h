#pragma once

#include "common/Result.h"
#include "update/ReleaseFile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTemporaryFile>

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace kodrix::update {

// Fetches a new release's executable into a temporary file beside `targetPath`, checks
// its size, digest and signature, and only then renames it to `targetPath` with its run
// bit set. On any failure the temporary file goes and `targetPath` is left as it was.
// Besides the silence time-out, the whole transfer must end by a deadline that grows with
// the size: the base time plus the announced size (or, without one, the largest allowed
// size) at the minimum rate.
class ExecutableDownload final : public QObject {
    Q_OBJECT
  public:
    struct Limits {
        qint64 maxBytes = 0;
        int transferTimeoutMs = 30000;
        std::chrono::milliseconds baseTime = std::chrono::seconds(30);
        qint64 minimumRate = 16 * 1024; // bytes per second
    };

    // How long a transfer of `bytes` may take under `limits`.
    static std::chrono::milliseconds deadlineFor(const Limits &limits, qint64 bytes);

    ExecutableDownload(QNetworkAccessManager &network, QString targetPath, Limits limits,
                       QObject *parent = nullptr);
    ~ExecutableDownload() override;

    void start(const ReleaseInfo &release, const QByteArray &publicKey);

  signals:
    void transferStarted(qint64 totalBytes);
    void transferProgress(qint64 receivedBytes);
    void finished(const kodrix::Status &status);

  private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail(const QString &message);
    Status install();

    QNetworkAccessManager &network_;
    QString targetPath_;
    Limits limits_;
    ReleaseInfo release_;
    QByteArray publicKey_;
    std::unique_ptr<QTemporaryFile> file_;
    QPointer<QNetworkReply> reply_;
    QTimer *deadline_ = nullptr;
    QElapsedTimer clock_;
    qint64 expectedBytes_ = -1;
    qint64 receivedBytes_ = 0;
    bool started_ = false;
    bool refused_ = false;
    bool done_ = false;
};

} // namespace kodrix::update
