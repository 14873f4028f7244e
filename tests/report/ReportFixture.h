#pragma once

#include "report/DataSource.h"
#include "report/Document.h"

#include <QHash>
#include <QImage>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace kodrix::test {

// A one-page style built in code: A4, all margins 10 mm, plus the bands and objects a test adds.
class StyleBuilder {
  public:
    StyleBuilder();
    // Adds a band to the page and returns its path; `attributes` are set on it as given.
    report::NodePath band(const QString &bandClass, const QString &name, double top, double height,
                          std::initializer_list<std::pair<const char *, QString>> attributes = {});
    // Adds an object of `objectClass` under `parent` with the given geometry and attributes.
    report::NodePath object(const report::NodePath &parent, const QString &objectClass, const QString &name,
                            QRectF rect,
                            std::initializer_list<std::pair<const char *, QString>> attributes = {});
    report::Node &page() { return *document_.at({0}); }
    report::Document &document() { return document_; }

  private:
    report::Document document_;
};

// The sheet binding's shape: one stretched data band of labels three across over data set "D",
// in each a code picture `pictureSide` square at (20, 10) and below it a memo with the record's
// "filename".
report::Document labelSheet(double pictureSide);

// Rows of one data set in memory, with optional pictures by row for objects described
// report::kCodeDescription.
class TableData final : public report::DataSource {
  public:
    TableData(QString dataSet, QStringList fields, QList<QStringList> rows)
        : dataSet_(std::move(dataSet)), fields_(std::move(fields)), rows_(std::move(rows)) {}
    void setPictures(QList<QImage> pictures, report::PictureFormat format = report::PictureFormat::Unknown) {
        pictures_ = std::move(pictures);
        format_ = format;
    }
    std::optional<int> rowCount(const QString &dataSet) const override;
    std::optional<QString> value(const QString &dataSet, const QString &field, int row) const override;
    bool suppliesPicture(const report::PictureRequest &request) const override;
    QImage picture(const report::PictureRequest &request) const override;
    report::PictureFormat pictureFormat(const report::PictureRequest &) const override { return format_; }

  private:
    QString dataSet_;
    QStringList fields_;
    QList<QStringList> rows_;
    QList<QImage> pictures_;
    report::PictureFormat format_ = report::PictureFormat::Unknown;
};

// A QR code of `payload` drawn black on white, `side` pixels square with a four-module margin.
QImage qrPicture(const QByteArray &payload, int side);

} // namespace kodrix::test
