#include "common/PrivateFolder.h"

#include "common/CommonMessages.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace kodrix {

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
        return refuse(kFolderIsSymlinkReason);
    if (!S_ISDIR(info.st_mode))
        return refuse(kFolderIsNotFolderReason);
    if (info.st_uid != ::getuid())
        return refuse(kFolderOfOtherUserReason);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refuse(kFolderWritableByOthersReason);
    return path;
}

} // namespace kodrix
