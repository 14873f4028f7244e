// The .ods reader: the first table of an OpenDocument spreadsheet, streamed from its
// content.xml into a packed sheet.
#include "import/CellText.h"
#include "import/ImportMessages.h"
#include "import/PackedSheet.h"
#include "import/ZipWorkbooks.h"
#include "import/ZipXml.h"

#include <QDateTime>
#include <QRegularExpression>

#include <vector>

namespace kodrix {

namespace {

using Token = QXmlStreamReader::TokenType;

// "PT14H07M09S" (the duration a time cell holds) as the time of day.
QTime durationTime(QStringView value) {
    // Hours, minutes and seconds count; a day part and a leading minus match but are ignored.
    // "PT14H07M09S" gives 14*3600 + 7*60 + 9 = 50829 seconds, 14:07:09. Fractional seconds are
    // rounded, and the modulo wraps past midnight, so "PT25H00M00S" gives 01:00:00.
    static const QRegularExpression pattern(
        QStringLiteral("^-?P(?:(\\d+)D)?T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d*)?)S)?$"));
    const QRegularExpressionMatch match = pattern.match(value);
    if (!match.hasMatch())
        return {};
    const qint64 seconds = match.capturedView(2).toLongLong() * 3600 +
                           match.capturedView(3).toLongLong() * 60 +
                           qRound64(match.capturedView(4).toDouble());
    return QTime(0, 0).addSecs(static_cast<int>(seconds % 86400));
}

// The text a cell shows for its typed value; none for a text cell, whose paragraphs show.
std::optional<QString> typedValueText(const QXmlStreamAttributes &attributes) {
    // A number type prints through numberCellText, or keeps the raw value when it does not parse.
    // A date with a "T" is a date and time, one without is a date, and an unparsable one stays as
    // written. A boolean is TRUE only for "true" or "1". Any other type, or none, gives no typed
    // text.
    const QStringView type = attribute(attributes, u"value-type");
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        bool number = false;
        const double value = attribute(attributes, u"value").toDouble(&number);
        return number ? numberCellText(value) : attribute(attributes, u"value").toString();
    }
    if (type == u"date") {
        const QStringView value = attribute(attributes, u"date-value");
        const QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (when.isValid())
            return dateCellText(when.date(), when.time(),
                                value.contains(u'T') ? DateKind::DateTime : DateKind::Date);
        const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
        return day.isValid() ? dateCellText(day, {}, DateKind::Date) : value.toString();
    }
    if (type == u"time") {
        const QTime time = durationTime(attribute(attributes, u"time-value"));
        return time.isValid() ? dateCellText({}, time, DateKind::Time)
                              : attribute(attributes, u"time-value").toString();
    }
    if (type == u"boolean") {
        const QStringView value = attribute(attributes, u"boolean-value");
        return value == u"true" || value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    return std::nullopt;
}

// A positive repeat count; 1 when there is none or it makes no sense.
qint64 repeatCount(const QXmlStreamAttributes &attributes, QStringView name) {
    bool ok = false;
    const qint64 count = attribute(attributes, name).toLongLong(&ok);
    // A missing, unparsable, zero or negative count gives 1, so a row or cell always counts at
    // least once.
    return ok && count > 0 ? count : 1;
}

// Walks the first table's rows and cells, appending each cell's text to the builder and adding it
// at its place. row_ is the 1-based sheet row the next table-row stands for; status_ holds the
// first builder failure, which stops every loop.
class TableReader {
  public:
    TableReader(ZipXml &in, PackedSheetBuilder &sheet) : in_(in), sheet_(sheet) {}

    // Reads the first table of the document.
    Status read() {
        while (in_.reading() && status_) {
            const Token token = in_.next();
            if (token == Token::EndElement && in_.name() == u"table")
                break; // only the first table counts
            if (token != Token::StartElement)
                continue;
            if (in_.name() == u"table-row")
                readRow(repeatCount(in_.xml().attributes(), u"number-rows-repeated"));
            else if (in_.name() == u"table-column" || in_.name() == u"table-columns" ||
                     in_.name() == u"shapes" || in_.name() == u"named-expressions" || in_.name() == u"forms")
                in_.skip();
        }
        // A builder failure comes first; otherwise the reader's own status reports a broken
        // stream.
        return status_ ? in_.status() : status_;
    }

  private:
    struct Cell {
        qint64 column;
        PackedSheetBuilder::Span text;
    };

