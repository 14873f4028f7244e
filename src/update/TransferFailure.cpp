#include "update/TransferFailure.h"

#include "update/UpdateMessages.h"

#include <QNetworkReply>

namespace kodrix::update {

QString transferFailure(const QNetworkReply &reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0)
        return QStringLiteral("HTTP %1").arg(status);
    // A request is only ever cancelled here by its transfer time-out.
    if (reply.error() == QNetworkReply::OperationCanceledError ||
        reply.error() == QNetworkReply::TimeoutError)
        return messages::kServerTimedOut;
    return reply.errorString();
}

} // namespace kodrix::update
