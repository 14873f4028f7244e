#include "update/UrlProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace kodrix::update {

UrlProbe::UrlProbe(QNetworkAccessManager &network, std::chrono::milliseconds retryPause, QObject *parent)
    : QObject(parent), network_(network), retryPause_(retryPause), deadline_(new QTimer(this)) {
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this] {
        if (reply_)
            reply_->abort(); // ends as a cancelled request, like the silence time-out
    });
}

UrlProbe::~UrlProbe() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

QString UrlProbe::withScheme(const QString &address) {
    const QString lower = address.toLower();
    if (lower.contains(u"http://") || lower.contains(u"https://"))
        return address;
    return QStringLiteral("http://") + address;
}

bool UrlProbe::statusAnswers(int status) {
    return (status >= 200 && status <= 299) || (status >= 401 && status <= 403);
}

void UrlProbe::start(const QString &address, int timeoutMs) {
    address_ = withScheme(address);
    timeoutMs_ = timeoutMs;
    attempts_ = 0;
    reachedServer_ = false;
    attempt();
}

void UrlProbe::attempt() {
    ++attempts_;
    status_ = 0;
    QNetworkRequest request{QUrl(address_)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/4.0"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs_);
    reply_ = network_.get(request);
    // Only the status matters: a success answer's body is not fetched. (Error answers end by
    // themselves; stopping those, a refusal above all, upsets the client's own handling.)
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 200 && status.toInt() < 300) {
            status_ = status.toInt();
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &UrlProbe::onFinished);
    deadline_->start(timeoutMs_);
}

void UrlProbe::onFinished() {
    QNetworkReply *reply = reply_;
    reply->deleteLater();
    reply_ = nullptr;
    deadline_->stop();
    int status = status_;
    if (status == 0) {
        const QVariant attribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (attribute.isValid())
            status = attribute.toInt();
    }
    if (status != 0) {
        reachedServer_ = true;
        emit finished(statusAnswers(status));
        return;
    }
    // No answer: a time-out (the transfer time-out cancels the request) or a reply that is
    // not HTTP is tried again; a refused connection or an unknown host is not.
    const QNetworkReply::NetworkError error = reply->error();
    const bool retryable =
        error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError ||
        error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ProtocolUnknownError ||
        error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::UnknownNetworkError;
    if (!retryable || attempts_ >= kMaxAttempts) {
        emit finished(false);
        return;
    }
    QTimer::singleShot(retryPause_, this, &UrlProbe::attempt);
}

} // namespace kodrix::update
