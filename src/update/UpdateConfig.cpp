/*
 * Builds the update server's addresses from a base address and a channel code, and supplies the
 * build's default base address and public key.
 */
#include "update/UpdateConfig.h"

#include "common/Channels.h"

namespace kodrix::update {

QString channelCode(Channel channel) {
    return channel == Channel::Tervik1 ? QStringLiteral("tk1") : QString();
}

QString normalizedBaseAddress(const QString &address) {
    QString base = address.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/');
}

QString defaultBaseAddress() {
    const QString fromEnvironment = qEnvironmentVariable("KODRIX_UPDATE_BASE_URL");
    return normalizedBaseAddress(fromEnvironment.isEmpty() ? QStringLiteral(KODRIX_UPDATE_BASE_URL)
                                                           : fromEnvironment);
}

QString probeAddress(const QString &base, const QString &channel) {
    // Channel "tk1": the probe is soft/ewm/versiontk1.ini and the release file is
    // soft/ewm/tk1version.ini; with an empty channel, both are version.ini.
    return base + QStringLiteral("soft/ewm/version") + channel + QStringLiteral(".ini");
}

QString releaseFileAddress(const QString &base, const QString &channel) {
    return base + QStringLiteral("soft/ewm/") + channel + QStringLiteral("version.ini");
}

QByteArray builtInPublicKey() {
    return QByteArray::fromBase64(QByteArrayLiteral(KODRIX_UPDATE_PUBLIC_KEY));
}

} // namespace kodrix::update
