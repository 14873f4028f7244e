#pragma once

#include "report/Document.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kodrix::report {

// Units of the format: object positions and sizes are pixels at 96 dots per inch; paper sizes,
// margins and page column widths are millimetres.
inline constexpr double kPixelsPerMm = 96.0 / 25.4;

// Typed reading of attribute texts, tolerant as the files are: a decimal comma or point, booleans
// in any case, Delphi colour numbers. A missing or unreadable value gives `fallback`.
double parseNumber(const QString &text, double fallback);
int parseInteger(const QString &text, int fallback);
bool parseBoolean(const QString &text, bool fallback);
// Numbers are written back with a decimal point and no needless digits.
QString formatNumber(double value);
QString formatBoolean(bool value); // "True" / "False"

// Delphi TColor: 0x00BBGGRR, negative values are system colours, clNone (536870911) is no colour
// (returned as an invalid QColor).
inline constexpr long long kColorNone = 536870911;
QColor parseColor(const QString &text, const QColor &fallback);
QString formatColor(const QColor &color); // invalid → clNone

// CR LF and lone CR line breaks as "\n".
QString withLineFeeds(QString text);

double numberAttribute(const Node &node, const QString &name, double fallback);
int integerAttribute(const Node &node, const QString &name, int fallback);
bool booleanAttribute(const Node &node, const QString &name, bool fallback);

struct PageSetup {
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    int paperSize = 9; // Windows paper number, 9 = A4
    double leftMarginMm = 10, rightMarginMm = 10, topMarginMm = 10, bottomMarginMm = 10;
    bool landscape = false;
    int columns = 1;                 // page columns (labels), at least 1
    double columnWidthMm = 0;        // 0: the printable width shared by the columns
    QList<double> columnPositionsMm; // left edge of each column from the left margin, when given

    QSizeF paperPixels() const { return {paperWidthMm * kPixelsPerMm, paperHeightMm * kPixelsPerMm}; }
    // The printable area in pixels, from the paper's top-left corner.
    QRectF printablePixels() const;
    double columnLeftPixels(int column) const;
};
// The page's setup; PaperWidth/PaperHeight are the paper as placed (a landscape file gives the
// wider size as width).
PageSetup pageSetup(const Node &page);

struct BandSetup {
    BandKind kind = BandKind::None;
    double top = 0, height = 0;
    bool stretched = false;
    bool visible = true;
    bool startNewPage = false;
    int columns = 1;        // band columns (labels across), at least 1
    double columnWidth = 0; // pixels; 0: the printable width shared by the columns
    double columnGap = 0;   // pixels
    int rowCount = 0;       // rows printed when no data set is named
    QString dataSetName;    // "DataSetName", else "DataSet"
    QString childName;      // "Child": the child band printed after this one
};
BandSetup bandSetup(const Node &band);

// Font as the file gives it, with the object's parents filling in what it does not set itself
// (ParentFont); defaults are Arial, 13 pixels, black.
struct FontSetup {
    QString family = QStringLiteral("Arial");
    double pixelHeight = 13; // Font.Height -13 → 13 pixels at 96 dpi
    bool bold = false, italic = false, underline = false, strikeOut = false;
    QColor color = Qt::black;
    bool operator==(const FontSetup &) const = default;
};

enum FrameSide : int { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

struct FrameSetup {
    int sides = 0;    // FrameSide bits
    double width = 1; // pixels
    QColor color = Qt::black;
    int style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 double
    bool shadow = false;
    double shadowWidth = 4;
    QColor shadowColor = Qt::black;
    bool operator==(const FrameSetup &) const = default;
};

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };

enum class StretchMode { DontStretch, ActualHeight, MaxHeight };

// Everything the layout and the renderer need from one object, read once.
struct ObjectSetup {
    NodeKind kind = NodeKind::Other;
    QString name, description, tagStr;
    QRectF rect; // relative to the parent band (or the page's printable area)
    bool visible = true;
    FrameSetup frame;
    QColor fill; // invalid: no fill
    int brushStyle =
        0; // 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 fdiagonal, 5 bdiagonal, 6 cross, 7 diagcross
    FontSetup font;
    // Memo
    QString text; // line breaks as "\n"
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clipped = true; // text that does not fit is cut at the memo's edges (at a whole line)
    int rotation = 0;    // degrees, counter-clockwise
    bool allowExpressions = true;
    StretchMode stretch = StretchMode::DontStretch;
    double gapX = 2, gapY = 1;
    // Barcode (a barcode object's BarType, its text in `text`)
    QString barType;
    bool barShowText = true;
    // Picture
    bool pictureStretched = true, keepAspectRatio = true, pictureCenter = false;
    // Shape
    ShapeKind shape = ShapeKind::Rectangle;
};

// Reads `node` with the font inherited from `ancestors` (outermost first, e.g. page, band).
ObjectSetup objectSetup(const Node &node, const std::vector<const Node *> &ancestors = {});
FontSetup fontSetup(const Node &node, const std::vector<const Node *> &ancestors = {});

} // namespace kodrix::report
