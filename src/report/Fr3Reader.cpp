/*
 * Parses ".fr3" bytes into a Document tree in one pass of QXmlStreamReader, without letting the
 * XML parser decode any text. The bytes are first turned into a carrier string in which ASCII
 * stays as it is and every byte from 0x80 up becomes a private-use character. Each attribute value
 * and each text run is then decoded on its own, by the file encoding that detectFileEncoding
 * decides once from the file's head. Numeric attributes are normalized to a decimal point. Size,
 * depth and object count limits are enforced during the pass, and DTDs and entity references are
 * refused. readFr3File reads the file and hands the bytes to readFr3.
 */
#include "report/Fr3Reader.h"

#include "common/TextDecoding.h"
#include "report/Fr3Format.h"
#include "report/ReportMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace kodrix::report {

namespace detail {

bool isNumericAttribute(const QString &name) {
    static const QSet<QString> names = {
        QStringLiteral("Left"),
        QStringLiteral("Top"),
        QStringLiteral("Width"),
        QStringLiteral("Height"),
        QStringLiteral("PaperWidth"),
        QStringLiteral("PaperHeight"),
        QStringLiteral("LeftMargin"),
        QStringLiteral("RightMargin"),
        QStringLiteral("TopMargin"),
        QStringLiteral("BottomMargin"),
        QStringLiteral("ColumnWidth"),
        QStringLiteral("ColumnGap"),
        QStringLiteral("Frame.Width"),
        QStringLiteral("Frame.ShadowWidth"),
        QStringLiteral("GapX"),
        QStringLiteral("GapY"),
        QStringLiteral("LineSpacing"),
        QStringLiteral("ParagraphGap"),
        QStringLiteral("CharSpacing"),
        QStringLiteral("Zoom"),
        QStringLiteral("PreviewOptions.Zoom"),
        QStringLiteral("ReportOptions.CreateDate"),
        QStringLiteral("ReportOptions.LastChange"),
        QStringLiteral("Curve"),
        QStringLiteral("ColumnPositions.Text"),
        QStringLiteral("HGuides.Text"),
        QStringLiteral("VGuides.Text"),
        QStringLiteral("ArrowLength"),
        QStringLiteral("ArrowWidth"),
        QStringLiteral("Font.Height"),
        QStringLiteral("Rotation"),
    };
    return names.contains(name);
}

QString withDecimalPoint(const QString &value) {
    // No comma means nothing to convert, so the value is returned without any regex work.
    if (!value.contains(QLatin1Char(',')))
        return value;
    // One number a line ("0\r\n64,30"): a comma between digits is the decimal separator. Any
    // other text with commas is left as it is.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d*,\\d+\\s*$"));
    // "\r\n" is tried first, so a CRLF is one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("(\r\n|\n|\r)"));
    QString result;
    qsizetype start = 0;
    QRegularExpressionMatchIterator breaks = lineBreak.globalMatch(value);
    // Appends the line from `start` to `end`, converted if it is a number. For "0\r\n64,30" the
    // lines are "0" and "64,30", giving "0\r\n64.30".
    auto take = [&](qsizetype end) {
        QString line = value.mid(start, end - start);
        if (number.match(line).hasMatch())
            line.replace(QLatin1Char(','), QLatin1Char('.'));
        result += line;
    };
    while (breaks.hasNext()) {
        const QRegularExpressionMatch m = breaks.next();
        take(m.capturedStart());
        // The line break itself is copied unchanged, so the value keeps its original separators.
        result += m.captured();
        start = m.capturedEnd();
    }
    // The text after the last break, or the whole value when there is no break.
    take(value.size());
    return result;
}

} // namespace detail

namespace {

// Bytes from 0x80 up are carried through the XML parser as private-use characters, so that the
// decision how to decode them is ours and a character reference (&#233;) stays what it says.
constexpr char16_t kRawByteBase = 0xF700;

// The carrier has exactly one character per byte, so character i stands for byte i. For example,
// byte 0xE9 becomes U+F7E9.
QString bytesToCarrier(const QByteArray &bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? QChar(b) : QChar(static_cast<char16_t>(kRawByteBase + b));
    }
    return text;
}

