#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace kodrix::update {

// What the release file "version.ini" says about the latest release (section "软件信息",
// every value read as text; absent keys give the defaults below).
struct ReleaseInfo {
    QString productName;     // "软件名称", default "Velquen二维码生成软件"
    QString minimumRelease;  // "最低版本"
    QString latestRelease;   // "最新版本"
    QString releaseDate;     // "最新版本日期"
    QString publisher;       // "版本更新人"
    QString downloadAddress; // "下载地址"
    QString packageAddress;  // "安装包地址": where the installable package is offered
    QString notes;           // "更新说明"; a written "\n" starts a new line
    QString sha256;          // "SHA256": hex digest of the new executable
    QString signature;       // "签名": Base64 Ed25519 signature of the new executable
};

// Reads the release file's bytes: UTF-8 when they are valid UTF-8, else GBK. A value longer
// than a settings value may be (IniFile::kMaxValueBytes) fails the whole file: cutting it
// could turn a newer release number into an older one.
Result<ReleaseInfo> parseReleaseFile(const QByteArray &bytes);

} // namespace kodrix::update
