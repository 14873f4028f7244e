/*
 * Serializes a Document to ".fr3" XML. writeNode walks the tree recursively into one string, and
 * appendEscaped escapes each attribute value and text. writeFr3 puts a UTF-8 declaration with
 * standalone="no" in front, which is what detectFileEncoding reads back as UTF-8, and writeFr3File
 * hands the bytes to writeFileAtomically.
 */
#include "report/Fr3Writer.h"

#include "report/Fr3Format.h"
#include "report/ReportMessages.h"

#include "common/FileWrite.h"

namespace kodrix::report {

namespace {

// In attributes, every character below 0x20 becomes a reference, so "0\r\n64.3" is written as
// "0&#13;&#10;64.3". A parser's attribute normalization would otherwise turn these line breaks
// into spaces. In text, only newline and tab stay literal; CR is still escaped, because XML
// line-end handling would otherwise change it.
void appendEscaped(QString &out, const QString &text, bool attribute) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            if (attribute) {
                out += QLatin1String("&quot;");
                break;
            }
            out += c;
            break;
        default:
            if (u < 0x20 && (attribute || (u != '\n' && u != '\t')))
                out += QStringLiteral("&#%1;").arg(static_cast<int>(u));
            else
                out += c;
        }
    }
}

// `pretty` puts each element on a line of its own, indented; inside an element with text of its
// own that whitespace would become part of the text, so there the elements follow each other.
void writeNode(QString &out, const Node &node, int depth, bool pretty) {
    if (pretty)
        out += QString(depth * 2, QLatin1Char(' '));
    out += QLatin1Char('<') + node.className();
    for (const Attribute &a : node.attributes().items()) {
        out += QLatin1Char(' ') + a.name + QLatin1String("=\"");
        // Numeric attributes are normalized again here, so a comma that was set after reading is
        // still written as a point.
        appendEscaped(out, detail::isNumericAttribute(a.name) ? detail::withDecimalPoint(a.value) : a.value,
                      true);
        out += QLatin1Char('"');
    }
    const QLatin1String lineEnd(pretty ? "\n" : "");
    // An element with neither children nor text is self-closing.
    if (node.children().empty() && node.text().isEmpty()) {
        out += QLatin1String("/>") + lineEnd;
        return;
    }
    out += QLatin1Char('>');
    appendEscaped(out, node.text(), false);
    // Children of an element with text are written without indentation or line breaks, so that
    // they do not change the text.
    const bool prettyChildren = pretty && node.text().isEmpty();
    if (!node.children().empty()) {
        if (prettyChildren)
            out += QLatin1Char('\n');
        for (const Node &child : node.children())
            writeNode(out, child, depth + 1, prettyChildren);
        if (prettyChildren)
            out += QString(depth * 2, QLatin1Char(' '));
    }
    out += QLatin1String("</") + node.className() + QLatin1Char('>') + lineEnd;
}

} // namespace

QByteArray writeFr3(const Document &document) {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n");
    writeNode(out, document.root(), 0, true);
    // The bytes are UTF-8, matching the declaration.
    return out.toUtf8();
}

Status writeFr3File(const Document &document, const QString &path) {
    if (Status written = writeFileAtomically(path, writeFr3(document)); !written)
        return Status::failure(styleFileNotSavedMessage(path, written.reason()));
    return {};
}

} // namespace kodrix::report