// Raw bytes occupy U+F780..U+F7FF; lower private-use values never come from bytesToCarrier.
bool isRawByte(QChar c) {
    return c.unicode() >= kRawByteBase + 0x80 && c.unicode() <= kRawByteBase + 0xFF;
}

QString decodeBytes(const QByteArray &bytes, bool utf8, const QByteArray &ansi) {
    // UTF-8 is used only when it is requested and the bytes are valid UTF-8; otherwise the ANSI
    // code page is used.
    if (utf8 && isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QString text = fromCodePage(bytes, ansi.constData());
    // If the code page decoding gives nothing for non-empty bytes, Latin-1 is used instead, so the
    // bytes never vanish from the text.
    return text.isEmpty() && !bytes.isEmpty() ? QString::fromLatin1(bytes) : text;
}

// Decodes a carrier text: runs of raw bytes (with the ASCII between them) in the file's encoding.
QString decodeCarrier(const QString &carrier, bool utf8, const QByteArray &ansi) {
    bool any = false;
    for (QChar c : carrier)
        if (isRawByte(c)) {
            any = true;
            break;
        }
    // A text with no raw byte (all ASCII, or characters from references) is already final.
    if (!any)
        return carrier;
    QString result;
    QByteArray run;
    auto flush = [&] {
        if (!run.isEmpty())
            result += decodeBytes(run, utf8, ansi);
        run.clear();
    };
    // ASCII between raw bytes stays in the same run, so a multi-byte character is decoded whole
    // together with its neighbours. A non-ASCII character that is not a raw byte came from a
    // character reference: it ends the run and is kept as it is.
    for (QChar c : carrier) {
        if (isRawByte(c))
            run.append(static_cast<char>(c.unicode() - kRawByteBase));
        else if (c.unicode() < 0x80)
            run.append(static_cast<char>(c.unicode()));
        else {
            flush();
            result += c;
        }
    }
    flush();
    return result;
}

// Element and attribute names of the format are ASCII; other bytes there mean a broken file,
// and writing them back could not give the same file.
bool isPlainName(const QString &name) {
    for (QChar c : name)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isUtf8Attribute(FileEncoding encoding, const QString &name) {
    // "Memo.UTF8" is taken as UTF-8 whatever the file's encoding.
    if (name == QLatin1String("Memo.UTF8"))
        return true;
    switch (encoding) {
    case FileEncoding::Utf8:
        return true;
    case FileEncoding::Utf8TextAnsiOther:
        return name == QLatin1String("Text");
    case FileEncoding::Ansi:
        return false;
    }
    // Any enum value the switch does not name is treated as ANSI.
    return false;
}

} // namespace

FileEncoding detectFileEncoding(const QByteArray &bytes) {
    // Only the first 4 KB are searched for the XML declaration, read as Latin-1 so that each byte
    // is one character.
    const QByteArray head = bytes.left(4096);
    static const QRegularExpression declaration(QStringLiteral("<\\?xml[^>]*\\?>"));
    static const QRegularExpression standaloneNo(QStringLiteral("standalone\\s*=\\s*[\"']no[\"']"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QString headText = QString::fromLatin1(head);
    const QRegularExpressionMatch decl = declaration.match(headText);
    // The standalone="no" test looks only inside the declaration and ignores case; writeFr3 always
    // writes it this way.
    if (decl.hasMatch() && standaloneNo.match(decl.captured()).hasMatch())
        return FileEncoding::Utf8;
    // The root element's own attributes only (its script or picture data may be long).
    const qsizetype rootStart = bytes.indexOf("<TfrxReport");
    if (rootStart >= 0) {
        // A root tag without a closing '>' is searched up to the end of the data.
        qsizetype rootEnd = bytes.indexOf('>', rootStart);
        if (rootEnd < 0)
            rootEnd = bytes.size();
        static const QRegularExpression version(QStringLiteral("\\sVersion\\s*="));
        if (version.match(QString::fromLatin1(bytes.mid(rootStart, rootEnd - rootStart))).hasMatch())
            return FileEncoding::Utf8TextAnsiOther;
    }
    return FileEncoding::Ansi;
}

Result<Document> readFr3(const QByteArray &bytes, const QString &fileName, const ReadOptions &options) {
    // The size is checked before any copying or parsing.
    if (bytes.size() > options.maxBytes)
        return Result<Document>::failure(styleFileUnreadableMessage(fileName, kReasonTooLarge));
    // A UTF-8 byte order mark is dropped; it does not affect the encoding detection.
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Empty and whitespace-only input is refused with its own reason rather than as an XML error.
    if (body.trimmed().isEmpty())
        return Result<Document>::failure(styleFileUnreadableMessage(fileName, kReasonEmpty));
    const FileEncoding encoding = detectFileEncoding(body);

    QXmlStreamReader xml(bytesToCarrier(body));
    // Names are kept as their qualified text; any prefixes are not resolved.
    xml.setNamespaceProcessing(false);
    Document document;
    // The nodes of the open elements, innermost last; children are appended to `stack.back()`.
    std::vector<Node *> stack;
    // Counts every element except the root against maxNodes.
    int nodes = 0;
    bool sawRoot = false;
    // Error messages carry the parser's current line and column.
    auto fail = [&](const QString &reason) {
        return Result<Document>::failure(
            styleFileBrokenMessage(fileName, xml.lineNumber(), xml.columnNumber(), reason));
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return fail(kReasonDtd);
        case QXmlStreamReader::StartElement: {
            const QString name = xml.qualifiedName().toString();
            if (!isPlainName(name))
                return fail(kReasonBadName);
            Node *node = nullptr;
            if (stack.empty()) {
                // The only top-level element accepted is a single TfrxReport.
                if (sawRoot || name != QLatin1String("TfrxReport"))
                    return fail(kReasonNotAStyle);
                sawRoot = true;
                node = &document.root();
            } else {
                // `stack.size()` is the new element's depth minus one, so with maxDepth 64 an
                // element at depth 65 is refused.
                if (static_cast<int>(stack.size()) >= options.maxDepth)
                    return fail(kReasonTooDeep);
                if (++nodes > options.maxNodes)
                    return fail(kReasonTooManyObjects);
                node = &stack.back()->appendChild(Node(name));
            }
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                const QString attrName = a.qualifiedName().toString();
                if (!isPlainName(attrName))
                    return fail(kReasonBadName);
                // Each attribute gets its own UTF-8 or ANSI choice from its name, within the
                // file-wide encoding.
                QString value = decodeCarrier(a.value().toString(), isUtf8Attribute(encoding, attrName),
                                              options.ansiCodePage);
                // The number fix runs after decoding, on the final text.
                if (detail::isNumericAttribute(attrName))
                    value = detail::withDecimalPoint(value);
                node->attributes().set(attrName, value);
            }
            // The node is pushed only after its attributes are set, so its child elements are
            // appended to it.
            stack.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace-only runs (the indentation between elements) are dropped. Other runs are
            // appended, so a text the parser splits into pieces is joined. Element text is UTF-8
            // only in Utf8 files, unlike the "Text" attribute in Utf8TextAnsiOther files.
            if (!stack.empty() && !xml.isWhitespace())
                stack.back()->setText(stack.back()->text() + decodeCarrier(xml.text().toString(),
                                                                           encoding == FileEncoding::Utf8,
                                                                           options.ansiCodePage));
            break;
        default:
            break;
        }
    }
    // Malformed or truncated XML is reported with the parser's own message.
    if (xml.hasError())
        return fail(xml.errorString());
    // Input with no element at all, such as only a declaration or comments, is refused here.
    if (!sawRoot)
        return fail(kReasonNotAStyle);
    return document;
}

Result<Document> readFr3File(const QString &path, const ReadOptions &options) {
    // Messages name the file by its absolute path.
    const QString shown = QFileInfo(path).absoluteFilePath();
    QFile file(path);
    // Directories and missing paths are refused along with files that cannot be opened.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Result<Document>::failure(styleFileUnreadableMessage(shown, file.errorString()));
    if (file.size() > options.maxBytes)
        return Result<Document>::failure(styleFileUnreadableMessage(shown, kReasonTooLarge));
    // One byte more than the limit is read, so a file that grew after the size check still fails
    // the size check in readFr3.
    const QByteArray bytes = file.read(options.maxBytes + 1);
    return readFr3(bytes, shown, options);
}

} // namespace kodrix::report
