#pragma once

#include <QString>

namespace kodrix {

// The texts the program's start and self-replacement give back to be shown to the user.
inline QString requiredFileMissingMessage(const QString &name) {
    return name + QStringLiteral("文件丢失，软件无法运行，重新安装软件可以解决此问题。");
}
inline QString oldExecutableNotRemovedMessage(const QString &installed) {
    return QStringLiteral("无法删除旧版本程序：%1，请关闭正在运行的旧版本后重试。").arg(installed);
}
inline QString executableNotReplacedMessage(const QString &installed) {
    return QStringLiteral("无法用新版本替换程序：%1，请检查程序目录是否可写。").arg(installed);
}
inline QString userFolderFileFailedMessage(const QString &path) {
    return QStringLiteral("无法准备软件的用户文件夹：%1，请检查主目录是否可写。").arg(path);
}

} // namespace kodrix
