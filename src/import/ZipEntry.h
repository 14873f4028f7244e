#pragma once

#include "common/Result.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

struct zip;
struct zip_file;

namespace kodrix {

// A zip archive opened for reading its entries (the parts of an .xlsx or .ods workbook).
class ZipArchive {
  public:
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Fails with a message for the user naming `file` when it is no readable zip archive.
    static Result<std::unique_ptr<ZipArchive>> open(const QString &file);

    bool contains(const QString &name) const;
    const QString &file() const { return file_; }

  private:
    friend class ZipEntry;
    ZipArchive(QString file, zip *archive) : file_(std::move(file)), archive_(archive) {}

    QString file_;
    zip *archive_;
};

// One entry of an archive, inflated piece by piece as it is read. A hostile archive cannot
// make it inflate without end: an entry larger than `maxBytes`, one that inflates far more
// than data of its kind does, and one that gives more or fewer bytes than its header claims
// all end the reading with an error, and failure() says why.
class ZipEntry final : public QIODevice {
  public:
    ~ZipEntry() override;

    // Fails with a message for the user when the entry is missing, too large or unreadable.
    static Result<std::unique_ptr<ZipEntry>> open(const ZipArchive &archive, const QString &name,
                                                  qint64 maxBytes);

    bool isSequential() const override { return true; }
    // The archive's file, as messages name it.
    const QString &file() const { return file_; }
    // Why the reading ended before the end of the entry, for the user.
    const std::optional<QString> &failure() const { return failure_; }

  protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

  private:
    ZipEntry(const QString &file, zip_file *entry, qint64 size, qint64 compressedSize, qint64 maxBytes);
    qint64 fail(QString message);

    QString file_;
    zip_file *entry_;
    qint64 size_;
    qint64 compressedSize_;
    qint64 maxBytes_;
    qint64 read_ = 0;
    std::optional<QString> failure_;
};

// The limits on inflating an entry: past `kZipRatioFloor` bytes, no entry may inflate to
// more than `kZipMaxRatio` times its compressed size. Real workbook XML stays far below.
inline constexpr qint64 kZipRatioFloor = qint64(16) << 20;
inline constexpr qint64 kZipMaxRatio = 250;

} // namespace kodrix
