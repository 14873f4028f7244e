/*
 * Turns the text attributes of style nodes into typed setups. The parsers for numbers, integers,
 * booleans and colours give back a fallback on text they cannot read, and the attribute helpers
 * also give the fallback when the attribute is missing. pageSetup, bandSetup, fontSetup and
 * objectSetup build on these helpers and clamp each value into a fixed range, so no attribute
 * value can yield an unbounded size or count. Enumeration attributes are matched lower-cased
 * against name tables, and unknown names give the default. Font attributes not set on a node are
 * looked up in its ancestors.
 */
#include "report/ObjectStyle.h"

#include "report/Barcodes.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace kodrix::report {

// A comma counts as the decimal point, so "1,5" gives 1.5. "1,000.5" becomes "1.000.5", which does
// not parse and gives the fallback, as do infinities and NaN.
double parseNumber(const QString &text, double fallback) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// Plain integer text is read directly. Otherwise the text is read as a number and rounded, so
// "2,6" gives 3. The NaN fallback marks text that is no number, and the 2e9 bound keeps the cast
// to int from overflowing.
int parseInteger(const QString &text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    const double number = parseNumber(text, std::nan(""));
    if (std::isfinite(number) && std::abs(number) < 2e9)
        return static_cast<int>(std::lround(number));
    return fallback;
}

// Only true or false in any case, or 1 or 0, are read. Anything else, such as "yes" or an empty
// attribute, gives the fallback.
bool parseBoolean(const QString &text, bool fallback) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    return fallback;
}

