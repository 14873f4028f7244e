#pragma once

#include <QString>

class QNetworkReply;

namespace kodrix::update {

// Why a finished transfer failed, in the user's words: the server's status, a time-out,
// or the network layer's own description.
QString transferFailure(const QNetworkReply &reply);

} // namespace kodrix::update
