/*
 * Paints one page of a shared PreparedReport at a zoom factor, centred horizontally on a grey
 * ground with a 16-pixel border and a shadow. setReport, setPage and setZoom each store their
 * value and call resizeToPaper. That sets the minimum size to the zoomed paper plus border, so an
 * enclosing scroll area can scroll it. A page index outside the report paints only the grey
 * ground.
 */
#include "report/ui/PageView.h"

#include "report/ObjectStyle.h"
#include "report/Renderer.h"

#include <QPainter>

namespace kodrix::report {

namespace {
constexpr int kBorder = 16; // grey ground around the paper, in screen pixels
}

PageView::PageView(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(false);
    // The paint event fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::setReport(std::shared_ptr<const PreparedReport> report) {
    report_ = std::move(report);
    // A new report always starts at its first page; setPage does not clamp, so callers keep the
    // index in range.
    page_ = 0;
    resizeToPaper();
}

void PageView::setPage(int index) {
    page_ = index;
    resizeToPaper();
}

void PageView::setZoom(double zoom) {
    zoom_ = zoom;
    resizeToPaper();
}

void PageView::resizeToPaper() {
    // At least the paper; the scroll area stretches the view over a larger window.
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

QSizeF PageView::paperPixels() const {
    if (report_ && page_ >= 0 && page_ < int(report_->pages.size()))
        return report_->pages[size_t(page_)].paperMm * kPixelsPerMm;
    // Without a valid page the size falls back to A4, 210 by 297 mm.
    return QSizeF(210, 297) * kPixelsPerMm;
}

QSize PageView::sizeHint() const {
    const QSizeF paper = paperPixels() * zoom_;
    // Example: zoom 0.5 on 800 by 1100 pixel paper gives 400+32 by 550+32, i.e. 432 by 582.
    return QSize(int(paper.width()) + 2 * kBorder, int(paper.height()) + 2 * kBorder);
}

void PageView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    // The paper in the middle, near the top.
    if (!report_ || page_ < 0 || page_ >= int(report_->pages.size()))
        return;
    const QSizeF paper = paperPixels() * zoom_;
    const QPointF origin((width() - paper.width()) / 2, kBorder);
    // The shadow is drawn first, so the paper painted over it leaves only a 3-pixel rim at the
    // right and bottom.
    painter.fillRect(QRectF(origin + QPointF(3, 3), paper), QColor(64, 64, 64)); // shadow
    RenderOptions options;
    // 96 dpi at zoom 1.0 matches the PageView convention of the paper's pixels at 96 dpi.
    options.dotsPerInch = 96 * zoom_;
    options.origin = origin;
    options.paintPaper = true;
    paintPage(painter, *report_, page_, options);
}

} // namespace kodrix::report
