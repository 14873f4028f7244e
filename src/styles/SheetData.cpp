/*
 * Serves records copied at construction as the report's sheet data set. Fields are read by column
 * name and row; any other data set name gets nothing. Each record's picture path is the carrier
 * text expanded for that row. SVG files are handed over as raw bytes, and other pictures are
 * loaded and kept in a mutex-guarded cache keyed by path.
 */
#include "styles/SheetData.h"

#include "picture/PictureFiles.h"
#include "report/Layout.h"
#include "report/ReportMessages.h"
#include "styles/SheetBinding.h"

#include <QFile>

namespace kodrix {

namespace {

// An SVG code is a few kilobytes; a file far larger is no code of ours and is not drawn.
constexpr qint64 kMaxDrawingBytes = 64LL * 1024 * 1024;

// Copies every row once, so later changes to the set do not reach the sheet.
std::vector<Record> snapshot(const RecordSet &records) {
    std::vector<Record> rows;
    rows.reserve(static_cast<size_t>(records.size()));
    for (int row = 0; row < records.size(); ++row)
        rows.push_back(records.at(row));
    return rows;
}

} // namespace

SheetData::SheetData(const RecordSet &records, QString pictureCarrierText)
    : SheetData(snapshot(records), std::move(pictureCarrierText)) {}

SheetData::SheetData(std::vector<Record> records, QString pictureCarrierText)
    : records_(std::move(records)), carrierText_(std::move(pictureCarrierText)) {}

bool SheetData::isSheetDataSet(const QString &dataSet) const {
    // The name is compared case-insensitively, so "FRXDBDATASET2" is accepted too.
    return dataSet.compare(kSheetDataSet, Qt::CaseInsensitive) == 0;
}

std::optional<int> SheetData::rowCount(const QString &dataSet) const {
    if (!isSheetDataSet(dataSet))
        return std::nullopt;
    return static_cast<int>(records_.size());
}

std::optional<QString> SheetData::value(const QString &dataSet, const QString &field, int row) const {
    if (!isSheetDataSet(dataSet) || row < 0 || row >= static_cast<int>(records_.size()))
        return std::nullopt;
    const std::optional<Column> column = columnByName(field);
    if (!column)
        return std::nullopt;
    // A field name that names no column gives nullopt, just as a wrong set name or an out-of-range
    // row does.
    return records_[static_cast<size_t>(row)][*column];
}

bool SheetData::suppliesPicture(const report::PictureRequest &request) const {
    return isSheetDataSet(request.dataSet) && request.description == report::kCodeDescription;
}

QString SheetData::picturePath(int row) const {
    report::ExpressionContext context;
    context.data = this;
    context.row = row;
    context.line = row + 1;
    // Blanks, tabs and line ends around the path are not part of it.
    return report::expandExpressions(carrierText_, context).trimmed();
}

QByteArray SheetData::vectorPicture(const report::PictureRequest &request) const {
    if (!suppliesPicture(request) || request.row < 0 || request.row >= static_cast<int>(records_.size()))
        return {};
    const QString path = picturePath(request.row);
    // A path that has no known picture type also compares unequal to Svg and gives empty bytes.
    if (pictureTypeOfFile(path) != PictureType::Svg)
        return {};
    QFile file(path);
    // The size is checked before opening; a missing file reports size 0 and then fails to open.
    if (file.size() > kMaxDrawingBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage SheetData::picture(const report::PictureRequest &request) const {
    if (!suppliesPicture(request) || request.row < 0 || request.row >= static_cast<int>(records_.size()))
        return {};
    const QString path = picturePath(request.row);
    if (path.isEmpty())
        return {};
    {
        // The lock is released before loading, so a slow file read does not block other threads
        // that are asking for cached pictures.
        const QMutexLocker lock(&picturesLock_);
        if (const QImage *kept = pictures_.object(path))
            return *kept;
    }
    QImage picture;
    // A failed load leaves a null image, which is cached as well, so the same missing file is not
    // tried again until it is evicted.
    if (auto loaded = loadpic(path))
        picture = *loaded;
    const QMutexLocker lock(&picturesLock_);
    // QCache takes ownership of the pointer. Each insert costs 1, so at most 64 pictures are kept,
    // and an insert under an existing path replaces the earlier image.
    pictures_.insert(path, new QImage(picture));
    return picture;
}

report::PictureFormat SheetData::pictureFormat(const report::PictureRequest &request) const {
    if (!suppliesPicture(request) || request.row < 0 || request.row >= static_cast<int>(records_.size()))
        return report::PictureFormat::Unknown;
    const std::optional<PictureType> type = pictureTypeOfFile(picturePath(request.row));
    if (!type)
        return report::PictureFormat::Unknown;
    switch (*type) {
    case PictureType::Jpeg:
        return report::PictureFormat::Jpeg;
    case PictureType::Bitmap:
    case PictureType::Png:
        return report::PictureFormat::Lossless;
    // Unknown here makes the renderer use the vector bytes from vectorPicture() instead.
    case PictureType::Svg: // drawn as vectors before pixels are asked for
        return report::PictureFormat::Unknown;
    }
    return report::PictureFormat::Unknown;
}

} // namespace kodrix
