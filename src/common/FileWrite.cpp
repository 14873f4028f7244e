#include "common/FileWrite.h"

#include "common/CommonMessages.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrix {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of `bytes` to `fd`; returns 0 or the errno of the failure.
int writeAll(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

// Writes, syncs and closes `fd`; returns 0 or the errno of the first failure.
int writeSyncClose(int fd, const QByteArray &bytes, bool sync) {
    int error = writeAll(fd, bytes);
    if (error == 0 && sync && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

namespace {
Status notWritten(const QString &path, int error) {
    const QString reason = systemReason(error);
    return Status::failure(ErrorKind::WriteFailed, fileNotWrittenMessage(path, reason), reason);
}
} // namespace

Status writeFileAtomically(const QString &path, const QByteArray &bytes) {
    // One fixed temporary name: a save cut short by a kill leaves at most this one file,
    // which the next save reuses. Only one process writes a program folder at a time.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return notWritten(path, errno);
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    int error = writeSyncClose(fd, bytes, true);
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return notWritten(path, error);
    }
    // Make the rename itself durable; a failure here leaves the new file in place anyway.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

Status writeFileChecked(const QString &path, const QByteArray &bytes) {
    const QByteArray target = QFile::encodeName(path);
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return notWritten(path, errno);
    if (const int error = writeSyncClose(fd, bytes, false); error != 0) {
        ::unlink(target.constData());
        return notWritten(path, error);
    }
    return {};
}

} // namespace kodrix
