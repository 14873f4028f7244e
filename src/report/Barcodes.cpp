/*
 * Paints a report's barcode objects with the zint library. A type name is mapped to a zint
 * symbology and the text is shaped for kinds with a fixed form. zint encodes it into vector
 * shapes, which paintBarcode draws scaled and rotated into the object's rectangle. An unknown
 * type, empty text, an encoder error or an empty drawing makes paintBarcode return false without
 * painting.
 */
#include "report/Barcodes.h"

#include <QHash>

#include <zint.h>

#include <memory>

namespace kodrix::report {

namespace {

const QHash<QString, int> &symbologies() {
    // Several names share one symbology. The Code 128 names other than B and every EAN-128 name
    // map to BARCODE_CODE128. The EAN names and the UPC supplements map to BARCODE_EANX, which
    // zint tells apart by the number of digits, so encodedText gives each name its exact length.
    static const QHash<QString, int> table = {
        {QStringLiteral("bcCode_2_5_interleaved"), BARCODE_C25INTER},
        {QStringLiteral("bcCode_2_5_industrial"), BARCODE_C25IND},
        {QStringLiteral("bcCode_2_5_matrix"), BARCODE_C25STANDARD},
        {QStringLiteral("bcCode39"), BARCODE_CODE39},
        {QStringLiteral("bcCode39Extended"), BARCODE_EXCODE39},
        {QStringLiteral("bcCode128"), BARCODE_CODE128},
        {QStringLiteral("bcCode128A"), BARCODE_CODE128},
        {QStringLiteral("bcCode128B"), BARCODE_CODE128B},
        {QStringLiteral("bcCode128C"), BARCODE_CODE128},
        {QStringLiteral("bcCodeEAN128"), BARCODE_CODE128},
        {QStringLiteral("bcCodeEAN128A"), BARCODE_CODE128},
        {QStringLiteral("bcCodeEAN128B"), BARCODE_CODE128},
        {QStringLiteral("bcCodeEAN128C"), BARCODE_CODE128},
        {QStringLiteral("bcCode93"), BARCODE_CODE93},
        {QStringLiteral("bcCode93Extended"), BARCODE_CODE93},
        {QStringLiteral("bcCodeMSI"), BARCODE_MSI_PLESSEY},
        {QStringLiteral("bcCodePostNet"), BARCODE_POSTNET},
        {QStringLiteral("bcCodeCodabar"), BARCODE_CODABAR},
        {QStringLiteral("bcCodeEAN8"), BARCODE_EANX},
        {QStringLiteral("bcCodeEAN13"), BARCODE_EANX},
        {QStringLiteral("bcCodeUPC_A"), BARCODE_UPCA},
        {QStringLiteral("bcCodeUPC_E0"), BARCODE_UPCE},
        {QStringLiteral("bcCodeUPC_E1"), BARCODE_UPCE},
        {QStringLiteral("bcCodeUPC_Supp2"), BARCODE_EANX},
        {QStringLiteral("bcCodeUPC_Supp5"), BARCODE_EANX},
        {QStringLiteral("bcCodeQR"), BARCODE_QRCODE},
        {QStringLiteral("bcCodeDataMatrix"), BARCODE_DATAMATRIX},
        {QStringLiteral("bcCodePDF417"), BARCODE_PDF417},
        {QStringLiteral("bcCodeAztec"), BARCODE_AZTEC},
        {QStringLiteral("bcCodeMaxiCode"), BARCODE_MAXICODE},
    };
    return table;
}

bool isTwoDimensional(int symbology) {
    // These kinds get square modules and no human-readable text in paintBarcode.
    return symbology == BARCODE_QRCODE || symbology == BARCODE_DATAMATRIX || symbology == BARCODE_AZTEC ||
           symbology == BARCODE_MAXICODE;
}

// The digits of `text`, cut or padded with leading zeros to `length`.
QString digits(const QString &text, int length) {
    QString kept;
    for (QChar c : text)
        if (c.isDigit())
            kept += c;
    // Non-digits are dropped and the last digits kept. With length 12, "978-7-111" gives
    // 000009787111, and a 14-digit text loses its first two digits.
    return kept.right(length).rightJustified(length, u'0');
}

// The text as the report engine encodes it in kinds with a fixed form: numeric kinds take their
// data digits (the check digit is added by the symbol), Codabar gets its start and stop.
QString encodedText(const QString &barType, const QString &text) {
    static const QHash<QString, int> dataDigits = {
        {QStringLiteral("bcCodeEAN13"), 12},    {QStringLiteral("bcCodeEAN8"), 7},
        {QStringLiteral("bcCodeUPC_A"), 11},    {QStringLiteral("bcCodeUPC_Supp2"), 2},
        {QStringLiteral("bcCodeUPC_Supp5"), 5},
    };
    if (const auto it = dataDigits.constFind(barType); it != dataDigits.constEnd())
        return digits(text, *it);
    if (barType == u"bcCodeUPC_E0" || barType == u"bcCodeUPC_E1")
        return (barType.endsWith(u'1') ? QStringLiteral("1") : QStringLiteral("0")) + digits(text, 6);
    if (barType == u"bcCodeCodabar") {
        static const QString ends = QStringLiteral("ABCDabcd");
        // Text that already starts and ends with A–D, in either case, is kept. Anything else is
        // wrapped, including a single letter, so "12345" becomes A12345B.
        if (!text.isEmpty() && ends.contains(text.front()) && ends.contains(text.back()) && text.size() > 1)
            return text;
        return u'A' + text + u'B';
    }
    return text;
}

struct SymbolDeleter {
    // With unique_ptr, this frees the symbol on every return path of paintBarcode.
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

bool isBarcodeClass(const QString &className) {
    return className == u"TfrxBarCodeView" || className == u"TfrxBarcode2DView";
}

std::optional<int> barcodeSymbology(const QString &barType) {
    const auto it = symbologies().constFind(barType);
    if (it == symbologies().constEnd())
        return std::nullopt;
    return *it;
}

bool paintBarcode(QPainter &p, const ObjectSetup &s) {
    const std::optional<int> symbology = barcodeSymbology(s.barType);
    if (!symbology || s.text.isEmpty())
        return false;
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return false;
    symbol->symbology = *symbology;
    symbol->input_mode = UNICODE_MODE;
    // EAN-128 with application identifiers in brackets, "(01)...", is a GS1-128 symbol; other
    // text in it is drawn as Code 128.
    if (s.barType.startsWith(u"bcCodeEAN128") && s.text.startsWith(u'(')) {
        symbol->symbology = BARCODE_GS1_128;
        symbol->input_mode = GS1_MODE | GS1PARENS_MODE;
    }
    symbol->show_hrt = s.barShowText && !isTwoDimensional(*symbology) ? 1 : 0;
    const QByteArray text = encodedText(s.barType, s.text).toUtf8();
    // Results below ZINT_ERROR are only warnings and still draw. The vector is built unrotated
    // because the painter does the rotation.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(text.constData()),
                        static_cast<int>(text.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return false;
    const zint_vector &v = *symbol->vector;
    if (v.width <= 0 || v.height <= 0)
        return false;

    p.save();
    p.translate(s.rect.center());
    p.rotate(-s.rotation);
    // At 90 or 270 degrees the rectangle's sides are swapped: a 100 × 40 object turned 90 degrees
    // gives the symbol a room 40 wide and 100 high.
    const bool sideways = s.rotation == 90 || s.rotation == 270;
    const QSizeF room = sideways ? s.rect.size().transposed() : s.rect.size();
    double sx = room.width() / v.width, sy = room.height() / v.height;
    if (isTwoDimensional(*symbology))
        sx = sy = std::min(sx, sy); // square modules
    p.scale(sx, sy);
    // Shifting by half the symbol's size puts its middle on the object's centre.
    p.translate(-v.width / 2, -v.height / 2);
    // Bars are drawn without antialiasing so their edges stay sharp. The round shapes below turn
    // it back on.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = s.font.color.isValid() ? s.font.color : QColor(Qt::black);
    for (const zint_vector_rect *r = v.rectangles; r; r = r->next)
        p.fillRect(QRectF(r->x, r->y, r->width, r->height), ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const zint_vector_hexagon *h = v.hexagons; h; h = h->next)
        p.drawEllipse(QPointF(h->x, h->y), h->diameter / 2, h->diameter / 2);
    for (const zint_vector_circle *c = v.circles; c; c = c->next) {
        // Maxicode's bullseye: rings drawn as outlines.
        QPen ring(ink);
        ring.setWidthF(c->width > 0 ? c->width : c->diameter / 10);
        // A circle with a width becomes an outline ring of that pen width. A circle without one
        // becomes a filled disc.
        p.setPen(c->width > 0 ? ring : Qt::NoPen);
        p.setBrush(c->width > 0 ? QBrush() : QBrush(ink));
        p.drawEllipse(QPointF(c->x, c->y), c->diameter / 2, c->diameter / 2);
    }
    p.setPen(ink);
    for (const zint_vector_string *t = v.strings; t; t = t->next) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(std::max(1, static_cast<int>(t->fsize)));
        p.setFont(font);
        const QString shown = QString::fromUtf8(reinterpret_cast<const char *>(t->text), t->length);
        // The box reaches from one font size above the string's y to a fifth of a font size below
        // it, centred on its x. The text sits against the box's bottom.
        const QRectF box(t->x - t->width / 2, t->y - t->fsize, t->width, t->fsize * 1.2);
        p.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, shown);
    }
    // restore undoes the transform, pens and render hints, so the caller gets the painter back as
    // it was.
    p.restore();
    return true;
}

} // namespace kodrix::report
