#include "report/Layout.h"

#include "report/FontMapping.h"
#include "report/PictureData.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

namespace kodrix::report {

namespace {

// One band laid out at (0, 0), ready to be placed.
struct BandInstance {
    BandSetup setup;
    std::vector<PreparedObject> objects; // rects relative to the band's top-left corner
    double height = 0;
    std::vector<size_t> totalPagesObjects; // objects whose text waits for the page count
};

const QRegularExpression &totalPagesPattern() {
    static const QRegularExpression pattern(QStringLiteral("\\[\\s*TotalPages#?\\s*\\]"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

struct RowContext {
    int row = -1;
    int line = 0;
    QString dataSet;
};

class PageLayout {
  public:
    PageLayout(const Node &page, PreparedReport &report, const DataSource *data, const LayoutOptions &options,
               std::vector<std::pair<size_t, size_t>> &totalPagesObjects)
        : page_(page), setup_(pageSetup(page)), area_(setup_.printablePixels()), report_(report), data_(data),
          options_(options), totalPagesObjects_(totalPagesObjects), firstPage_(report.pages.size()) {
        for (const Node &child : page.children()) {
            if (child.isBand()) {
                if (bandSetup(child).visible)
                    bands_.push_back(&child);
            } else if (isDrawn(child)) {
                pageObjects_.push_back(&child);
            }
        }
        std::stable_sort(bands_.begin(), bands_.end(), [](const Node *a, const Node *b) {
            return numberAttribute(*a, QStringLiteral("Top"), 0) <
                   numberAttribute(*b, QStringLiteral("Top"), 0);
        });
    }

    void run() {
        const Node *title = first(BandKind::ReportTitle);
        const Node *summary = first(BandKind::ReportSummary);
        startPage(title);
        // Data bands with the headers above them and the footers below them, in order of Top.
        for (size_t i = 0; i < bands_.size(); ++i) {
            if (bands_[i]->bandKind() != BandKind::MasterData)
                continue;
            std::vector<const Node *> headers, footers;
            for (size_t j = i; j-- > 0;) {
                const BandKind k = bands_[j]->bandKind();
                if (k == BandKind::MasterData)
                    break;
                if (k == BandKind::Header || k == BandKind::GroupHeader)
                    headers.insert(headers.begin(), bands_[j]);
            }
            for (size_t j = i + 1; j < bands_.size(); ++j) {
                const BandKind k = bands_[j]->bandKind();
                if (k == BandKind::MasterData)
                    break;
                if (k == BandKind::Footer || k == BandKind::GroupFooter)
                    footers.push_back(bands_[j]);
            }
            printDataBand(*bands_[i], headers, footers);
            if (stopped_)
                break;
        }
        if (summary && !stopped_)
            printFlowBand(*summary, {});
        // Stopped by the page cap: the last page got its footer when the next one was refused.
        if (!stopped_)
            endPage(true);
    }

  private:
    static bool isDrawn(const Node &node) {
        switch (node.kind()) {
        case NodeKind::Memo:
        case NodeKind::Picture:
        case NodeKind::Line:
        case NodeKind::Shape:
            return true;
        case NodeKind::Other:
            // Unknown objects with a size keep their place as a framed box; other elements
            // (variables, styles, data sets) are not drawn at all.
            return numberAttribute(node, QStringLiteral("Width"), 0) > 0 &&
                   numberAttribute(node, QStringLiteral("Height"), 0) > 0;
        default:
            return false;
        }
    }

    const Node *first(BandKind kind) const {
        for (const Node *b : bands_)
            if (b->bandKind() == kind)
                return b;
        return nullptr;
    }

    const Node *bandNamed(const QString &name) const {
        for (const Node *b : bands_)
            if (b->name().compare(name, Qt::CaseInsensitive) == 0)
                return b;
        return nullptr;
    }

    int pageNumber() const { return static_cast<int>(report_.pages.size()); }

    ExpressionContext expressionContext(const RowContext &row) const {
        ExpressionContext c;
        c.data = data_;
        c.row = row.row;
        c.line = row.line;
        c.page = pageNumber();
        c.now = options_.now;
        c.dateFormat = options_.dateFormat;
        c.timeFormat = options_.timeFormat;
        return c;
    }

    // The object as printed for `row`; nothing for a hidden object.
    std::optional<PreparedObject> prepareObject(const Node &node, const std::vector<const Node *> &ancestors,
                                                const RowContext &row, bool &waitsForPageCount) {
        PreparedObject object;
        object.setup = objectSetup(node, ancestors);
        ObjectSetup &s = object.setup;
        if (!s.visible)
            return std::nullopt;
        switch (s.kind) {
        case NodeKind::Memo:
            if (s.allowExpressions) {
                // Field values bring their own line breaks (CR LF in the records).
                s.text = withLineFeeds(expandExpressions(s.text, expressionContext(row)));
                waitsForPageCount = s.text.contains(totalPagesPattern());
            }
            if (s.stretch != StretchMode::DontStretch)
                s.rect.setHeight(std::max(s.rect.height(), textHeight(s)));
            break;
        case NodeKind::Picture: {
            PictureRequest request{s.name, s.description, s.tagStr, row.dataSet, std::max(0, row.row)};
            if (data_ && row.row >= 0 && data_->suppliesPicture(request)) {
                object.dataPicture = request;
            } else if (node.attributes().has(QStringLiteral("Picture.PropData"))) {
                auto it = pictures_.find(&node);
                if (it == pictures_.end())
                    it = pictures_.insert(
                        &node, decodePictureData(node.attribute(QStringLiteral("Picture.PropData"))));
                object.picture = *it;
                object.undrawable = it->isNull();
            }
            break;
        }
        case NodeKind::Other:
            object.undrawable = true;
            break;
        default:
            break;
        }
        return object;
    }

    // The height the memo's text needs, wrapped as the renderer wraps it.
    static double textHeight(const ObjectSetup &s) {
        const bool sideways = s.rotation == 90 || s.rotation == 270;
        if (sideways)
            return s.rect.height();
        const QFont font = mappedFont(s.font);
        const double width = std::max(1.0, s.rect.width() - 2 * s.gapX);
        QTextOption option;
        option.setWrapMode(s.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        const QString &text = s.text;
        double height = 0;
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                height += line.height();
            }
            layout.endLayout();
        }
        return height + 2 * s.gapY;
    }

    BandInstance instantiate(const Node &band, const RowContext &row) {
        BandInstance instance;
        instance.setup = bandSetup(band);
        const BandSetup &b = instance.setup;
        instance.height = b.height;
        const std::vector<const Node *> ancestors = {&page_, &band};
        double bottom = 0;
        for (const Node &child : band.children()) {
            if (!isDrawn(child))
                continue;
            bool waits = false;
            std::optional<PreparedObject> object = prepareObject(child, ancestors, row, waits);
            if (!object)
                continue;
            bottom = std::max(bottom, object->setup.rect.bottom());
            instance.objects.push_back(std::move(*object));
            if (waits)
                instance.totalPagesObjects.push_back(instance.objects.size() - 1);
        }
        if (b.stretched)
            instance.height = std::max(instance.height, bottom);
        return instance;
    }

    void place(BandInstance &instance, double x, double y) {
        PreparedPage &page = report_.pages.back();
        for (size_t i = 0; i < instance.objects.size(); ++i) {
            PreparedObject &o = instance.objects[i];
            o.setup.rect.translate(x, y);
            if (std::find(instance.totalPagesObjects.begin(), instance.totalPagesObjects.end(), i) !=
                instance.totalPagesObjects.end())
                totalPagesObjects_.push_back({report_.pages.size() - 1, page.objects.size()});
            page.objects.push_back(std::move(o));
        }
    }

    // Prints a band (and its child bands) at the cursor across the full width.
    void printFlowBand(const Node &band, const RowContext &row, int depth = 0) {
        if (stopped_)
            return;
        BandInstance instance = instantiate(band, row);
        if ((instance.setup.startNewPage || y_ + instance.height > bottomLimit() + 0.01) &&
            y_ > contentTop_ + 0.01) {
            newPage();
            if (stopped_)
                return;
            instance = instantiate(band, row);
        }
        place(instance, area_.left(), y_);
        y_ += instance.height;
        const QString &child = instance.setup.childName;
        if (!child.isEmpty() && depth < 8)
            if (const Node *c = bandNamed(child); c && c != &band)
                printFlowBand(*c, row, depth + 1);
    }

    double bottomLimit() const {
        double limit = area_.bottom();
        if (const Node *footer = first(BandKind::PageFooter))
            limit -= bandSetup(*footer).height;
        if (const Node *footer = first(BandKind::ColumnFooter))
            limit -= bandSetup(*footer).height;
        return limit;
    }

    void printDataBand(const Node &band, const std::vector<const Node *> &headers,
                       const std::vector<const Node *> &footers) {
        const BandSetup b = bandSetup(band);
        int rows = b.rowCount;
        bool records = false; // the rows are the data set's
        if (data_ && !b.dataSetName.isEmpty())
            if (const std::optional<int> n = data_->rowCount(b.dataSetName)) {
                rows = std::max(0, *n);
                records = true;
            }
        if (rows == 0)
            return;
        for (const Node *h : headers)
            printFlowBand(*h, {});
        // Headers marked so are printed again at the top of each page the rows continue on.
        for (const Node *h : headers)
            if (booleanAttribute(*h, QStringLiteral("ReprintOnNewPage"), false))
                reprintHeaders_.push_back(h);
        // Labels: Columns of the band, else of the page; across first, then down.
        const int columns = b.columns > 1 ? b.columns : setup_.columns;
        auto columnLeft = [&](int column) {
            if (b.columns > 1) {
                const double width = b.columnWidth > 0 ? b.columnWidth : area_.width() / columns;
                return area_.left() + column * (width + b.columnGap);
            }
            return area_.left() + setup_.columnLeftPixels(column);
        };
        double rowTop = y_, rowHeight = 0;
        for (int r = 0; r < rows && !stopped_; ++r) {
            const int column = r % columns;
            const RowContext row{r, r + 1, b.dataSetName};
            if (columns == 1) {
                printFlowBand(band, row);
                if (!stopped_ && records)
                    ++report_.dataRowsPlaced;
                continue;
            }
            BandInstance instance = instantiate(band, row);
            if (column == 0) {
                rowTop = y_;
                rowHeight = 0;
                if (rowTop + instance.height > bottomLimit() + 0.01 && rowTop > contentTop_ + 0.01) {
                    newPage();
                    if (stopped_)
                        break;
                    rowTop = y_;
                    instance = instantiate(band, row);
                }
            }
            place(instance, columnLeft(column), rowTop);
            report_.dataRowsPlaced += records ? 1 : 0;
            rowHeight = std::max(rowHeight, instance.height);
            y_ = rowTop + rowHeight;
        }
        reprintHeaders_.clear();
        for (const Node *f : footers)
            printFlowBand(*f, {});
    }

    void startPage(const Node *title) {
        if (static_cast<int>(report_.pages.size()) >= options_.maxPages) {
            stopped_ = true;
            report_.pageCapReached = true;
            return;
        }
        PreparedPage page;
        page.paperMm = QSizeF(setup_.paperWidthMm, setup_.paperHeightMm);
        page.landscape = setup_.landscape;
        report_.pages.push_back(std::move(page));
        y_ = area_.top();
        contentTop_ = y_;
        // Objects placed on the page itself print on each of its pages.
        const std::vector<const Node *> ancestors = {&page_};
        for (const Node *node : pageObjects_) {
            bool waits = false;
            std::optional<PreparedObject> object = prepareObject(*node, ancestors, {}, waits);
            if (!object)
                continue;
            BandInstance instance;
            instance.objects.push_back(std::move(*object));
            if (waits)
                instance.totalPagesObjects.push_back(0);
            place(instance, area_.left(), area_.top());
        }
        if (title)
            printFlowBand(*title, {});
        if (const Node *header = first(BandKind::PageHeader);
            header && (!onFirstPage() || printsOnFirstPage(*header)))
            printFlowBand(*header, {});
        if (const Node *header = first(BandKind::ColumnHeader))
            printFlowBand(*header, {});
        contentTop_ = y_;
    }

    bool onFirstPage() const { return report_.pages.size() == firstPage_ + 1; }
    static bool printsOnFirstPage(const Node &band) {
        return booleanAttribute(band, QStringLiteral("PrintOnFirstPage"), true);
    }

    void endPage(bool last) {
        if (report_.pages.size() <= firstPage_)
            return;
        if (const Node *footer = first(BandKind::ColumnFooter))
            printFixed(*footer, y_);
        const Node *footer = first(BandKind::PageFooter);
        if (footer && (!onFirstPage() || printsOnFirstPage(*footer)) &&
            (!last || booleanAttribute(*footer, QStringLiteral("PrintOnLastPage"), true)))
            printFixed(*footer, area_.bottom() - bandSetup(*footer).height);
    }

    void printFixed(const Node &band, double y) {
        BandInstance instance = instantiate(band, {});
        place(instance, area_.left(), y);
    }

    void newPage() {
        endPage(false);
        startPage(nullptr);
        for (const Node *h : reprintHeaders_)
            if (!stopped_)
                printFlowBand(*h, {});
    }

    const Node &page_;
    PageSetup setup_;
    QRectF area_;
    PreparedReport &report_;
    const DataSource *data_;
    const LayoutOptions &options_;
    std::vector<std::pair<size_t, size_t>> &totalPagesObjects_;
    const size_t firstPage_; // index of this report page's first prepared page
    std::vector<const Node *> bands_;
    std::vector<const Node *> pageObjects_;
    // Per object, so that a style with more pictures than decodePictureData keeps never decodes
    // again per row, and the long attribute text is not hashed for every row.
    QHash<const Node *, QImage> pictures_;
    double y_ = 0;
    double contentTop_ = 0;
    std::vector<const Node *> reprintHeaders_;
    bool stopped_ = false;
};

} // namespace

PreparedReport prepareReport(const Document &document, std::shared_ptr<const DataSource> data,
                             const LayoutOptions &givenOptions) {
    // One moment for [Date] and [Time] on every row and page.
    LayoutOptions options = givenOptions;
    if (!options.now.isValid())
        options.now = QDateTime::currentDateTime();
    PreparedReport report;
    report.data = data;
    std::vector<std::pair<size_t, size_t>> totalPagesObjects;
    for (const Node *page : document.pages()) {
        if (static_cast<int>(report.pages.size()) >= options.maxPages) {
            report.pageCapReached = true;
            break;
        }
        PageLayout(*page, report, data.get(), options, totalPagesObjects).run();
    }
    const QString total = QString::number(report.pages.size());
    for (const auto &[pageIndex, objectIndex] : totalPagesObjects) {
        QString &text = report.pages[pageIndex].objects[objectIndex].setup.text;
        text.replace(totalPagesPattern(), total);
    }
    return report;
}

} // namespace kodrix::report
