// The runtime folder that holds the single-instance lock when the session names none: a
// folder of this user's own, refused when someone else could have put it there.
#include "common/CommonMessages.h"
#include "common/PrivateFolder.h"
#include "common/SingleInstance.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Uses lstat, so a symbolic link reports its own mode rather than its target's; this is why the
// link case expects 0777, not the target's 0700. The mask keeps the sticky, setuid and setgid
// bits, so 01777 compares as 01777. A path that cannot be examined gives 0.
mode_t modeOf(const QString &path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Sets or removes an environment variable for one scope.
class ScopedVariable {
  public:
    // Records whether the variable was set and its old bytes before changing it; a nullopt value
    // unsets the variable instead of setting it empty.
    ScopedVariable(const char *name, const std::optional<QString> &value)
        : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        value ? qputenv(name, QFile::encodeName(*value)) : qunsetenv(name);
    }
    // Restores the old bytes, or unsets the variable again if it was not set before.
    ~ScopedVariable() { old_ ? qputenv(name_, *old_) : qunsetenv(name_); }

  private:
    const char *name_;
    std::optional<QByteArray> old_;
};

} // namespace

// Each case prepares kodrix-1 in its own TempFolder. An empty reason means ensurePrivateFolder
// must accept the path and give it back unchanged; otherwise its error must equal the refusal
// message built from the path and that reason. Afterwards the mode must match modeAfter, so only
// the absent folder gets a mode (0700) from the call.
TEST(PrivateFolder, CreatedPrivateOrTakenOnlyWhenOurs) {
    struct Case {
        const char *name;
        std::function<QString(const TempFolder &)> make; // the folder's path, prepared
        QString reason;                                  // empty: taken
        mode_t modeAfter;
    };
    // Gives a maker that creates kodrix-1 with the given mode; 0755 is accepted as it is, and only
    // group or other write bits (0770, 01777) are refused.
    auto folderWithMode = [](mode_t mode) {
        return [mode](const TempFolder &temp) {
            const QString path = temp.file(QStringLiteral("kodrix-1"));
            QDir().mkdir(path);
            ::chmod(QFile::encodeName(path).constData(), mode);
            return path;
        };
    };
    const Case cases[] = {
        {"absent: created with mode 700",
         [](const TempFolder &temp) { return temp.file(QStringLiteral("kodrix-1")); },
         {},
         0700},
        {"ours, 700", folderWithMode(0700), {}, 0700},
        {"ours, 755: taken as it is", folderWithMode(0755), {}, 0755},
        {"ours, writable by the group", folderWithMode(0770), kFolderWritableByOthersReason, 0770},
        {"ours, writable by all", folderWithMode(01777), kFolderWritableByOthersReason, 01777},
        {"another user's",
         [](const TempFolder &temp) {
             // Without root, "/" stands in as a folder owned by someone else; as root, a folder is
             // made and handed to user and group 65534.
             if (::getuid() != 0)
                 return QStringLiteral("/"); // root's, and not ours
             const QString path = temp.file(QStringLiteral("kodrix-1"));
             QDir().mkdir(path);
             ::chmod(QFile::encodeName(path).constData(), 0700);
             EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
             return path;
         },
         kFolderOfOtherUserReason, 0700},
        {"a symbolic link to a folder of ours",
         [](const TempFolder &temp) {
             // The target is a 0700 folder of ours, yet the link itself is refused.
             QDir().mkdir(temp.file(QStringLiteral("real")));
             ::chmod(QFile::encodeName(temp.file(QStringLiteral("real"))).constData(), 0700);
             QFile::link(temp.file(QStringLiteral("real")), temp.file(QStringLiteral("kodrix-1")));
             return temp.file(QStringLiteral("kodrix-1"));
         },
         kFolderIsSymlinkReason, 0777},
        {"a file",
         [](const TempFolder &temp) {
             // A regular file at the path is refused even with a private mode.
             temp.write(QStringLiteral("kodrix-1"), "x");
             ::chmod(QFile::encodeName(temp.file(QStringLiteral("kodrix-1"))).constData(), 0600);
             return temp.file(QStringLiteral("kodrix-1"));
         },
         kFolderIsNotFolderReason, 0600},
    };
    for (const Case &c : cases) {
        const TempFolder temp;
        const QString path = c.make(temp);
        const Result<QString> folder = ensurePrivateFolder(path);
        if (c.reason.isEmpty()) {
            ASSERT_TRUE(folder) << c.name << ": " << folder.error().toStdString();
            EXPECT_EQ(*folder, path) << c.name;
        } else {
            ASSERT_FALSE(folder) << c.name;
            EXPECT_EQ(folder.error(), privateFolderRefusedMessage(path, c.reason)) << c.name;
        }
        // The mode of "/" is not set by this test, so it is not compared.
        if (path != u"/") {
            EXPECT_EQ(modeOf(path), c.modeAfter) << c.name << ": never changed unless made here";
        }
    }
}

TEST(SingleInstanceLock, WithoutRuntimeFolderUsesAPrivateOneInTheCache) {
    const TempFolder cache;
    const ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedVariable cacheHome("XDG_CACHE_HOME", cache.path());
    // With XDG_RUNTIME_DIR unset, the folder is kodrix-<uid> under the cleaned cache path, e.g.
    // <cache>/kodrix-1000 for uid 1000, created with mode 0700.
    const QString own = QDir::cleanPath(cache.path()) + QStringLiteral("/kodrix-%1").arg(::getuid());

    const Result<QString> folder = SingleInstanceLock::runtimeFolder();
    ASSERT_TRUE(folder) << folder.error().toStdString();
    EXPECT_EQ(*folder, own);
    EXPECT_EQ(modeOf(own), 0700u);
    {
        // The block ends the lock's lifetime, so the acquire after it can fail only because of the
        // folder's mode, not because the lock is still held.
        auto lock = SingleInstanceLock::acquire();
        ASSERT_TRUE(lock) << lock.error().toStdString();
        EXPECT_TRUE(QFile::exists(own + QStringLiteral("/kodrix.lock")));
        EXPECT_FALSE(SingleInstanceLock::acquire()) << "a second instance is refused";
    }

    // A folder that others can write to is refused with its reason, and left as it was.
    ::chmod(QFile::encodeName(own).constData(), 0777);
    // After chmod 0777, acquiring is refused with the writable-by-others reason and the folder's
    // mode is left at 0777.
    const auto refused = SingleInstanceLock::acquire();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), privateFolderRefusedMessage(own, kFolderWritableByOthersReason));
    EXPECT_EQ(modeOf(own), 0777u);
}
