/*
 * Mounts a tmpfs of the given size on a new temporary folder and unmounts it when the object goes,
 * so that tests can fill the disk or make it read-only. The constructor either sets mounted_ or
 * leaves a skipReason_, and fill, unfill and makeReadOnly then work on that mount point.
 */
#include "support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace kodrix::test {

namespace {
const char kFiller[] = ".filler";
}

SmallDisk::SmallDisk(const char *size) {
    if (::geteuid() != 0) {
        skipReason_ = QStringLiteral("skipped: mounting a small file system needs root");
        return;
    }
    const QByteArray target = QFile::encodeName(dir_.path());
    // The size reaches the kernel as a mount option: the default "2m" gives "size=2m".
    const QByteArray options = QByteArray("size=") + size;
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        skipReason_ = QStringLiteral("skipped: cannot mount a tmpfs here (%1)")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // This runs before dir_ is destroyed, so the folder is unmounted before QTemporaryDir removes
    // it. MNT_DETACH detaches the mount even while files on it are still open.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QString SmallDisk::path() const {
    return dir_.path() + QLatin1Char('/');
}

void SmallDisk::fill() const {
    const QByteArray name = QFile::encodeName(file(QString::fromLatin1(kFiller)));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    // Large pieces first, then single bytes until not even one more fits.
    for (size_t piece : {size_t(1) << 16, size_t(1) << 12, size_t(1)}) {
        const std::vector<char> bytes(piece, 'x');
        while (::write(fd, bytes.data(), piece) == static_cast<ssize_t>(piece)) {
        }
    }
    ::close(fd);
}

void SmallDisk::unfill() const {
    QFile::remove(file(QString::fromLatin1(kFiller)));
}

bool SmallDisk::makeReadOnly() const {
    return ::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}

} // namespace kodrix::test
