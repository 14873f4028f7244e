/*
 * Holds the update's user-facing texts as constants, plus small builders that splice release-file
 * fields, addresses, paths or reasons into fixed phrases. ReleaseSignature, UpdateChecker and
 * UpdateController pick these by outcome or failure. The builders that take a ReleaseInfo insert
 * its fields as they are, so an empty field leaves a gap in the text.
 */
#pragma once

#include "update/ReleaseFile.h"

#include <QString>

// Every text the update shows or prints.
namespace kodrix::update::messages {

// The first three texts are told only for checks the user started; a start-up check stays silent
// on these outcomes.
inline const QString kNoUpdateFound = QStringLiteral("没有发现更新版本！");
inline const QString kAlreadyLatest = QStringLiteral("已经是最新版本！");
inline const QString kServerUnreachable = QStringLiteral("无法连接升级服务器，请检查网络后重试");
// Told on MustEnd whatever started the check, just before the application is ended.
inline const QString kReleaseTooOld = QStringLiteral("版本太低，无法运行，请重新打开软件后升级！");

// The question before a download.
inline QString promptCaption(const ReleaseInfo &info) {
    return info.productName + QStringLiteral("升级提示");
}
// Order: publisher, date, product name, latest release and the question, then the notes on a new
// line after their label.
inline QString promptText(const ReleaseInfo &info) {
    return info.publisher + QStringLiteral("于") + info.releaseDate + QStringLiteral("发布了") +
           info.productName + QStringLiteral("的") + info.latestRelease + QStringLiteral("版本,是否升级？") +
           QStringLiteral("\n") + QStringLiteral("更新信息：") + info.notes;
}

// The progress panel's line.
inline const QString kProgressInitial = QStringLiteral("正在更新中：文件总大小：0M，现在下载到0M");
// The total is inserted as given, so the caller formats it.
inline QString progressStarted(const QString &total) {
    return QStringLiteral("正在更新中：文件总大小：") + total + QStringLiteral("，准备下载。。。");
}
inline QString progressReceived(const QString &total, const QString &received) {
    return QStringLiteral("正在更新中：文件总大小：") + total + QStringLiteral("，现在下载到") + received;
}

// Why a new release was not started.
inline const QString kNoVerification =
    QStringLiteral("升级信息中没有新版本文件的校验值和签名，无法确认文件可信，已取消升级！");
inline const QString kNoDownloadAddress = QStringLiteral("升级信息中没有新版本的下载地址，已取消升级！");
// The reason is placed inside full-width parentheses, between the lead-in and the closing text.
inline QString downloadFailed(const QString &reason) {
    return QStringLiteral("下载新版本失败（") + reason + QStringLiteral("），已取消升级！");
}
inline const QString kServerTimedOut = QStringLiteral("服务器长时间没有响应");
inline const QString kDownloadTooSlow = QStringLiteral("下载太慢，没有在允许的时间内完成");
inline const QString kDownloadIncomplete = QStringLiteral("新版本文件没有下载完整，已取消升级！");
inline const QString kDownloadTooLarge = QStringLiteral("新版本文件超过200M，已取消升级！");
inline const QString kHashMismatch =
    QStringLiteral("新版本文件的校验值不符，文件可能已损坏或被篡改，已取消升级！");
inline const QString kBadSignature =
    QStringLiteral("新版本文件的签名无效，文件不是软件发布者发布的，已取消升级！");
inline QString saveFailed(const QString &path, const QString &reason) {
    return QStringLiteral("无法保存新版本文件：") + path + QStringLiteral("（") + reason +
           QStringLiteral("），已取消升级！");
}
inline QString startFailed(const QString &path) {
    return QStringLiteral("无法启动新版本程序：") + path;
}

// An installed program is upgraded with its package, never replaced by the check.
inline QString installedNewerRelease(const ReleaseInfo &info, const QString &address) {
    // Built from the same fields as promptText, but it ends with the package address and the notes
    // instead of a question.
    return info.publisher + QStringLiteral("于") + info.releaseDate + QStringLiteral("发布了") +
           info.productName + QStringLiteral("的") + info.latestRelease +
           QStringLiteral("版本。本软件是安装版，不能自动升级，请到以下地址下载新版本的安装包后安装：") +
           address + QStringLiteral("\n") + QStringLiteral("更新信息：") + info.notes;
}
// Used when accept is reached for an installed program; it carries only the address.
inline QString installedNotReplaced(const QString &address) {
    return QStringLiteral("本软件是安装版，不能自动升级，请到以下地址下载新版本的安装包后安装：") + address;
}

// Failures that end a check silently in the window; the command-line tool prints them.
inline QString releaseFileFailed(const QString &reason) {
    // The reason comes from transferFailure, parseReleaseFile, the file write, or one of the two
    // texts below.
    return QStringLiteral("无法取得升级信息：") + reason;
}
inline const QString kReleaseFileTooLarge = QStringLiteral("升级信息文件过大");
inline const QString kReleaseFileTooSlow = QStringLiteral("服务器发送升级信息太慢");
inline QString releaseValueTooLong(const QString &key) {
    return QStringLiteral("“") + key + QStringLiteral("”的值过长");
}
// Reported when latestRelease is not a release number for compareReleaseNumbers, which includes an
// empty value.
inline const QString kBadReleaseNumber = QStringLiteral("升级信息中的最新版本号不是数字。");

// Command-line tool.
inline QString newerRelease(const QString &number) {
    return QStringLiteral("发现新版本：") + number;
}
inline QString notesLine(const QString &notes) {
    return QStringLiteral("更新信息：") + notes;
}
inline QString releaseSaved(const QString &path) {
    return QStringLiteral("新版本已下载并通过校验：") + path;
}

} // namespace kodrix::update::messages
