#pragma once

#include "common/Result.h"

#include <QString>

#include <memory>

namespace kodrix {

// The one-instance-per-user rule. The lock is an flock on a file with a fixed name in the
// user's runtime folder, so the kernel releases it when the holder dies, even by a crash.
class SingleInstanceLock {
  public:
    SingleInstanceLock(SingleInstanceLock &&) noexcept;
    SingleInstanceLock &operator=(SingleInstanceLock &&) noexcept;
    ~SingleInstanceLock();

    // Takes the lock, or fails with the message a second instance shows.
    static Result<SingleInstanceLock> acquire();

    // Takes the lock of one program folder (a lock file in it), so that two processes never
    // write one folder's list and settings at once, whatever their runtime folders. A folder
    // in which the lock file can be neither made nor opened is one nothing can be written
    // to either: it is used without the lock.
    static Result<SingleInstanceLock> acquireFolder(const QString &folderPath);

    // The user's runtime folder: $XDG_RUNTIME_DIR when it names a folder; else a folder of
    // this user's own, "kodrix-<uid>" in the user's cache folder or, without one, in /tmp
    // (see ensurePrivateFolder). Fails when that folder exists but is not private to the user.
    static Result<QString> runtimeFolder();
    // Points $XDG_RUNTIME_DIR at runtimeFolder() when it is unset and the folder is usable, so
    // that Qt and the lock agree on one folder. Call before the application object is made.
    static void exportRuntimeFolder();
    // Name of the local socket on which a running instance takes close requests; empty when
    // there is no usable runtime folder.
    static QString closeServerName();

  private:
    explicit SingleInstanceLock(int fd) : fd_(fd) {}
    static QString folderLockFilePath(const QString &folderPath);
    int fd_ = -1;
};

inline const char *const kAlreadyRunningMessage = "已经有一个实例在运行";

} // namespace kodrix
