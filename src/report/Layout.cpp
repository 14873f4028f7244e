#include "report/Layout.h"

#include "report/Barcodes.h"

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
    qint64 characters = 0;               // of the memo texts
    QString lastLabel;                   // of the last object, for a message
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

// How a message names an object: by its name, else (unnamed) by its class.
QString objectLabel(const Node &node) {
    return node.name().isEmpty() ? node.className() : node.name();
}

// The work of the whole layout against its limits; shared by the report's pages.
class WorkMeter {
  public:
    WorkMeter(const WorkLimits &limits, LayoutWork &work) : limits_(limits), work_(work) {}

    // The records of a data set about to be printed, each adding its share to the limits.
    void addRecords(qint64 records) { records_ += records; }

    // Counts an object about to be placed, with its text and the characters its expansion
    // looked at; false, with the reason kept, when that passes a limit of the sheet or the
    // object alone passes a limit of a page.
    bool charge(const QString &objectName, qint64 objects, qint64 characters, qint64 examined = 0) {
        work_.objects += objects;
        work_.characters += std::max(characters, examined);
        using L = WorkLimitExceeded::Limit;
        if (objects > limits_.objectsPerPage)
            return exceeded(L::ObjectsPerPage, objectName, limits_.objectsPerPage);
        if (characters > limits_.charactersPerPage)
            return exceeded(L::CharactersPerPage, objectName, limits_.charactersPerPage);
        const qint64 objectsAllowed = limits_.objectsPerSheet + limits_.objectsPerRecord * records_;
        if (work_.objects > objectsAllowed)
            return exceeded(L::ObjectsPerSheet, objectName, objectsAllowed);
        const qint64 charactersAllowed = limits_.charactersPerSheet + limits_.charactersPerRecord * records_;
        if (work_.characters > charactersAllowed)
            return exceeded(L::CharactersPerSheet, objectName, charactersAllowed);
        return true;
    }

    // Checks a page's content after an object was placed on it.
    bool checkPage(const QString &objectName, qint64 objects, qint64 characters) {
        using L = WorkLimitExceeded::Limit;
        if (objects > limits_.objectsPerPage)
            return exceeded(L::ObjectsPerPage, objectName, limits_.objectsPerPage);
        if (characters > limits_.charactersPerPage)
            return exceeded(L::CharactersPerPage, objectName, limits_.charactersPerPage);
        return true;
    }

    const std::optional<WorkLimitExceeded> &overLimit() const { return overLimit_; }

  private:
    bool exceeded(WorkLimitExceeded::Limit limit, const QString &objectName, qint64 allowed) {
        if (!overLimit_)
            overLimit_ = WorkLimitExceeded{limit, objectName, allowed};
        return false;
    }

    const WorkLimits &limits_;
    LayoutWork &work_;
    qint64 records_ = 0;
    std::optional<WorkLimitExceeded> overLimit_;
};

// The bands that go with one master data band, found by their place (Top) around it: headers
// and group headers above it, detail bands (each with the header just above it and the footer
// just below it), group footers and footers below it.
struct MasterBands {
    struct Detail {
        const Node *header = nullptr;
        const Node *band = nullptr;
        const Node *footer = nullptr;
    };
    std::vector<const Node *> headers;      // once before the records
    std::vector<const Node *> footers;      // once after the records
    std::vector<const Node *> groupHeaders; // outermost first
    std::vector<const Node *> groupFooters; // innermost first
    std::vector<Detail> details;            // under every record
};

