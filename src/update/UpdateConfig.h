#pragma once

#include "common/Channels.h"

#include <QByteArray>
#include <QString>

namespace kodrix::update {

// Largest executable a download may bring.
inline constexpr qint64 kMaxDownloadBytes = 200LL * 1024 * 1024;

// Names in the program folder.
inline const QString kReleaseFileName = QStringLiteral("version.ini");

// The channel's part of the update addresses: "tk1" for Tervik1, else empty.
QString channelCode(Channel channel);

// The update server's base address, ending in "/": the build's (HTTPS), unless the
// environment variable KODRIX_UPDATE_BASE_URL names another.
QString defaultBaseAddress();
// `address` with exactly one trailing "/".
QString normalizedBaseAddress(const QString &address);

// The small file whose presence says that the server is there, and the release file.
QString probeAddress(const QString &base, const QString &channel);
QString releaseFileAddress(const QString &base, const QString &channel);

// The raw 32-byte Ed25519 key that release signatures are checked against.
QByteArray builtInPublicKey();

} // namespace kodrix::update
