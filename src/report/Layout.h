#pragma once

#include "report/DataSource.h"
#include "report/Document.h"
#include "report/ObjectStyle.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

namespace kodrix::report {

// One object placed on a prepared page, everything resolved: position on the paper in pixels at
// 96 dpi (from the paper's top-left corner), expressions replaced, picture chosen.
struct PreparedObject {
    ObjectSetup setup; // setup.rect is the object's place on the page
    QImage picture;    // a picture object's own picture (shared, not copied, between rows)
    std::optional<PictureRequest> dataPicture; // when set, the data source supplies the picture
    bool undrawable = false;                   // an object of a class we do not draw: a thin framed box
};

struct PreparedPage {
    QSizeF paperMm; // as placed (landscape: the wider side is the width)
    bool landscape = false;
    std::vector<PreparedObject> objects; // in painting order
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
    // Supplies the pictures of PreparedObject::dataPicture while painting; may be null.
    std::shared_ptr<const DataSource> data;
    // The report needed more than LayoutOptions::maxPages pages: the layout stopped there and
    // the pages are incomplete.
    bool pageCapReached = false;
    // Rows of data bands placed whole from their data set (records) before the layout ended.
    int dataRowsPlaced = 0;
    // When not empty, the pages must not be shown, printed or saved: this says why.
    QString refusal;
};

struct LayoutOptions {
    // The moment [Date] and [Time] print, the same on every page; when not given, the moment the
    // layout starts. A fixed value keeps the layout a pure function.
    QDateTime now;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm:ss");
    // A report that would need more pages stops there (a broken band or data set must not fill
    // the disk) and says so in PreparedReport::pageCapReached.
    int maxPages = 100000;
};

// Lays the document out: for each report page, its bands in order — the report title first,
// page header and footer on every page, the master data band once per record (in Columns of the
// band or the page: across, then down), a new page when the page is full, the summary last.
// Objects placed directly on a page print on each of its pages. `data` may be null (a bare
// style: data bands without rows print nothing, bands with RowCount print that many times).
PreparedReport prepareReport(const Document &document, std::shared_ptr<const DataSource> data,
                             const LayoutOptions &options = {});

// Expands [DataSet."field"], [Date], [Time], [Page#], [TotalPages#] and [Line#] in `text`;
// anything else in brackets stays as written.
struct ExpressionContext {
    const DataSource *data = nullptr;
    int row = -1; // the row of the data band being printed, -1 outside one
    int line = 0; // [Line#]: 1-based row number of the band
    int page = 1;
    int totalPages = 0; // 0: [TotalPages#] stays for a later pass
    QDateTime now;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm:ss");
};
QString expandExpressions(const QString &text, const ExpressionContext &context);

} // namespace kodrix::report