// Prints eight decimals and then strips trailing zeros and a trailing point: 2.5 gives
// "2.50000000" and then "2.5", and 3 gives "3". Tiny negatives that round to "-0" print as "0",
// and non-finite values also print "0".
QString formatNumber(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 8);
    while (text.contains(QLatin1Char('.')) &&
           (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString formatBoolean(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

namespace {

// Maps the low byte of a negative colour value to a fixed colour. Any index not listed here is
// black.
QColor systemColor(int index) {
    switch (index) {
    case 5:  // clWindow
    case 14: // clHighlightText
        return Qt::white;
    case 15: // clBtnFace
        return QColor(0xF0, 0xF0, 0xF0);
    case 16: // clBtnShadow
    case 17: // clGrayText
        return QColor(0xA0, 0xA0, 0xA0);
    case 13: // clHighlight
        return QColor(0x33, 0x99, 0xFF);
    default: // clWindowText, clBtnText, clInfoText and the rest
        return Qt::black;
    }
}

} // namespace

// Accepts decimal text or hexadecimal after '$'. Ordinary values hold red in the low byte, then
// green, then blue: 255 gives pure red and $FF0000 gives pure blue. Bits above the third byte are
// ignored.
QColor parseColor(const QString &text, const QColor &fallback) {
    bool ok = false;
    QString t = text.trimmed();
    long long value = t.toLongLong(&ok);
    if (!ok && t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    if (!ok)
        return fallback;
    // kColorNone is checked before the sign, so it yields an invalid QColor, meaning no colour,
    // rather than a system colour.
    if (value == kColorNone)
        return QColor();
    if (value < 0)
        return systemColor(static_cast<int>(value & 0xFF));
    const auto v = static_cast<unsigned long long>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

// Packs the colour the same way parseColor unpacks it, so the RGB values round-trip. Alpha is
// dropped, a system colour comes back as its plain RGB value, and an invalid colour is written as
// kColorNone.
QString formatColor(const QColor &color) {
    if (!color.isValid())
        return QString::number(kColorNone);
    return QString::number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// CRLF pairs are replaced first so that each becomes one line feed, not two. Lone CRs then become
// line feeds.
QString withLineFeeds(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The fallback is used both when the attribute is absent and when its text does not parse.
double numberAttribute(const Node &node, const QString &name, double fallback) {
    return node.attributes().has(name) ? parseNumber(node.attribute(name), fallback) : fallback;
}
int integerAttribute(const Node &node, const QString &name, int fallback) {
    return node.attributes().has(name) ? parseInteger(node.attribute(name), fallback) : fallback;
}
bool booleanAttribute(const Node &node, const QString &name, bool fallback) {
    return node.attributes().has(name) ? parseBoolean(node.attribute(name), fallback) : fallback;
}

// The paper minus its four margins. Width and height stop at zero when the margins are larger than
// the paper. For example, 210 mm paper with 10 mm margins left and right leaves 190 mm, converted
// to pixels.
QRectF PageSetup::printablePixels() const {
    const QSizeF paper = paperPixels();
    const double left = leftMarginMm * kPixelsPerMm, top = topMarginMm * kPixelsPerMm;
    return QRectF(left, top, std::max(0.0, paper.width() - left - rightMarginMm * kPixelsPerMm),
                  std::max(0.0, paper.height() - top - bottomMarginMm * kPixelsPerMm));
}

// An explicit position is used when the page lists one for this column. Past the listed positions,
// columns sit at equal steps of ColumnWidth. When ColumnWidth is zero, the printable width is
// shared among the columns: with 3 columns, column 2 starts two thirds of the way across.
double PageSetup::columnLeftPixels(int column) const {
    if (column < columnPositionsMm.size())
        return columnPositionsMm[column] * kPixelsPerMm;
    double width = columnWidthMm * kPixelsPerMm;
    if (width <= 0)
        width = printablePixels().width() / std::max(1, columns);
    return column * width;
}

// Defaults are 210 by 297 mm paper, 10 mm margins, PaperSize 9 and one column. Landscape is set
// only for Orientation "poLandscape", in any case.
PageSetup pageSetup(const Node &page) {
    PageSetup s;
    s.paperWidthMm = std::clamp(numberAttribute(page, QStringLiteral("PaperWidth"), 210), 1.0, 10000.0);
    s.paperHeightMm = std::clamp(numberAttribute(page, QStringLiteral("PaperHeight"), 297), 1.0, 10000.0);
    s.paperSize = integerAttribute(page, QStringLiteral("PaperSize"), 9);
    auto margin = [&](const char *key) {
        return std::clamp(numberAttribute(page, QString::fromLatin1(key), 10), 0.0, 10000.0);
    };
    s.leftMarginMm = margin("LeftMargin");
    s.rightMarginMm = margin("RightMargin");
    s.topMarginMm = margin("TopMargin");
    s.bottomMarginMm = margin("BottomMargin");
    s.landscape = page.attribute(QStringLiteral("Orientation"))
                      .compare(QLatin1String("poLandscape"), Qt::CaseInsensitive) == 0;
    s.columns = std::clamp(integerAttribute(page, QStringLiteral("Columns"), 1), 1, 100);
    s.columnWidthMm = std::clamp(numberAttribute(page, QStringLiteral("ColumnWidth"), 0), 0.0, 10000.0);
    // Column positions are read only for multi-column pages, one millimetre value per non-empty
    // line.
    if (s.columns > 1) {
        const QStringList lines =
            page.attribute(QStringLiteral("ColumnPositions.Text"))
                .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        for (const QString &line : lines)
            s.columnPositionsMm.append(std::clamp(parseNumber(line, 0), -10000.0, 10000.0));
    }
    return s;
}

// Band height is kept non-negative while Top may be negative. RowCount is capped at one million,
// so a band repeated by row count stays bounded.
BandSetup bandSetup(const Node &band) {
    BandSetup s;
    s.kind = band.bandKind();
    s.top = std::clamp(numberAttribute(band, QStringLiteral("Top"), 0), -1e6, 1e6);
    s.height = std::clamp(numberAttribute(band, QStringLiteral("Height"), 0), 0.0, 1e6);
    s.stretched = booleanAttribute(band, QStringLiteral("Stretched"), false);
    s.visible = booleanAttribute(band, QStringLiteral("Visible"), true);
    s.startNewPage = booleanAttribute(band, QStringLiteral("StartNewPage"), false);
    s.columns = std::clamp(integerAttribute(band, QStringLiteral("Columns"), 1), 1, 100);
    s.columnWidth = std::clamp(numberAttribute(band, QStringLiteral("ColumnWidth"), 0), 0.0, 1e6);
    s.columnGap = std::clamp(numberAttribute(band, QStringLiteral("ColumnGap"), 0), 0.0, 1e6);
    s.rowCount = std::clamp(integerAttribute(band, QStringLiteral("RowCount"), 0), 0, 1000000);
    s.dataSetName = band.attribute(QStringLiteral("DataSetName"));
    // DataSetName wins, and DataSet is read only when DataSetName is empty.
    if (s.dataSetName.isEmpty())
        s.dataSetName = band.attribute(QStringLiteral("DataSet"));
    s.childName = band.attribute(QStringLiteral("Child"));
    return s;
}

// Each font key is looked up on its own: first on the node, then, unless ParentFont is false, in
// the ancestors from the end of the list back to its start. The family may therefore come from one
// ancestor and the height from another.
FontSetup fontSetup(const Node &node, const std::vector<const Node *> &ancestors) {
    const bool parentFont = booleanAttribute(node, QStringLiteral("ParentFont"), true);
    auto lookup = [&](const QString &key) -> std::optional<QString> {
        if (node.attributes().has(key))
            return node.attribute(key);
        if (parentFont)
            for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
                if ((*it)->attributes().has(key))
                    return (*it)->attribute(key);
        return std::nullopt;
    };
    FontSetup f;
    if (auto name = lookup(QStringLiteral("Font.Name")); name && !name->trimmed().isEmpty())
        f.family = name->trimmed();
    if (auto height = lookup(QStringLiteral("Font.Height"))) {
        // Unreadable height text counts as -13, which gives 13 px. A positive height of 20 gives
        // 17 px.
        const double h = parseNumber(*height, -13);
        // A negative height is the character height in pixels; a positive one the cell height,
        // which holds some leading as well.
        f.pixelHeight = std::clamp(h < 0 ? -h : h * 0.85, 1.0, 2000.0);
    }
    if (auto style = lookup(QStringLiteral("Font.Style"))) {
        // The bits are 1 for bold, 2 for italic, 4 for underline and 8 for strike-out, so 5 means
        // bold and underlined.
        const int bits = parseInteger(*style, 0);
        f.bold = bits & 1;
        f.italic = bits & 2;
        f.underline = bits & 4;
        f.strikeOut = bits & 8;
    }
    if (auto color = lookup(QStringLiteral("Font.Color")))
        f.color = parseColor(*color, Qt::black);
    // A colour that parsed to none becomes black, so text always has a colour to draw with.
    if (!f.color.isValid())
        f.color = Qt::black;
    return f;
}

namespace {

// Numeric text keeps only the low four bits, so 31 gives all four sides. The named form matches
// each side's name anywhere in the text, in any case.
int frameSides(const QString &text) {
    bool ok = false;
    const int bits = text.trimmed().toInt(&ok);
    if (ok)
        return bits & 15;
    // An older form names the sides: "ftLeft,ftTop".
    int sides = 0;
    if (text.contains(QLatin1String("ftLeft"), Qt::CaseInsensitive))
        sides |= FrameLeft;
    if (text.contains(QLatin1String("ftRight"), Qt::CaseInsensitive))
        sides |= FrameRight;
    if (text.contains(QLatin1String("ftTop"), Qt::CaseInsensitive))
        sides |= FrameTop;
    if (text.contains(QLatin1String("ftBottom"), Qt::CaseInsensitive))
        sides |= FrameBottom;
    return sides;
}

// A missing attribute reads as an empty string, which no table holds, so it gives the fallback.
template <typename E>
E enumAttribute(const Node &node, const QString &key, const QHash<QString, E> &names, E fallback) {
    const QString v = node.attribute(key).trimmed().toLower();
    return names.value(v, fallback);
}

// Enumeration names as files write them, lower-cased.
const QHash<QString, int> kFrameStyleNames = {
    {QStringLiteral("fssolid"), 0},   {QStringLiteral("fsdash"), 1},       {QStringLiteral("fsdot"), 2},
    {QStringLiteral("fsdashdot"), 3}, {QStringLiteral("fsdashdotdot"), 4}, {QStringLiteral("fsdouble"), 5}};
const QHash<QString, int> kBrushStyleNames = {
    {QStringLiteral("bssolid"), 0},      {QStringLiteral("bsclear"), 1},
    {QStringLiteral("bshorizontal"), 2}, {QStringLiteral("bsvertical"), 3},
    {QStringLiteral("bsfdiagonal"), 4},  {QStringLiteral("bsbdiagonal"), 5},
    {QStringLiteral("bscross"), 6},      {QStringLiteral("bsdiagcross"), 7}};
// Default names such as "haleft" are left out of the tables on purpose, because they fall through
// to the fallback anyway.
const QHash<QString, HAlign> kHAlignNames = {{QStringLiteral("haright"), HAlign::Right},
                                             {QStringLiteral("hacenter"), HAlign::Center},
                                             {QStringLiteral("hablock"), HAlign::Block}};
const QHash<QString, VAlign> kVAlignNames = {{QStringLiteral("vabottom"), VAlign::Bottom},
                                             {QStringLiteral("vacenter"), VAlign::Center}};
const QHash<QString, StretchMode> kStretchModeNames = {
    {QStringLiteral("smactualheight"), StretchMode::ActualHeight},
    {QStringLiteral("smmaxheight"), StretchMode::MaxHeight}};
const QHash<QString, ShapeKind> kShapeNames = {
    {QStringLiteral("skroundrectangle"), ShapeKind::RoundRectangle},
    {QStringLiteral("skellipse"), ShapeKind::Ellipse},
    {QStringLiteral("sktriangle"), ShapeKind::Triangle},
    {QStringLiteral("skdiamond"), ShapeKind::Diamond},
    {QStringLiteral("skdiagonal1"), ShapeKind::Diagonal1},
    {QStringLiteral("skdiagonal2"), ShapeKind::Diagonal2}};

} // namespace

// Width and height are clamped but may stay negative. The fill colour comes from Color, and
// Fill.BackColor replaces it when present; an invalid colour means no fill.
ObjectSetup objectSetup(const Node &node, const std::vector<const Node *> &ancestors) {
    ObjectSetup s;
    s.kind = node.kind();
    s.name = node.name();
    s.description = node.attribute(QStringLiteral("Description"));
    s.tagStr = node.attribute(QStringLiteral("TagStr"));
    auto clampPos = [](double v) { return std::clamp(v, -1e6, 1e6); };
    s.rect = QRectF(clampPos(numberAttribute(node, QStringLiteral("Left"), 0)),
                    clampPos(numberAttribute(node, QStringLiteral("Top"), 0)),
                    std::clamp(numberAttribute(node, QStringLiteral("Width"), 0), -1e6, 1e6),
                    std::clamp(numberAttribute(node, QStringLiteral("Height"), 0), -1e6, 1e6));
    s.visible = booleanAttribute(node, QStringLiteral("Visible"), true);

    // A missing Frame.Typ reads as "0", which means no frame sides.
    s.frame.sides = frameSides(node.attribute(QStringLiteral("Frame.Typ"), QStringLiteral("0")));
    s.frame.width = std::clamp(numberAttribute(node, QStringLiteral("Frame.Width"), 1), 0.0, 100.0);
    s.frame.color = parseColor(node.attribute(QStringLiteral("Frame.Color")), Qt::black);
    s.frame.style = enumAttribute<int>(node, QStringLiteral("Frame.Style"), kFrameStyleNames, 0);
    s.frame.shadow = booleanAttribute(node, QStringLiteral("Frame.DropShadow"), false);
    s.frame.shadowWidth =
        std::clamp(numberAttribute(node, QStringLiteral("Frame.ShadowWidth"), 4), 0.0, 100.0);
    s.frame.shadowColor = parseColor(node.attribute(QStringLiteral("Frame.ShadowColor")), Qt::black);
    s.fill = parseColor(node.attribute(QStringLiteral("Color")), QColor());
    if (node.attributes().has(QStringLiteral("Fill.BackColor")))
        s.fill = parseColor(node.attribute(QStringLiteral("Fill.BackColor")), QColor());
    s.brushStyle = enumAttribute<int>(node, QStringLiteral("BrushStyle"), kBrushStyleNames, 0);
    s.font = fontSetup(node, ancestors);

    s.text = withLineFeeds(node.memoText());
    if (isBarcodeClass(node.className())) {
        s.barType = node.attribute(QStringLiteral("BarType"));
        s.barShowText = booleanAttribute(node, QStringLiteral("ShowText"), true);
        // The 2D object keeps its text as UTF-16 in hexadecimal.
        if (s.text.isEmpty() && node.attributes().has(QStringLiteral("HexData"))) {
            const QByteArray bytes =
                QByteArray::fromHex(node.attribute(QStringLiteral("HexData")).toLatin1());
            s.text =
                QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
        }
        // An expression (<DataSet."field">) takes the place of the fixed text.
        QString expression = node.attribute(QStringLiteral("Expression")).trimmed();
        if (expression.startsWith(u'<') && expression.endsWith(u'>'))
            expression = u'[' + expression.mid(1, expression.size() - 2) + u']';
        else if (!expression.isEmpty() && !expression.startsWith(u'['))
            expression = u'[' + expression + u']';
        if (!expression.isEmpty())
            s.text = expression;
    }
    s.hAlign = enumAttribute<HAlign>(node, QStringLiteral("HAlign"), kHAlignNames, HAlign::Left);
    s.vAlign = enumAttribute<VAlign>(node, QStringLiteral("VAlign"), kVAlignNames, VAlign::Top);
    s.wordWrap = booleanAttribute(node, QStringLiteral("WordWrap"), true);
    s.clipped = booleanAttribute(node, QStringLiteral("Clipped"), true);
    // Brings any angle into the range 0 to 359: -90 gives 270 and 450 gives 90.
    s.rotation = ((integerAttribute(node, QStringLiteral("Rotation"), 0) % 360) + 360) % 360;
    s.allowExpressions = booleanAttribute(node, QStringLiteral("AllowExpressions"), true);
    s.stretch = enumAttribute<StretchMode>(node, QStringLiteral("StretchMode"), kStretchModeNames,
                                           StretchMode::DontStretch);
    s.gapX = std::clamp(numberAttribute(node, QStringLiteral("GapX"), 2), 0.0, 1000.0);
    s.gapY = std::clamp(numberAttribute(node, QStringLiteral("GapY"), 1), 0.0, 1000.0);

    // Pictures default to stretched with their aspect ratio kept and not centred. The Stretched
    // key here is the same one bandSetup reads for bands.
    s.pictureStretched = booleanAttribute(node, QStringLiteral("Stretched"), true);
    s.keepAspectRatio = booleanAttribute(node, QStringLiteral("KeepAspectRatio"), true);
    s.pictureCenter = booleanAttribute(node, QStringLiteral("Center"), false);

    // Unknown or missing shape names give a plain rectangle.
    s.shape = enumAttribute<ShapeKind>(node, QStringLiteral("Shape"), kShapeNames, ShapeKind::Rectangle);
    return s;
}

} // namespace kodrix::report
