#include "common/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace kodrix {

QString privateFolderRefusedMessage(const QString &path, const QString &reason) {
    return QStringLiteral("无法使用运行文件夹") + path + QStringLiteral("（") + reason + QStringLiteral("）");
}

Result<QString> ensurePrivateFolder(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    auto refuse = [&](const QString &reason) {
        return Result<QString>::failure(privateFolderRefusedMessage(path, reason));
    };
    if (::mkdir(name.constData(), 0700) == 0) {
        // Ours from the start: the mask may have taken bits away, never added any.
        if (::chmod(name.constData(), 0700) != 0)
            return refuse(QString::fromLocal8Bit(std::strerror(errno)));
        return path;
    }
    if (errno != EEXIST)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return refuse(QStringLiteral("它是一个符号链接"));
    if (!S_ISDIR(info.st_mode))
        return refuse(QStringLiteral("它不是文件夹"));
    if (info.st_uid != ::getuid())
        return refuse(QStringLiteral("它属于另一个用户"));
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refuse(QStringLiteral("其他用户可以写入它"));
    return path;
}

} // namespace kodrix