class PageLayout {
  public:
    PageLayout(const Node &page, PreparedReport &report, const DataSource *data, const LayoutOptions &options,
               std::vector<std::pair<size_t, size_t>> &totalPagesObjects, WorkMeter &meter)
        : page_(page), setup_(pageSetup(page)), area_(setup_.printablePixels()), report_(report), data_(data),
          options_(options), totalPagesObjects_(totalPagesObjects), meter_(meter),
          firstPage_(report.pages.size()) {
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
        // Data bands with the bands that go with them, in order of Top.
        for (size_t i = 0; i < bands_.size(); ++i) {
            if (bands_[i]->bandKind() != BandKind::MasterData)
                continue;
            printDataBand(*bands_[i], bandsAround(i));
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
    MasterBands bandsAround(size_t master) const {
        MasterBands around;
        for (size_t j = master; j-- > 0;) {
            const BandKind k = bands_[j]->bandKind();
            if (k == BandKind::MasterData)
                break;
            if (k == BandKind::Header)
                around.headers.insert(around.headers.begin(), bands_[j]);
            else if (k == BandKind::GroupHeader)
                around.groupHeaders.insert(around.groupHeaders.begin(), bands_[j]);
        }
        const Node *pendingHeader = nullptr; // a header waiting for the detail band below it
        for (size_t j = master + 1; j < bands_.size(); ++j) {
            const BandKind k = bands_[j]->bandKind();
            if (k == BandKind::MasterData)
                break;
            const bool afterDetail = bands_[j - 1]->bandKind() == BandKind::DetailData ||
                                     bands_[j - 1]->bandKind() == BandKind::SubdetailData;
            if (k == BandKind::DetailData || k == BandKind::SubdetailData) {
                around.details.push_back({pendingHeader, bands_[j], nullptr});
            } else if (k == BandKind::Footer && afterDetail) {
                around.details.back().footer = bands_[j];
            } else if (k == BandKind::Footer) {
                around.footers.push_back(bands_[j]);
            } else if (k == BandKind::GroupFooter) {
                around.groupFooters.push_back(bands_[j]);
            }
            pendingHeader = k == BandKind::Header ? bands_[j] : nullptr;
        }
        return around;
    }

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
        c.charactersExamined = &examined_;
        return c;
    }

    // The object as printed for `row`; nothing for a hidden object.
    std::optional<PreparedObject> prepareObject(const Node &node, const std::vector<const Node *> &ancestors,
                                                const RowContext &row, bool &waitsForPageCount) {
        PreparedObject object;
        // The object's own settings are the same for every record: read once.
        auto setup = setups_.find(&node);
        if (setup == setups_.end())
            setup = setups_.insert(&node, objectSetup(node, ancestors));
        object.setup = *setup;
        ObjectSetup &s = object.setup;
        if (!s.visible)
            return std::nullopt;
        switch (s.kind) {
        case NodeKind::Memo: {
            const QString written = s.text;
            if (s.allowExpressions) {
                // Field values bring their own line breaks (CR LF in the records).
                s.text = withLineFeeds(expandExpressions(s.text, expressionContext(row)));
                waitsForPageCount = s.text.contains(totalPagesPattern());
            }
            // Text past a page's limit is not measured: the layout stops on it anyway.
            if (s.stretch != StretchMode::DontStretch && s.text.size() <= options_.limits.charactersPerPage) {
                // A text no record changes is measured once.
                const bool fixed = s.text == written;
                auto measured = fixed ? fixedTextHeights_.constFind(&node) : fixedTextHeights_.constEnd();
                const double height =
                    measured != fixedTextHeights_.constEnd() ? *measured : textHeight(s, area_.height());
                if (fixed)
                    fixedTextHeights_.insert(&node, height);
                s.rect.setHeight(std::max(s.rect.height(), height));
            }
            break;
        }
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
            if (object.undrawable)
                noteUndrawn(node);
            break;
        }
        case NodeKind::Other:
            if (barcodeSymbology(s.barType)) {
                s.text = expandExpressions(s.text, expressionContext(row));
                break;
            }
            object.undrawable = true;
            noteUndrawn(node);
            break;
        default:
            break;
        }
        return object;
    }

    void noteUndrawn(const Node &node) {
        std::vector<QString> &classes = report_.undrawn.classes;
        if (std::find(classes.begin(), classes.end(), node.className()) == classes.end())
            classes.push_back(node.className());
    }

