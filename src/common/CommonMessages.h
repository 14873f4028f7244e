#pragma once

#include <QString>

namespace kodrix {

// The texts the common services give back to be shown to the user.
inline QString lockFileNotCreatedMessage(const QString &lockFile) {
    return QStringLiteral("无法创建锁文件：") + lockFile;
}

// The message for a file that could not be written: its path and the system's reason.
inline QString fileNotWrittenMessage(const QString &path, const QString &reason) {
    return path + QStringLiteral("无法写入：") + reason;
}

// Why a runtime folder was refused, in the user's words.
inline QString privateFolderRefusedMessage(const QString &path, const QString &reason) {
    return QStringLiteral("无法使用运行文件夹") + path + QStringLiteral("（") + reason + QStringLiteral("）");
}
inline const QString kFolderIsSymlinkReason = QStringLiteral("它是一个符号链接");
inline const QString kFolderIsNotFolderReason = QStringLiteral("它不是文件夹");
inline const QString kFolderOfOtherUserReason = QStringLiteral("它属于另一个用户");
inline const QString kFolderWritableByOthersReason = QStringLiteral("其他用户可以写入它");

} // namespace kodrix