    void readRow(qint64 repeats) {
        std::vector<Cell> cells;
        qint64 column = 1;
        while (in_.reading() && status_) {
            const Token token = in_.next();
            // Cells and skipped elements are read to their own end tag, so the next end tag is the
            // row's.
            if (token == Token::EndElement)
                break;
            if (token != Token::StartElement)
                continue;
            if (in_.name() != u"table-cell" && in_.name() != u"covered-table-cell") {
                in_.skip();
                continue;
            }
            const QXmlStreamAttributes attributes = in_.xml().attributes();
            const qint64 columns = repeatCount(attributes, u"number-columns-repeated");
            const PackedSheetBuilder::Span text = readCell(attributes);
            // Empty cells repeated across the rest of the row cost nothing.
            for (qint64 k = 0; text.end != text.begin && k < columns && column + k <= kSheetLastColumn; ++k)
                cells.push_back({column + k, text});
            column += columns;
        }
        // A row of empty cells only moves the row counter, so thousands of repeated blank rows add
        // no entries.
        if (cells.empty()) {
            row_ += repeats;
            return;
        }
        // Repeated rows reuse the same spans. The row is capped at kSheetLastRow + 1 so the int
        // cast cannot overflow and add() still refuses it as too many rows.
        for (qint64 k = 0; k < repeats && status_; ++k, ++row_)
            for (const Cell &cell : cells)
                if (status_ = sheet_.add(static_cast<int>(std::min<qint64>(row_, kSheetLastRow + 1)),
                                         static_cast<int>(cell.column), cell.text);
                    !status_)
                    break;
    }

    // depth starts at 1 for the cell element, and the loop ends on the cell's own end tag. Text
    // counts only inside child elements and only for a cell without a typed value, whose typed
    // text stands alone.
    PackedSheetBuilder::Span readCell(const QXmlStreamAttributes &attributes) {
        const std::uint32_t begin = sheet_.start();
        const std::optional<QString> typed = typedValueText(attributes);
        if (typed)
            status_ = sheet_.append(*typed);
        int paragraphs = 0;
        int depth = 1;
        while (depth > 0 && in_.reading() && status_) {
            const Token token = in_.next();
            if (token == Token::EndElement) {
                --depth;
                continue;
            }
            if (token == Token::Characters && !typed && depth > 1) {
                status_ = sheet_.append(in_.xml().text());
                continue;
            }
            if (token != Token::StartElement)
                continue;
            const QStringView name = in_.name();
            // Comments, notes and ruby text are skipped with their content, so none of it joins
            // the cell's text.
            if (name == u"annotation" || name == u"note" || name == u"ruby-text") {
                in_.skip();
                continue;
            }
            ++depth;
            if (typed)
                continue;
            // Paragraphs are joined by a newline put before each but the first. An "s" element
            // stands for c spaces; the count is capped one past the field limit, so a huge count
            // allocates little yet add() still refuses the field as too long.
            if (name == u"p" && paragraphs++ > 0)
                status_ = sheet_.append(u"\n");
            else if (name == u"s")
                status_ = sheet_.append(
                    QString(static_cast<qsizetype>(std::min<qint64>(repeatCount(in_.xml().attributes(), u"c"),
                                                                    kCsvMaxFieldChars + 1)),
                            QLatin1Char(' ')));
            else if (name == u"tab")
                status_ = sheet_.append(u"\t");
            else if (name == u"line-break")
                status_ = sheet_.append(u"\n");
        }
        // A text cell whose paragraphs are gone (a formula's text result) keeps its value.
        if (status_ && !typed && paragraphs == 0)
            status_ = sheet_.append(attribute(attributes, u"string-value"));
        // The span may be empty; add() then drops the cell.
        return sheet_.since(begin);
    }

    ZipXml &in_;
    PackedSheetBuilder &sheet_;
    qint64 row_ = 1;
    Status status_;
};

} // namespace

Result<std::unique_ptr<Workbook>> openOdsWorkbook(const ZipArchive &archive) {
    using R = Result<std::unique_ptr<Workbook>>;
    auto xml = ZipXml::open(archive, QStringLiteral("content.xml"), kZipMaxSheetBytes);
    if (!xml)
        return R::failure(xml.error());
    ZipXml &in = **xml;
    // Moves to the first table's start tag; running out of input leaves reading() false, which is
    // told apart from a read error by the stream's status.
    while (in.reading() && !(in.next() == Token::StartElement && in.name() == u"table")) {
    }
    if (Status read = in.status(); !read)
        return R::failure(read.error());
    if (!in.reading())
        return R::failure(workbookWithoutSheetsMessage(archive.file()));
    PackedSheetBuilder sheet(archive.file());
    if (Status read = TableReader(in, sheet).read(); !read)
        return R::failure(read.error());
    return R(sheet.finish());
}

} // namespace kodrix