    // The height the memo's text needs, wrapped as the renderer wraps it; measured no further
    // than `atMost` (a page's height: a memo is never printed taller than that, and the lines of
    // a long text in a narrow memo are many).
    static double textHeight(const ObjectSetup &s, double atMost) {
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
            for (QTextLine line = layout.createLine(); line.isValid() && height <= atMost;
                 line = layout.createLine()) {
                line.setLineWidth(width);
                height += line.height();
            }
            layout.endLayout();
            if (height > atMost)
                break;
        }
        return std::min(height, atMost) + 2 * s.gapY;
    }

    // Lays the band out for `row`; stops the layout when that passes a work limit.
    BandInstance instantiate(const Node &band, const RowContext &row) {
        BandInstance instance;
        instance.setup = setupOf(band);
        const BandSetup &b = instance.setup;
        instance.height = b.height;
        if (!meter_.charge(objectLabel(band), 1, 0)) {
            stopped_ = true;
            return instance;
        }
        const std::vector<const Node *> ancestors = {&page_, &band};
        double bottom = 0;
        for (const Node &child : band.children()) {
            if (!isDrawn(child))
                continue;
            bool waits = false;
            examined_ = 0;
            std::optional<PreparedObject> object = prepareObject(child, ancestors, row, waits);
            const qint64 characters = object ? object->setup.text.size() : 0;
            instance.characters += characters;
            // The band's objects together must fit on a page; the text's expansion counts too.
            instance.lastLabel = objectLabel(child);
            if (!meter_.charge(instance.lastLabel, object ? 1 : 0, characters, examined_) ||
                !meter_.checkPage(instance.lastLabel, static_cast<qint64>(instance.objects.size()) + 1,
                                  instance.characters)) {
                stopped_ = true;
                return instance;
            }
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
        if (stopped_)
            return;
        PreparedPage &page = report_.pages.back();
        pageCharacters_ += instance.characters;
        for (size_t i = 0; i < instance.objects.size(); ++i) {
            PreparedObject &o = instance.objects[i];
            o.setup.rect.translate(x, y);
            if (std::find(instance.totalPagesObjects.begin(), instance.totalPagesObjects.end(), i) !=
                instance.totalPagesObjects.end())
                totalPagesObjects_.push_back({report_.pages.size() - 1, page.objects.size()});
            page.objects.push_back(std::move(o));
        }
        if (!instance.objects.empty() &&
            !meter_.checkPage(instance.lastLabel, static_cast<qint64>(page.objects.size()), pageCharacters_))
            stopped_ = true;
    }

    // Prints a band (and its child bands) at the cursor across the full width.
    void printFlowBand(const Node &band, const RowContext &row, int depth = 0) {
        if (stopped_)
            return;
        BandInstance instance = instantiate(band, row);
        if (stopped_)
            return;
        if ((instance.setup.startNewPage || y_ + instance.height > bottomLimit() + 0.01) &&
            y_ > contentTop_ + 0.01) {
            newPage();
            if (stopped_)
                return;
            instance = instantiate(band, row);
            if (stopped_)
                return;
        }
        place(instance, area_.left(), y_);
        y_ += instance.height;
        const QString &child = instance.setup.childName;
        if (!child.isEmpty() && depth < 8)
            if (const Node *c = bandNamed(child); c && c != &band)
                printFlowBand(*c, row, depth + 1);
    }

    // A band's own settings, the same for every record: read once.
    const BandSetup &setupOf(const Node &band) {
        auto setup = bandSetups_.find(&band);
        if (setup == bandSetups_.end())
            setup = bandSetups_.insert(&band, bandSetup(band));
        return *setup;
    }

    double bottomLimit() {
        double limit = area_.bottom();
        if (const Node *footer = first(BandKind::PageFooter))
            limit -= setupOf(*footer).height;
        if (const Node *footer = first(BandKind::ColumnFooter))
            limit -= setupOf(*footer).height;
        return limit;
    }

    void printDataBand(const Node &band, const MasterBands &around) {
        const BandSetup b = setupOf(band);
        int rows = b.rowCount;
        bool records = false; // the rows are the data set's
        if (data_ && !b.dataSetName.isEmpty())
            if (const std::optional<int> n = data_->rowCount(b.dataSetName)) {
                rows = std::max(0, *n);
                records = true;
                meter_.addRecords(rows);
            }
        if (rows == 0)
            return;
        // Labels: Columns of the band, else of the page; across first, then down. Labels side by
        // side have no room for groups and details: their headers and footers print once.
        const int columns = b.columns > 1 ? b.columns : setup_.columns;
        std::vector<const Node *> headers = around.headers, footers = around.footers;
        if (columns > 1) {
            headers.insert(headers.end(), around.groupHeaders.begin(), around.groupHeaders.end());
            footers.insert(footers.begin(), around.groupFooters.begin(), around.groupFooters.end());
        }
        for (const Node *h : headers)
            printFlowBand(*h, {});
        // Headers marked so are printed again at the top of each page the rows continue on.
        for (const Node *h : headers)
            if (booleanAttribute(*h, QStringLiteral("ReprintOnNewPage"), false))
                reprintHeaders_.push_back(h);
        if (columns == 1)
            printRecords(band, around, rows, records);
        else
            printLabels(band, rows, records, columns);
        reprintHeaders_.clear();
        for (const Node *f : footers)
            printFlowBand(*f, {});
    }

    // One record after the other down the page, each in its groups and with its detail bands.
    void printRecords(const Node &band, const MasterBands &around, int rows, bool records) {
        const QString &dataSet = setupOf(band).dataSetName;
        const size_t levels = std::max(around.groupHeaders.size(), around.groupFooters.size());
        // Group headers line up from the outermost group, footers from the innermost.
        auto groupHeader = [&](size_t level) {
            return level < around.groupHeaders.size() ? around.groupHeaders[level] : nullptr;
        };
        auto groupFooter = [&](size_t level) {
            const size_t fromInside = levels - 1 - level;
            return fromInside < around.groupFooters.size() ? around.groupFooters[fromInside] : nullptr;
        };
        auto printGroupFooters = [&](size_t from, const RowContext &row) {
            for (size_t level = levels; level-- > from && !stopped_;)
                if (const Node *f = groupFooter(level))
                    printFlowBand(*f, row);
        };
        std::vector<std::optional<QString>> keys(levels);
        RowContext previous;
        for (int r = 0; r < rows && !stopped_; ++r) {
            const RowContext row{r, r + 1, dataSet};
            // The outermost group whose condition changed starts anew, and every group inside it.
            size_t changed = levels;
            for (size_t level = 0; level < levels; ++level) {
                std::optional<QString> key = groupKey(groupHeader(level), row);
                if (r == 0 || !key || key != keys[level])
                    changed = std::min(changed, level);
                keys[level] = std::move(key);
            }
            if (r > 0)
                printGroupFooters(changed, previous);
            for (size_t level = changed; level < levels && !stopped_; ++level)
                if (const Node *h = groupHeader(level))
                    printFlowBand(*h, row);
            printFlowBand(band, row);
            if (!stopped_ && records)
                ++report_.dataRowsPlaced;
            for (const MasterBands::Detail &detail : around.details)
                printDetail(detail, row);
            previous = row;
        }
        printGroupFooters(0, previous);
    }

    // The value that keeps records in one group: the group's condition worked out for the
    // record. A condition our data cannot answer (or none) makes each record a group of its own.
    std::optional<QString> groupKey(const Node *header, const RowContext &row) const {
        if (!header)
            return std::nullopt;
        const QString condition = header->attribute(QStringLiteral("Condition")).trimmed();
        if (condition.isEmpty())
            return std::nullopt;
        const QString written = condition.startsWith(QLatin1Char('['))
                                    ? condition
                                    : QLatin1Char('[') + condition + QLatin1Char(']');
        QString key = expandExpressions(written, expressionContext(row));
        if (key == written)
            return std::nullopt;
        return key;
    }

    // A detail band under the record: our data is one list, so the detail's rows are the
    // record's own — once, or RowCount times when it names no data set.
    void printDetail(const MasterBands::Detail &detail, const RowContext &row) {
        const BandSetup &d = setupOf(*detail.band);
        const int times = d.dataSetName.isEmpty() && d.rowCount > 0 ? d.rowCount : 1;
        if (detail.header && !stopped_)
            printFlowBand(*detail.header, row);
        for (int i = 0; i < times && !stopped_; ++i)
            printFlowBand(*detail.band, {row.row, i + 1, row.dataSet});
        if (detail.footer && !stopped_)
            printFlowBand(*detail.footer, row);
    }

    // Labels across, then down.
    void printLabels(const Node &band, int rows, bool records, int columns) {
        const BandSetup &b = setupOf(band);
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
            BandInstance instance = instantiate(band, row);
            if (stopped_)
                break;
            if (column == 0) {
                rowTop = y_;
                rowHeight = 0;
                if (rowTop + instance.height > bottomLimit() + 0.01 && rowTop > contentTop_ + 0.01) {
                    newPage();
                    if (stopped_)
                        break;
                    rowTop = y_;
                    instance = instantiate(band, row);
                    if (stopped_)
                        break;
                }
            }
            place(instance, columnLeft(column), rowTop);
            report_.dataRowsPlaced += records ? 1 : 0;
            rowHeight = std::max(rowHeight, instance.height);
            y_ = rowTop + rowHeight;
        }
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
        page.marginsMm =
            QMarginsF(setup_.leftMarginMm, setup_.topMarginMm, setup_.rightMarginMm, setup_.bottomMarginMm);
        report_.pages.push_back(std::move(page));
        pageCharacters_ = 0;
        y_ = area_.top();
        contentTop_ = y_;
        // Objects placed on the page itself print on each of its pages.
        const std::vector<const Node *> ancestors = {&page_};
        for (const Node *node : pageObjects_) {
            bool waits = false;
            examined_ = 0;
            std::optional<PreparedObject> object = prepareObject(*node, ancestors, {}, waits);
            const qint64 characters = object ? object->setup.text.size() : 0;
            if (!meter_.charge(objectLabel(*node), object ? 1 : 0, characters, examined_)) {
                stopped_ = true;
                return;
            }
            if (!object)
                continue;
            BandInstance instance;
            instance.characters = characters;
            instance.lastLabel = objectLabel(*node);
            instance.objects.push_back(std::move(*object));
            if (waits)
                instance.totalPagesObjects.push_back(0);
            place(instance, area_.left(), area_.top());
            if (stopped_)
                return;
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
            printFixed(*footer, area_.bottom() - setupOf(*footer).height);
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
    WorkMeter &meter_;
    const size_t firstPage_; // index of this report page's first prepared page
    std::vector<const Node *> bands_;
    std::vector<const Node *> pageObjects_;
    // Per object, so that a style with more pictures than decodePictureData keeps never decodes
    // again per row, and the long attribute text is not hashed for every row.
    QHash<const Node *, QImage> pictures_;
    QHash<const Node *, ObjectSetup> setups_;
    QHash<const Node *, BandSetup> bandSetups_;
    QHash<const Node *, double> fixedTextHeights_; // of stretched memos whose text no record changes
    mutable qint64 examined_ = 0;                  // characters the last expansion looked at
    qint64 pageCharacters_ = 0;
    double y_ = 0;
    double contentTop_ = 0;
    std::vector<const Node *> reprintHeaders_;
    bool stopped_ = false;
};

// A script other than the empty one every new style carries ("begin end.").
bool hasScript(const Document &document) {
    QString script = document.root().attribute(QStringLiteral("ScriptText.Text"));
    script.remove(QRegularExpression(QStringLiteral("\\s+")));
    return !script.isEmpty() && script.compare(QStringLiteral("beginend."), Qt::CaseInsensitive) != 0;
}

} // namespace

