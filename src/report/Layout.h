#pragma once

#include "report/DataSource.h"
#include "report/Document.h"
#include "report/ObjectStyle.h"

#include <QDateTime>
#include <QImage>
#include <QMarginsF>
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
    QMarginsF marginsMm;                 // the style's page margins (what page setup starts from)
};

// Limits on the work of one layout, so that no style, however it is written, holds the layout
// for long or fills the memory: objects placed (each printed band counts as one) and
// characters of memo text, per page and per sheet. Each record of the data adds its share to
// the sheet's limits, so a list is never refused for its length alone. A band laid out again
// at the top of a new page counts again: that is work done twice.
struct WorkLimits {
    qint64 objectsPerPage = 10000;
    qint64 charactersPerPage = 100000;
    qint64 objectsPerSheet = 50000;
    qint64 charactersPerSheet = 1000000;
    qint64 objectsPerRecord = 200;
    qint64 charactersPerRecord = 20000;
};

// The work a layout did (objects and characters counted as WorkLimits counts them).
struct LayoutWork {
    qint64 objects = 0;
    qint64 characters = 0;
};

// Where a layout was given up: the object that passed a limit, and the limit.
struct WorkLimitExceeded {
    enum class Limit { ObjectsPerPage, CharactersPerPage, ObjectsPerSheet, CharactersPerSheet };
    Limit limit = Limit::ObjectsPerPage;
    QString objectName;
    qint64 allowed = 0;
};

// What the pages show only in part: the classes of objects left as framed boxes (each once, in
// the order first met) and whether the style carries a script, which is not run here.
struct Undrawn {
    std::vector<QString> classes;
    bool script = false;
    bool empty() const { return classes.empty() && !script; }
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
    LayoutWork work;
    // Set when the layout was given up on a work limit; `pages` is then empty.
    std::optional<WorkLimitExceeded> overLimit;
    // Supplies the pictures of PreparedObject::dataPicture while painting; may be null.
    std::shared_ptr<const DataSource> data;
    // The report needed more than LayoutOptions::maxPages pages: the layout stopped there and
    // the pages are incomplete.
    bool pageCapReached = false;
    // Rows of data bands placed whole from their data set (records) before the layout ended.
    int dataRowsPlaced = 0;
    Undrawn undrawn;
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
    WorkLimits limits;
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
    // When given, counts the characters the expansion looks at (at most a few per character
    // of the text, whatever its brackets).
    qint64 *charactersExamined = nullptr;
    QDateTime now;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm:ss");
};
QString expandExpressions(const QString &text, const ExpressionContext &context);

} // namespace kodrix::report
