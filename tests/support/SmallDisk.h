#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kodrix::test {

// A small tmpfs mounted on a temporary folder, for the behaviour on a full or read-only
// file system. Mounting needs root; where it cannot be done, skipReason() says why and the
// test should skip.
class SmallDisk {
  public:
    explicit SmallDisk(const char *size = "2m");
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    const QString &skipReason() const { return skipReason_; }
    // The mount point, ending in "/".
    QString path() const;
    QString file(const QString &relative) const { return path() + relative; }

    // Takes every free byte with a filler file.
    void fill() const;
    // Frees the filler again.
    void unfill() const;
    // Remounts the file system read-only; false when that fails.
    bool makeReadOnly() const;

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString skipReason_;
};

} // namespace kodrix::test

// Skips the current test when the disk could not be mounted.
#define KODRIX_REQUIRE_MOUNTED(disk)                                                                         \
    do {                                                                                                     \
        if (!(disk).mounted())                                                                               \
            GTEST_SKIP() << (disk).skipReason().toStdString();                                               \
    } while (false)
