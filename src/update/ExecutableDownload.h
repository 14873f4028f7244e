#pragma once

#include "common/Result.h"
#include "update/ReleaseFile.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryFile>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace kodrix::update {

// Fetches a new release's executable into a temporary file beside `targetPath`, checks
// its size, digest and signature, and only then renames it to `targetPath` with its run
// bit set. On any failure the temporary file goes and `targetPath` is left as it was.
class ExecutableDownload final : public QObject {
    Q_OBJECT
  public:
    struct Limits {
        qint64 maxBytes = 0;
        int transferTimeoutMs = 30000;
    };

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
    qint64 expectedBytes_ = -1;
    qint64 receivedBytes_ = 0;
    bool started_ = false;
    bool refused_ = false;
    bool done_ = false;
};

} // namespace kodrix::update
