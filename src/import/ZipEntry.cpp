/*
 * Opens zipped workbooks through libzip with limits on how far each entry may inflate.
 * ZipArchive::open turns libzip's open errors into messages for the user. ZipEntry::open checks
 * the sizes in an entry's header against `maxBytes` and the inflate ratio before it opens the
 * entry. readData checks the same limits again against the bytes that really arrive, because the
 * header's sizes may be false. The first failure is kept in failure_, and from then on every read
 * returns -1.
 */
#include "import/ZipEntry.h"

#include "import/ImportMessages.h"

#include <QFile>

#include <zip.h>

namespace kodrix {

ZipArchive::~ZipArchive() {
    // The archive is open read-only, so it is discarded rather than closed: nothing is ever
    // written back.
    zip_discard(archive_);
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::open(const QString &file) {
    using R = Result<std::unique_ptr<ZipArchive>>;
    int error = 0;
    // ZIP_CHECKCONS has libzip check the archive's directory for consistency while opening it, so
    // a damaged directory fails here and not later.
    zip *archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        // A file that is missing or cannot be opened or read gets the "not opened" message,
        // running out of memory gets "too large", and any other libzip code gets "damaged" with
        // that code.
        if (error == ZIP_ER_NOENT || error == ZIP_ER_OPEN || error == ZIP_ER_READ)
            return R::failure(workbookNotOpenedMessage(file));
        if (error == ZIP_ER_MEMORY)
            return R::failure(workbookTooLargeMessage(file));
        return R::failure(workbookDamagedMessage(file, error));
    }
    return R(std::unique_ptr<ZipArchive>(new ZipArchive(file, archive)));
}

bool ZipArchive::contains(const QString &name) const {
    return zip_name_locate(archive_, name.toUtf8().constData(), 0) >= 0;
}

ZipEntry::ZipEntry(const QString &file, zip_file *entry, qint64 size, qint64 compressedSize, qint64 maxBytes)
    : file_(file), entry_(entry), size_(size), compressedSize_(compressedSize), maxBytes_(maxBytes) {
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ZipEntry::~ZipEntry() {
    zip_fclose(entry_);
}

Result<std::unique_ptr<ZipEntry>> ZipEntry::open(const ZipArchive &archive, const QString &name,
                                                 qint64 maxBytes) {
    using R = Result<std::unique_ptr<ZipEntry>>;
    const QString &file = archive.file();
    const zip_int64_t index = zip_name_locate(archive.archive_, name.toUtf8().constData(), 0);
    if (index < 0)
        return R::failure(workbookPartMissingMessage(file, name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
        return R::failure(workbookDamagedMessage(file, ZIP_ER_INCONS));
    // The sizes are capped at INT64_MAX so that casting the unsigned sizes to qint64 never gives a
    // negative number.
    const auto size = static_cast<qint64>(std::min<zip_uint64_t>(stat.size, INT64_MAX));
    const auto compressed = static_cast<qint64>(std::min<zip_uint64_t>(stat.comp_size, INT64_MAX));
    // Example: an entry of 100 MiB stored in 100 KiB is past the 16 MiB floor and inflates 1024
    // times, which is over 250, so it is refused. An entry under the floor passes at any ratio.
    if (size > maxBytes || (size > kZipRatioFloor && size / std::max<qint64>(compressed, 1) > kZipMaxRatio))
        return R::failure(workbookInflatesTooMuchMessage(file));
    zip_file *entry = zip_fopen_index(archive.archive_, static_cast<zip_uint64_t>(index), 0);
    if (!entry)
        return R::failure(workbookDamagedMessage(file, zip_error_code_zip(zip_get_error(archive.archive_))));
    return R(std::unique_ptr<ZipEntry>(new ZipEntry(file, entry, size, compressed, maxBytes)));
}

qint64 ZipEntry::readData(char *data, qint64 maxSize) {
    if (failure_)
        return -1;
    const zip_int64_t got = zip_fread(entry_, data, static_cast<zip_uint64_t>(maxSize));
    if (got < 0)
        return fail(workbookDamagedMessage(file_, zip_error_code_zip(zip_file_get_error(entry_))));
    read_ += got;
    // More bytes than the header declared means the header is false, so reading ends as damaged.
    if (read_ > size_)
        return fail(workbookDamagedMessage(file_, ZIP_ER_INCONS));
    // The size and ratio limits are checked again against the bytes actually inflated so far.
    if (read_ > maxBytes_ ||
        (read_ > kZipRatioFloor && read_ / std::max<qint64>(compressedSize_, 1) > kZipMaxRatio))
        return fail(workbookInflatesTooMuchMessage(file_));
    // End of data before the declared size is reached means the entry is cut short.
    if (got == 0 && read_ != size_)
        return fail(workbookDamagedMessage(file_, ZIP_ER_INCONS));
    return got;
}

qint64 ZipEntry::fail(QString message) {
    // Stores the message so failure() can report it; readData then returns -1 at once on every
    // later call.
    failure_ = std::move(message);
    return -1;
}

} // namespace kodrix
