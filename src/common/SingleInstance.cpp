#include "common/SingleInstance.h"

#include "common/CommonMessages.h"
#include "common/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kodrix {

namespace {

// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache), made when absent; empty when
// there is none to be had.
QString userCacheFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            return {};
        cache = home + QStringLiteral("/.cache");
    }
    if (!QDir().mkpath(cache))
        return {};
    return QDir::cleanPath(cache);
}

} // namespace

Result<QString> SingleInstanceLock::runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir(xdg).exists())
        return QDir::cleanPath(xdg);
    QString parent = userCacheFolder();
    if (parent.isEmpty())
        parent = QStringLiteral("/tmp");
    return ensurePrivateFolder(parent + QStringLiteral("/kodrix-%1").arg(::getuid()));
}

void SingleInstanceLock::exportRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    if (const Result<QString> folder = runtimeFolder())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*folder));
}

QString SingleInstanceLock::closeServerName() {
    const Result<QString> folder = runtimeFolder();
    return folder ? *folder + QStringLiteral("/kodrix.sock") : QString();
}

namespace {

// Locks `fd` for this process or closes it and fails with the second instance's message.
Result<SingleInstanceLock> lockOrRefuse(int fd, SingleInstanceLock (*wrap)(int)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Result<SingleInstanceLock>::failure(QString::fromUtf8(kAlreadyRunningMessage));
    }
    return wrap(fd);
}

} // namespace

Result<SingleInstanceLock> SingleInstanceLock::acquire() {
    const Result<QString> folder = runtimeFolder();
    if (!folder)
        return Result<SingleInstanceLock>::failure(folder.error());
    const QString lockFile = *folder + QStringLiteral("/kodrix.lock");
    const QByteArray path = QFile::encodeName(lockFile);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result<SingleInstanceLock>::failure(lockFileNotCreatedMessage(lockFile));
    return lockOrRefuse(fd, [](int held) { return SingleInstanceLock(held); });
}

QString SingleInstanceLock::folderLockFilePath(const QString &folderPath) {
    return QDir(folderPath).filePath(QStringLiteral(".kodrix.lock"));
}

Result<SingleInstanceLock> SingleInstanceLock::acquireFolder(const QString &folderPath) {
    const QByteArray path = QFile::encodeName(folderLockFilePath(folderPath));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a read-only folder's existing lock
    if (fd < 0)
        return SingleInstanceLock(-1);
    return lockOrRefuse(fd, [](int held) { return SingleInstanceLock(held); });
}

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock &&other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

SingleInstanceLock &SingleInstanceLock::operator=(SingleInstanceLock &&other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace kodrix