PreparedReport prepareReport(const Document &document, std::shared_ptr<const DataSource> data,
                             const LayoutOptions &givenOptions) {
    // One moment for [Date] and [Time] on every row and page.
    LayoutOptions options = givenOptions;
    if (!options.now.isValid())
        options.now = QDateTime::currentDateTime();
    PreparedReport report;
    report.data = data;
    report.undrawn.script = hasScript(document);
    std::vector<std::pair<size_t, size_t>> totalPagesObjects;
    WorkMeter meter(options.limits, report.work);
    for (const Node *page : document.pages()) {
        if (static_cast<int>(report.pages.size()) >= options.maxPages) {
            report.pageCapReached = true;
            break;
        }
        PageLayout(*page, report, data.get(), options, totalPagesObjects, meter).run();
        if (meter.overLimit()) {
            // Given up: no part of a style that cannot be laid out is shown as if it were all.
            report.overLimit = meter.overLimit();
            report.pages.clear();
            return report;
        }
    }
    const QString total = QString::number(report.pages.size());
    for (const auto &[pageIndex, objectIndex] : totalPagesObjects) {
        QString &text = report.pages[pageIndex].objects[objectIndex].setup.text;
        text.replace(totalPagesPattern(), total);
    }
    return report;
}

} // namespace kodrix::report
