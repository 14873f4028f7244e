#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace kodrix::report {

// What a picture was stored as, which says how surely its colours can be known: a lossless file
// holds exactly the colours it was given, a JPEG holds them within its noise. Anything else
// (a kind the renderer does not know) is drawn as it is.
enum class PictureFormat { Unknown, Lossless, Jpeg };

// A picture object of a data band, asked for one row.
struct PictureRequest {
    QString objectName;
    QString description;
    QString tagStr;
    QString dataSet; // the band's data set name
    int row = 0;
};

// The records a report is prepared with. Data set and field names compare without regard to
// case, as the report engine does. Implementations must be safe to call from one thread at a
// time; the renderer asks for pictures while it paints.
class DataSource {
  public:
    virtual ~DataSource() = default;
    // Rows of the data set, or nothing when this source does not know the data set.
    virtual std::optional<int> rowCount(const QString &dataSet) const = 0;
    // A field's text for a row, or nothing when the field is unknown (the expression then prints
    // as written).
    virtual std::optional<QString> value(const QString &dataSet, const QString &field, int row) const = 0;
    // Whether this source supplies the picture of a picture object for each row (asked once per
    // object while laying out). When true, picture() is called while painting, so a thousand
    // records need not hold a thousand pictures in memory.
    virtual bool suppliesPicture(const PictureRequest &request) const {
        (void)request;
        return false;
    }
    // The picture for one row; a null image prints an empty frame (a missing file, say).
    // Supplied pictures are codes: they are drawn without smoothing, whatever their colours.
    virtual QImage picture(const PictureRequest &request) const {
        (void)request;
        return {};
    }
    // The row's picture as an SVG drawing, when it is one: the renderer then draws it as
    // vectors instead of asking for picture(). Empty for pictures of pixels.
    virtual QByteArray vectorPicture(const PictureRequest &request) const {
        (void)request;
        return {};
    }
    // How the picture of picture() was stored.
    virtual PictureFormat pictureFormat(const PictureRequest &request) const {
        (void)request;
        return PictureFormat::Unknown;
    }
};

} // namespace kodrix::report
