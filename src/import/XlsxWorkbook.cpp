// The .xlsx reader: the first sheet of an Office Open XML workbook, streamed from its zip
// entries into a packed sheet.
#include "import/CellText.h"
#include "import/ImportMessages.h"
#include "import/PackedSheet.h"
#include "import/ZipWorkbooks.h"
#include "import/ZipXml.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

#include <vector>

namespace kodrix {

namespace {

using Token = QXmlStreamReader::TokenType;

// The parts a workbook's relations point at.
struct Relations {
    // QHash::insert replaces an earlier value, so for a repeated id or type the last relation
    // wins. byType is keyed by the last segment of the Type URI, so ".../relationships/styles"
    // becomes "styles".
    QHash<QString, QString> byId;   // relation id → part
    QHash<QString, QString> byType; // last word of the relation type → part
};

// A relation's target as a part name: relative to the folder of `source`, or from the
// root of the archive when it starts with "/".
QString partName(const QString &source, QStringView target) {
    // Example: source "xl/workbook.xml" and target "worksheets/sheet1.xml" give "xl" + "/" +
    // target, which is "xl/worksheets/sheet1.xml". The target "/xl/styles.xml" gives
    // "xl/styles.xml".
    QString path = target.startsWith(u'/')
                       ? target.mid(1).toString()
                       : QDir::cleanPath(source.section(u'/', 0, -2) + u'/' + target.toString());
    // For the package root the source is empty, so the joined path starts with "/". It is stripped
    // so the result matches the archive's entry names.
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return path;
}

// The relations of `source`, from "<folder>/_rels/<name>.rels"; none when that part is absent.
Result<Relations> readRelations(const ZipArchive &archive, const QString &source) {
    // Example: "xl/workbook.xml" has its slash at 2, giving "xl/_rels/workbook.xml.rels". The
    // empty root source gives -1 and so "_rels/.rels".
    const qsizetype slash = source.lastIndexOf(u'/');
    const QString part =
        source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1) + QStringLiteral(".rels");
    Relations relations;
    // A missing relations part is not an error. The empty result makes the caller fall back to its
    // defaults.
    if (!archive.contains(part))
        return relations;
    auto xml = ZipXml::open(archive, part, kZipMaxSmallPartBytes);
    if (!xml)
        return Result<Relations>::failure(xml.error());
    ZipXml &in = **xml;
    while (in.reading()) {
        if (in.next() != Token::StartElement || in.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = in.xml().attributes();
        const QString target = partName(source, attribute(attributes, u"Target"));
        relations.byId.insert(attribute(attributes, u"Id").toString(), target);
        relations.byType.insert(attribute(attributes, u"Type").toString().section(u'/', -1), target);
    }
    // The status is checked after the loop so that a refused DTD, a failed inflate or broken XML
    // is reported instead of returning a partial set of relations.
    if (Status read = in.status(); !read)
        return Result<Relations>::failure(read.error());
    return relations;
}

// What the workbook part says of the first sheet and of its dates.
struct WorkbookPart {
    // The r:id of the first <sheet>, matched by its local name "id" (the sheetId attribute does
    // not match). It is a key into the workbook's relations.byId.
    QString firstSheetId;
    bool from1904 = false;
};

Result<WorkbookPart> readWorkbookPart(const ZipArchive &archive, const QString &part) {
    auto xml = ZipXml::open(archive, part, kZipMaxSmallPartBytes);
    if (!xml)
        return Result<WorkbookPart>::failure(xml.error());
    ZipXml &in = **xml;
    WorkbookPart workbook;
    // Reading stops at the first <sheet>, so a workbookPr that appears after it is never seen and
    // the 1900 date system is kept.
    while (in.reading() && workbook.firstSheetId.isEmpty()) {
        if (in.next() != Token::StartElement)
            continue;
        const QXmlStreamAttributes attributes = in.xml().attributes();
        if (in.name() == u"workbookPr") {
            const QStringView system = attribute(attributes, u"date1904");
            // Only "1" or "true" select the 1904 date system; anything else, or no attribute,
            // keeps the 1900 system.
            workbook.from1904 = system == u"1" || system == u"true";
        } else if (in.name() == u"sheet") {
            workbook.firstSheetId = attribute(attributes, u"id").toString();
        }
    }
    if (Status read = in.status(); !read)
        return Result<WorkbookPart>::failure(read.error());
    return workbook;
}

// The date kind of each cell style, by its index; none for the styles of plain numbers.
using CellStyles = std::vector<std::optional<DateKind>>;

Result<CellStyles> readStyles(const ZipArchive &archive, const QString &part) {
    CellStyles styles;
    // With no styles part every cell reads as a plain number, because no style index can be found
    // in the empty vector.
    if (part.isEmpty() || !archive.contains(part))
        return styles;
    auto xml = ZipXml::open(archive, part, kZipMaxSmallPartBytes);
    if (!xml)
        return Result<CellStyles>::failure(xml.error());
    ZipXml &in = **xml;
    // Custom number formats by their id. Only numFmt elements read before cellXfs are here, and
    // any other id falls back to the built-in formats.
    QHash<int, std::optional<DateKind>> formats;
    bool inCellStyles = false;
    while (in.reading()) {
        const Token token = in.next();
        // Nothing after cellXfs is needed. The xf elements inside cellStyleXfs are ignored because
        // inCellStyles is still false while they are read.
        if (token == Token::EndElement && in.name() == u"cellXfs")
            break;
        if (token != Token::StartElement)
            continue;
        const QXmlStreamAttributes attributes = in.xml().attributes();
        if (in.name() == u"numFmt") {
            formats.insert(attribute(attributes, u"numFmtId").toInt(),
                           dateKindOfFormat(attribute(attributes, u"formatCode")));
        } else if (in.name() == u"cellXfs") {
            inCellStyles = true;
        } else if (inCellStyles && in.name() == u"xf") {
            const int id = attribute(attributes, u"numFmtId").toInt();
            // Styles are pushed in document order, so a vector index equals the xf's position in
            // cellXfs, which is what a cell's s attribute counts.
            styles.push_back(formats.contains(id) ? formats.value(id) : dateKindOfBuiltInFormat(id));
            // Skips the xf's children (alignment, protection) so none of them is read as another
            // element.
            in.skip();
        }
    }
    if (Status read = in.status(); !read)
        return Result<CellStyles>::failure(read.error());
    return styles;
}

// Office Open XML writes characters that XML cannot hold (control characters) as "_xHHHH_",
// and an underscore that would read as such as "_x005F_".
QString unescaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool hex = false;
        // An escape needs seven characters: "_x", four hex digits and "_". Example: "_x000D_"
        // parses "000D" as 13 and appends a carriage return; then i += 6 and the loop's ++i move
        // past the closing underscore. If the four characters are not hex, only "_" is copied and
        // scanning goes on.
        const char16_t code = i + 7 <= text.size() && text.mid(i, 2) == u"_x" && text[i + 6] == u'_'
                                  ? static_cast<char16_t>(text.mid(i + 2, 4).toUShort(&hex, 16))
                                  : 0;
        if (hex) {
            out += QChar(code);
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Appends the text of a string item (<si> or <is>) to the sheet: its text, or its runs
// joined; the phonetic guides are left out.
void appendRichText(ZipXml &in, PackedSheetBuilder &sheet, Status &status) {
    // Depth starts at 1 because the caller has just read the item's start tag. The loop ends at
    // its matching end tag, or when an append fails; that failure is left in `status` for the
    // caller.
    int depth = 1;
    bool inText = false;
    while (depth > 0 && in.reading() && status) {
        const Token token = in.next();
        if (token == Token::StartElement) {
            // Phonetic runs, run properties and phonetic settings are skipped whole, so none of
            // their text is appended.
            if (in.name() == u"rPh" || in.name() == u"rPr" || in.name() == u"phoneticPr") {
                in.skip();
                continue;
            }
            ++depth;
            // Only text directly inside a <t> (whether in the item itself or in an <r> run) is
            // taken. All of it is appended one piece after another, so the runs come out joined.
            inText = in.name() == u"t";
        } else if (token == Token::EndElement) {
            --depth;
            inText = false;
        } else if (token == Token::Characters && inText) {
            const QStringView text = in.xml().text();
            // Only text that contains "_x" is rebuilt by unescaped(); other text is appended as it
            // stands.
            status = text.contains(u"_x") ? sheet.append(unescaped(text)) : sheet.append(text);
        }
    }
}

Result<std::vector<PackedSheetBuilder::Span>>
readSharedStrings(const ZipArchive &archive, const QString &part, PackedSheetBuilder &sheet) {
    using R = Result<std::vector<PackedSheetBuilder::Span>>;
    // strings[i] is the span of the i-th <si>, which is what a cell of type "s" names by index.
    // The texts go into the same builder as the sheet, ahead of its cells.
    std::vector<PackedSheetBuilder::Span> strings;
    auto xml = ZipXml::open(archive, part, kZipMaxSheetBytes);
    if (!xml)
        return R::failure(xml.error());
    ZipXml &in = **xml;
    Status appended;
    while (in.reading() && appended) {
        if (in.next() != Token::StartElement || in.name() != u"si")
            continue;
        // The check comes before the next item is appended, so a table with more texts than the
        // sheet has cells is refused without appending the extra text.
        if (strings.size() >= static_cast<std::size_t>(kSheetMaxCells))
            return R::failure(workbookTooManyTextsMessage(archive.file(), kSheetMaxCells));
        const std::uint32_t begin = sheet.start();
        appendRichText(in, sheet, appended);
        // An <si> with no text still gets an (empty) entry, so the indexes of the items after it
        // stay aligned.
        strings.push_back(sheet.since(begin));
    }
    // A failed append is reported ahead of the XML status, because the loop stopped because of it.
    if (!appended)
        return R::failure(appended.error());
    if (Status read = in.status(); !read)
        return R::failure(read.error());
    return strings;
}

// A cell reference such as "AB12" as its column and row; zero where it has none.
std::pair<int, int> cellPosition(QStringView reference) {
    int column = 0;
    qsizetype i = 0;
    // Example: "AB12" gives A → 1, then B → 1·26 + 2 = 28, and the row 12. Letters stop being
    // taken once the column has passed kSheetLastColumn; any letters left over then make toInt()
    // fail and give row 0.
    for (; i < reference.size() && reference[i].isLetter() && column <= kSheetLastColumn; ++i)
        column = column * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
    return {column, reference.mid(i).toInt()};
}

// Reads the cells of a sheet part into the builder. status_ is shared by readCell, valueText and
// appended, and the first failure stops the reading. strings_ is null when the workbook has no
// shared string table.
class SheetReader {
  public:
    SheetReader(const ZipArchive &archive, PackedSheetBuilder &sheet, const CellStyles &styles,
                const std::vector<PackedSheetBuilder::Span> *strings, bool from1904)
        : archive_(archive), sheet_(sheet), styles_(styles), strings_(strings), from1904_(from1904) {}

    Status read(const QString &part) {
        auto xml = ZipXml::open(archive_, part, kZipMaxSheetBytes);
        if (!xml)
            return Status::failure(xml.error());
        ZipXml &in = **xml;
        part_ = part;
        int row = 0;
        int column = 0;
        // row and column fill in positions that the file leaves out. A <row> without r is the one
        // after the previous row, and a <c> without r is the column after the previous cell.
        // Example: <c r="D5"> followed by a cell without r gives columns 4 and 5.
        while (in.reading() && status_) {
            if (in.next() != Token::StartElement)
                continue;
            const QXmlStreamAttributes attributes = in.xml().attributes();
            if (in.name() == u"row") {
                const QStringView number = attribute(attributes, u"r");
                row = number.isEmpty() ? row + 1 : number.toInt();
                column = 0;
            } else if (in.name() == u"c") {
                const auto [atColumn, atRow] = cellPosition(attribute(attributes, u"r"));
                column = atColumn > 0 ? atColumn : column + 1;
                // The line is recorded at the cell's start tag, so a bad shared-string index is
                // reported at that cell.
                line_ = in.xml().lineNumber();
                // A row number in the cell's own reference wins over the enclosing row's.
                readCell(in, atRow > 0 ? atRow : row, column, attributes);
            } else if (in.name() == u"sheetData") {
                continue;
            } else if (in.name() != u"worksheet") {
                in.skip(); // columns, merged cells, page setup …
            }
        }
        // A failure from the cell content is reported ahead of the XML reader's status.
        if (!status_)
            return status_;
        return in.status();
    }

  private:
    void readCell(ZipXml &in, int row, int column, const QXmlStreamAttributes &attributes) {
        const QStringView type = attribute(attributes, u"t");
        // A missing s attribute reads as 0, which is style 0. A style past the end of the list, or
        // one that has no date kind, gives null, so the value is a plain number.
        const int style = attribute(attributes, u"s").toInt();
        const DateKind *dateKind = style >= 0 && static_cast<std::size_t>(style) < styles_.size() &&
                                           styles_[static_cast<std::size_t>(style)]
                                       ? &*styles_[static_cast<std::size_t>(style)]
                                       : nullptr;
        const std::uint32_t begin = sheet_.start();
        std::optional<PackedSheetBuilder::Span> text;
        while (in.reading() && status_) {
            const Token token = in.next();
            // The first end tag seen at this level is </c>, because <v>, <is> and everything else
            // consume their own end tags.
            if (token == Token::EndElement)
                break;
            if (token != Token::StartElement)
                continue;
            if (in.name() == u"v") {
                text = valueText(elementText(in), type, dateKind);
            } else if (in.name() == u"is") {
                appendRichText(in, sheet_, status_);
                // For an inline string, the span is everything appendRichText added since `begin`.
                text = sheet_.since(begin);
            } else {
                in.skip(); // the formula; its value follows
            }
        }
        // A cell with neither <v> nor <is>, such as one that only carries a style, adds nothing to
        // the sheet.
        if (status_ && text)
            status_ = sheet_.add(row, column, *text);
    }

    // The text of the current element, in a buffer kept from cell to cell.
    const QString &elementText(ZipXml &in) {
        // Nested elements inside the value are skipped. The text is collected until the element's
        // own end tag.
        value_.clear();
        while (in.reading()) {
            const Token token = in.next();
            if (token == Token::Characters)
                value_ += in.xml().text();
            else if (token == Token::StartElement)
                in.skip();
            else if (token == Token::EndElement)
                break;
        }
        return value_;
    }

    // The text a cell shows for its value <v>.
    std::optional<PackedSheetBuilder::Span> valueText(const QString &value, QStringView type,
                                                      const DateKind *dateKind) {
        // For type "s", <v> holds an index into the shared strings. The span returned points at
        // text that was appended earlier, so nothing new is appended. The cell fails if there is
        // no table or if the index is not a number or is out of range.
        if (type == u"s") {
            bool number = false;
            const qlonglong index = value.toLongLong(&number);
            if (!strings_) {
                status_ =
                    Status::failure(workbookPartMissingMessage(archive_.file(), kSharedStringTablePart));
                return std::nullopt;
            }
            if (!number || index < 0 || static_cast<std::size_t>(index) >= strings_->size()) {
                status_ = Status::failure(workbookXmlDamagedMessage(archive_.file(), part_, line_,
                                                                    sharedStringMissingReason(value)));
                return std::nullopt;
            }
            return (*strings_)[static_cast<std::size_t>(index)];
        }
        // For every other type the shown text is appended, and its new span is returned.
        return appended(shownText(value, type, dateKind));
    }

    // `dateKind` is what the cell's style shows of a date, null for plain numbers.
    QString shownText(const QString &value, QStringView type, const DateKind *dateKind) const {
        if (type == u"b")
            return value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // An ISO date or time that does not parse is shown as written. Otherwise the style's date
        // kind decides the form; with no date style, a value containing 'T' shows as date and
        // time, and any other value as a date only.
        if (type == u"d") {
            const QDateTime when = QDateTime::fromString(value, Qt::ISODateWithMs);
            if (!when.isValid())
                return value;
            return dateCellText(when.date(), when.time(),
                                dateKind               ? *dateKind
                                : value.contains(u'T') ? DateKind::DateTime
                                                       : DateKind::Date);
        }
        // An untyped or "n" value that parses as a number is shown as a date when its style is a
        // date, using the workbook's date system. Anything that does not parse falls through to
        // its raw text.
        if (type.isEmpty() || type == u"n") {
            bool number = false;
            const double parsed = value.toDouble(&number);
            if (number)
                return dateKind ? serialDateCellText(parsed, *dateKind, from1904_) : numberCellText(parsed);
        }
        return value; // a formula's text, an error value such as #DIV/0!
    }

    std::optional<PackedSheetBuilder::Span> appended(const QString &text) {
        const std::uint32_t begin = sheet_.start();
        // A failed append is left in status_. The span is still returned, but readCell checks
        // status_ before adding the cell.
        status_ = sheet_.append(text);
        return sheet_.since(begin);
    }

    const ZipArchive &archive_;
    PackedSheetBuilder &sheet_;
    const CellStyles &styles_;
    // Null when the workbook has no shared string table; a cell of type "s" then fails with the
    // missing-part message.
    const std::vector<PackedSheetBuilder::Span> *strings_;
    bool from1904_;
    QString value_;   // the value of the cell being read
    QString part_;    // the sheet's part
    qint64 line_ = 0; // the line of the cell being read
    Status status_;
};

} // namespace

// The parts are read in a fixed order: the root relations, the workbook part, its relations, then
// the styles and the shared strings. The sheet comes last, because its cells refer to styles and
// shared strings by index.
Result<std::unique_ptr<Workbook>> openXlsxWorkbook(const ZipArchive &archive) {
    using R = Result<std::unique_ptr<Workbook>>;
    const QString &file = archive.file();
    // An empty source stands for the package root, whose relations are "_rels/.rels".
    auto root = readRelations(archive, QString());
    if (!root)
        return R::failure(root.error());
    const QString workbookPartName =
        root->byType.value(QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));
    auto workbook = readWorkbookPart(archive, workbookPartName);
    if (!workbook)
        return R::failure(workbook.error());
    auto relations = readRelations(archive, workbookPartName);
    if (!relations)
        return R::failure(relations.error());
    const QString sheetPart = relations->byId.value(workbook->firstSheetId);
    // The import fails here when there is no <sheet>, when its id has no relation, or when the
    // part that relation names is missing from the archive.
    if (workbook->firstSheetId.isEmpty() || sheetPart.isEmpty() || !archive.contains(sheetPart))
        return R::failure(workbookWithoutSheetsMessage(file));

    auto styles = readStyles(archive, relations->byType.value(QStringLiteral("styles")));
    if (!styles)
        return R::failure(styles.error());
    PackedSheetBuilder sheet(file);
    std::optional<std::vector<PackedSheetBuilder::Span>> strings;
    const QString stringsPart = relations->byType.value(QStringLiteral("sharedStrings"));
    // Without a shared strings part, `strings` stays empty and the reader gets a null table.
    if (!stringsPart.isEmpty()) {
        auto read = readSharedStrings(archive, stringsPart, sheet);
        if (!read)
            return R::failure(read.error());
        strings = std::move(read).value();
    }
    SheetReader reader(archive, sheet, *styles, strings ? &*strings : nullptr, workbook->from1904);
    if (Status read = reader.read(sheetPart); !read)
        return R::failure(read.error());
    return R(sheet.finish());
}

} // namespace kodrix
