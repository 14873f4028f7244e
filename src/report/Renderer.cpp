#include "report/Renderer.h"

#include "report/Barcodes.h"
#include "report/VectorPicture.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kodrix::report {

namespace {

// How a code picture goes on the page, worked out once for pictures painted again and again (the
// same designed picture on every label, one file on several labels): its two-colour form, and
// the picture a PDF gets, so that a PDF holds each picture once however often it is used.
struct CodeForm {
    std::optional<QImage> mono;
    QImage pdf;             // what a PDF page is given
    bool pdfIsMask = false; // a black-and-white 1-bit picture, which Qt writes as such
};

CodeForm codeFormOf(const QImage &picture, PictureFormat format) {
    CodeForm form;
    form.mono = twoColourPicture(picture, format);
    if (!form.mono) {
        form.pdf = picture;
        return form;
    }
    // Qt writes a 1-bit picture into PDF as black and white only. A black-and-white code goes in
    // as such (a few kilobytes a code); a coloured one keeps its colours as a losslessly
    // compressed picture of its two clean colours.
    const QList<QRgb> colours = form.mono->colorTable();
    form.pdfIsMask = (colours.value(0) | colours.value(1)) == qRgb(255, 255, 255) &&
                     (colours.value(0) & colours.value(1) & 0xFFFFFF) == 0;
    if (form.pdfIsMask) {
        form.pdf = *form.mono;
        if (colours.value(0) != qRgb(0, 0, 0)) {
            form.pdf.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
            form.pdf.invertPixels();
        }
    } else {
        form.pdf = form.mono->convertToFormat(QImage::Format_RGB32);
    }
    return form;
}

const CodeForm &cachedCodeForm(const QImage &picture, PictureFormat format) {
    thread_local QHash<QPair<qint64, int>, CodeForm> cache;
    const QPair<qint64, int> key(picture.cacheKey(), static_cast<int>(format));
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    if (cache.size() > 64)
        cache.clear();
    return *cache.insert(key, codeFormOf(picture, format));
}

Qt::PenStyle penStyle(int frameStyle) {
    switch (frameStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QPen framePen(const FrameSetup &frame) {
    QPen pen(frame.color.isValid() ? frame.color : QColor(Qt::black));
    pen.setWidthF(std::max(0.1, frame.width));
    pen.setStyle(penStyle(frame.style));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

Qt::BrushStyle brushStyle(int style) {
    switch (style) {
    case 1:
        return Qt::NoBrush;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::FDiagPattern;
    case 5:
        return Qt::BDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

void paintFill(QPainter &p, const ObjectSetup &s) {
    if (s.frame.shadow && s.frame.shadowWidth > 0) {
        const double d = s.frame.shadowWidth;
        const QColor c = s.frame.shadowColor.isValid() ? s.frame.shadowColor : QColor(Qt::black);
        p.fillRect(QRectF(s.rect.right(), s.rect.top() + d, d, s.rect.height()), c);
        p.fillRect(QRectF(s.rect.left() + d, s.rect.bottom(), s.rect.width(), d), c);
    }
    if (!s.fill.isValid() && s.brushStyle < 2)
        return;
    // Pattern fills draw their lines in black when no colour is given.
    const QColor colour = s.fill.isValid() ? s.fill : QColor(Qt::black);
    if (s.brushStyle == 1)
        return;
    p.fillRect(s.rect, QBrush(colour, brushStyle(s.brushStyle)));
}

void paintFrame(QPainter &p, const FrameSetup &frame, const QRectF &r) {
    if (frame.sides == 0)
        return;
    p.setPen(framePen(frame));
    if (frame.sides & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (frame.sides & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// An object this program cannot draw keeps its place as a thin framed box.
void paintPlaceholder(QPainter &p, const QRectF &r) {
    QPen pen(QColor(128, 128, 128));
    pen.setWidthF(1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

Qt::Alignment memoAlignment(const ObjectSetup &s) {
    Qt::Alignment a;
    switch (s.hAlign) {
    case HAlign::Left:
        a |= Qt::AlignLeft;
        break;
    case HAlign::Right:
        a |= Qt::AlignRight;
        break;
    case HAlign::Center:
        a |= Qt::AlignHCenter;
        break;
    case HAlign::Block:
        a |= Qt::AlignJustify;
        break;
    }
    switch (s.vAlign) {
    case VAlign::Top:
        a |= Qt::AlignTop;
        break;
    case VAlign::Bottom:
        a |= Qt::AlignBottom;
        break;
    case VAlign::Center:
        a |= Qt::AlignVCenter;
        break;
    }
    return a;
}

// The longest start of `paragraph` whose characters all fit in `width` (whole characters, as
// the font draws them).
QString wholeCharactersFitting(const QString &paragraph, const QFont &font, QPaintDevice *device,
                               double width) {
    const QFontMetricsF metrics(font, device);
    if (metrics.horizontalAdvance(paragraph) <= width)
        return paragraph;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph);
    std::vector<qsizetype> ends;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary())
        ends.push_back(end);
    // The widths of the starts grow with their length: the last that fits is found by halving.
    const auto firstTooWide = std::partition_point(ends.begin(), ends.end(), [&](qsizetype end) {
        return metrics.horizontalAdvance(paragraph.left(end)) <= width;
    });
    return firstTooWide == ends.begin() ? QString() : paragraph.left(*(firstTooWide - 1));
}

// Draws `text` in `box`: words wrap (also between CJK characters; a word wider than the box
// breaks where it must), and a clipped memo shows only the lines that fit whole, never a line
// cut through its glyphs. The first line is shown even when the box is lower than it.
void drawMemoText(QPainter &p, const QRectF &box, const QString &text, const QTextOption &option,
                  const ObjectSetup &s) {
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    struct Placed {
        QTextLine line;
        double top;
    };
    std::vector<Placed> lines;
    double height = 0;
    bool full = false;
    const double width = std::max(1.0, box.width());
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // A clipped line that does not wrap ends at the last character that fits whole.
        const QString shown =
            s.clipped && !s.wordWrap && s.hAlign != HAlign::Right && s.hAlign != HAlign::Center
                ? wholeCharactersFitting(paragraph, p.font(), p.device(), width)
                : paragraph;
        auto layout = std::make_unique<QTextLayout>(shown, p.font(), p.device());
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width); // without wrapping, one line per paragraph however long
            if (s.clipped && !lines.empty() && height + line.height() > box.height() + 0.01) {
                full = true;
                break;
            }
            lines.push_back({line, height});
            height += line.height();
        }
        layout->endLayout();
        paragraphs.push_back(std::move(layout));
        if (full)
            break;
    }
    double top = box.top();
    if (s.vAlign == VAlign::Bottom)
        top = box.bottom() - height;
    else if (s.vAlign == VAlign::Center)
        top = box.top() + (box.height() - height) / 2;
    if (s.clipped)
        top = std::max(top, box.top()); // what does not fit is cut at the bottom, not the top
    // The layout places each line across the box by the option's alignment.
    for (const Placed &placed : lines)
        placed.line.draw(&p, QPointF(box.left(), top + placed.top - placed.line.y()));
}

void paintMemo(QPainter &p, const ObjectSetup &s) {
    paintFill(p, s);
    if (!s.text.isEmpty()) {
        p.save();
        if (s.clipped)
            p.setClipRect(s.rect, Qt::IntersectClip);
        p.setFont(mappedFont(s.font));
        p.setPen(s.font.color);
        QTextOption option(memoAlignment(s) & Qt::AlignHorizontal_Mask);
        option.setWrapMode(s.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        if (s.rotation == 0) {
            drawMemoText(p, s.rect.adjusted(s.gapX, s.gapY, -s.gapX, -s.gapY), s.text, option, s);
        } else {
            // Counter-clockwise about the centre; a quarter turn lays the text along the height.
            p.translate(s.rect.center());
            p.rotate(-s.rotation);
            const bool sideways = s.rotation == 90 || s.rotation == 270;
            const double w = sideways ? s.rect.height() : s.rect.width();
            const double h = sideways ? s.rect.width() : s.rect.height();
            drawMemoText(p, QRectF(-w / 2 + s.gapX, -h / 2 + s.gapY, w - 2 * s.gapX, h - 2 * s.gapY), s.text,
                         option, s);
        }
        p.restore();
    }
    paintFrame(p, s.frame, s.rect);
}

QRectF pictureTarget(const ObjectSetup &s, const QSizeF &natural) {
    QSizeF size = natural;
    if (s.pictureStretched) {
        size = s.rect.size();
        if (s.keepAspectRatio && natural.width() > 0 && natural.height() > 0)
            size = natural.scaled(s.rect.size(), Qt::KeepAspectRatio);
    }
    QPointF topLeft = s.rect.topLeft();
    if (s.pictureCenter)
        topLeft += QPointF((s.rect.width() - size.width()) / 2, (s.rect.height() - size.height()) / 2);
    return QRectF(topLeft, size);
}

void paintPicture(QPainter &p, const PreparedObject &o, const DataSource *data) {
    const ObjectSetup &s = o.setup;
    paintFill(p, s);
    if (o.dataPicture && data) {
        const QByteArray drawing = data->vectorPicture(*o.dataPicture);
        if (!drawing.isEmpty() && paintVectorPicture(p, drawing, s.rect, [&s](QSizeF natural) {
                return pictureTarget(s, natural);
            })) {
            paintFrame(p, s.frame, s.rect);
            return;
        }
    }
    QImage image = o.picture;
    if (o.dataPicture && data)
        image = data->picture(*o.dataPicture);
    if (image.isNull()) {
        if (o.undrawable || o.dataPicture)
            paintPlaceholder(p, s.rect);
    } else {
        p.save();
        p.setClipRect(s.rect, Qt::IntersectClip);
        const QRectF target = pictureTarget(s, QSizeF(image.size()));
        const PictureFormat format =
            o.dataPicture && data ? data->pictureFormat(*o.dataPicture) : PictureFormat::Unknown;
        const CodeForm &form = cachedCodeForm(image, format);
        const bool pdf = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
        if (form.mono) {
            // A plain code: every module stays a sharp square.
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.setRenderHint(QPainter::LosslessImageRendering, pdf && !form.pdfIsMask);
            p.drawImage(target, pdf ? form.pdf : *form.mono);
        } else {
            // Any other picture goes on the page as it is, in its own colours. A record's picture
            // is a code, perhaps with colours, a logo or a background: its modules must stay
            // sharp too. The style's own pictures (photos, logos) are smoothed.
            p.setRenderHint(QPainter::SmoothPixmapTransform, !o.dataPicture);
            p.drawImage(target, pdf ? form.pdf : image);
        }
        p.restore();
    }
    paintFrame(p, s.frame, s.rect);
}

void paintLine(QPainter &p, const ObjectSetup &s) {
    p.setPen(framePen(s.frame));
    p.drawLine(s.rect.topLeft(), s.rect.topLeft() + QPointF(s.rect.width(), s.rect.height()));
}

void paintShape(QPainter &p, const ObjectSetup &s) {
    p.setPen(framePen(s.frame));
    const QColor colour = s.fill.isValid() ? s.fill : QColor(Qt::black);
    p.setBrush(s.fill.isValid() || s.brushStyle >= 2 ? QBrush(colour, brushStyle(s.brushStyle)) : QBrush());
    const QRectF r = s.rect;
    switch (s.shape) {
    case ShapeKind::Rectangle:
        p.drawRect(r);
        break;
    case ShapeKind::RoundRectangle: {
        const double radius = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse:
        p.drawEllipse(r);
        break;
    case ShapeKind::Triangle:
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case ShapeKind::Diamond:
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                 QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    case ShapeKind::Diagonal1:
        p.drawLine(r.bottomLeft(), r.topRight());
        break;
    case ShapeKind::Diagonal2:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
}

} // namespace

void paintPage(QPainter &painter, const PreparedPage &page, const DataSource *data,
               const RenderOptions &options) {
    painter.save();
    painter.translate(options.origin);
    const double scale = options.dotsPerInch / 96.0;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (options.paintPaper)
        painter.fillRect(QRectF(QPointF(0, 0), page.paperMm * kPixelsPerMm), Qt::white);
    for (const PreparedObject &o : page.objects) {
        painter.save();
        switch (o.setup.kind) {
        case NodeKind::Memo:
            paintMemo(painter, o.setup);
            break;
        case NodeKind::Picture:
            paintPicture(painter, o, data);
            break;
        case NodeKind::Line:
            paintLine(painter, o.setup);
            break;
        case NodeKind::Shape:
            paintShape(painter, o.setup);
            break;
        default:
            // A barcode is drawn as its symbol; what we cannot draw keeps its place as a box.
            if (!barcodeSymbology(o.setup.barType) || !paintBarcode(painter, o.setup))
                paintPlaceholder(painter, o.setup.rect);
            paintFrame(painter, o.setup.frame, o.setup.rect);
            break;
        }
        painter.restore();
    }
    painter.restore();
}

void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex, const RenderOptions &options) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(report.pages.size()))
        return;
    paintPage(painter, report.pages[static_cast<size_t>(pageIndex)], report.data.get(), options);
}

QImage renderPageImage(const PreparedReport &report, int pageIndex, double dotsPerInch) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(report.pages.size()))
        return {};
    const QSizeF paper = report.pages[static_cast<size_t>(pageIndex)].paperMm * (dotsPerInch / 25.4);
    QImage image(std::max(1, static_cast<int>(std::ceil(paper.width()))),
                 std::max(1, static_cast<int>(std::ceil(paper.height()))), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    RenderOptions options;
    options.dotsPerInch = dotsPerInch;
    paintPage(painter, report, pageIndex, options);
    return image;
}

} // namespace kodrix::report
