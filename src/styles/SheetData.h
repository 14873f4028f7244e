#pragma once

#include "report/DataSource.h"
#include "store/Record.h"
#include "store/RecordSet.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <vector>

namespace kodrix {

// The record list as the sheet's data set "frxDBDataset2": every field of table `list` by its
// column name, and the code picture of each record for the pictures marked "二维码" of the
// sheet's band. A record's picture file is the carrier text (pictureCarrierText) filled in for
// that record; a missing or unreadable file gives an empty picture, which prints as an empty
// frame. Recent pictures are kept, so that repainting the preview does not read them again.
class SheetData final : public report::DataSource {
  public:
    // Takes the records of `records` in list order; the set is not read again afterwards.
    SheetData(const RecordSet &records, QString pictureCarrierText);
    SheetData(std::vector<Record> records, QString pictureCarrierText);

    std::optional<int> rowCount(const QString &dataSet) const override;
    std::optional<QString> value(const QString &dataSet, const QString &field, int row) const override;
    bool suppliesPicture(const report::PictureRequest &request) const override;
    QImage picture(const report::PictureRequest &request) const override;
    // The SVG file of a record whose picture file is one (".SVG"), read as it is.
    QByteArray vectorPicture(const report::PictureRequest &request) const override;
    // By the picture file's name: JPEG, a lossless bitmap, or a kind the sheet does not know.
    report::PictureFormat pictureFormat(const report::PictureRequest &request) const override;

    // The picture file of a record: the carrier text for that row, blanks and line ends
    // trimmed; empty when nothing is left.
    QString picturePath(int row) const;

  private:
    bool isSheetDataSet(const QString &dataSet) const;

    std::vector<Record> records_;
    QString carrierText_;
    // The pictures read last, by file: a repaint draws the same images again, several records
    // naming one file share one image, and the renderer (and a PDF, which then holds the
    // picture once) knows them by their cache keys.
    mutable QMutex picturesLock_;
    mutable QCache<QString, QImage> pictures_{64};
};

} // namespace kodrix
