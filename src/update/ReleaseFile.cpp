/*
 * Parses the release file's bytes into a ReleaseInfo. Every field is read from one section, and
 * values are kept at full length so that over-long ones can be found; any over-long value fails
 * the whole parse, naming the first such key in reading order.
 */
#include "update/ReleaseFile.h"

#include "common/ProductInfo.h"
#include "settings/IniFile.h"
#include "update/UpdateMessages.h"

namespace kodrix::update {

Result<ReleaseInfo> parseReleaseFile(const QByteArray &bytes) {
    const IniFile ini = IniFile::parse(bytes, IniFile::LongValues::Keep);
    const QString section = QStringLiteral("软件信息");
    QString tooLong;
    // An absent key gives the fallback. Length is measured in UTF-8 bytes, and only the first key
    // that is too long is remembered.
    auto read = [&](const char16_t *key, const QString &fallback = {}) {
        const QString value = ini.value(section, QString::fromUtf16(key)).value_or(fallback);
        if (tooLong.isEmpty() && value.toUtf8().size() > IniFile::kMaxValueBytes)
            tooLong = QString::fromUtf16(key);
        return value;
    };
    ReleaseInfo info;
    info.productName = read(u"软件名称", QString::fromUtf16(kProductName));
    info.minimumRelease = read(u"最低版本");
    info.latestRelease = read(u"最新版本");
    info.releaseDate = read(u"最新版本日期");
    info.publisher = read(u"版本更新人");
    info.downloadAddress = read(u"下载地址");
    info.packageAddress = read(u"安装包地址");
    // The two characters backslash and n become a real line break.
    info.notes = read(u"更新说明").replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    info.sha256 = read(u"SHA256");
    info.signature = read(u"签名");
    if (!tooLong.isEmpty())
        return Result<ReleaseInfo>::failure(messages::releaseValueTooLong(tooLong));
    return info;
}

} // namespace kodrix::update
