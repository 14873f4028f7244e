/*
 * Builds the designer's view of a report's first page and finds room for new objects on it.
 * placePage reads the page setup, then Placer walks the page tree depth first: each band gets a
 * paper rectangle from its Top and Height under the current origin, and each named drawn object
 * gets its rectangle shifted by the origin of the band or page holding it. Objects go into two
 * vectors in the same order, and freePlace reads only that result, testing candidate rectangles
 * against every placed object's room.
 */
#include "report/DesignPlacement.h"

#include "report/ObjectStyle.h"
#include "report/PictureData.h"

#include <algorithm>

namespace kodrix::report {

namespace {

bool isDrawnObject(NodeKind kind) {
    return kind == NodeKind::Memo || kind == NodeKind::Picture || kind == NodeKind::Line ||
           kind == NodeKind::Shape || kind == NodeKind::Other;
}

struct Placer {
    PagePlacement &out;

    // Recurses only into bands, so objects nested in a memo, picture or other object are never
    // placed; `ancestors` holds the chain of nodes above each child for objectSetup and is pushed
    // and popped so it is balanced on return.
    void objectsUnder(const Node &parent, QPointF origin, std::vector<const Node *> &ancestors) {
        ancestors.push_back(&parent);
        for (const Node &child : parent.children()) {
            const NodeKind kind = child.kind();
            if (kind == NodeKind::Band) {
                const BandSetup band = bandSetup(child);
                // A band's width is the printable width whatever its own Width attribute says; its
                // x is the origin plus its Left, and nested bands measure from this band's corner.
                const QRectF rect(origin.x() + numberAttribute(child, QStringLiteral("Left"), 0),
                                  origin.y() + band.top, out.printable.width(), band.height);
                out.bands.push_back({child.name(), child.className(), rect});
                objectsUnder(child, rect.topLeft(), ancestors);
                continue;
            }
            if (!isDrawnObject(kind) || child.name().isEmpty())
                continue;
            PreparedObject prepared;
            prepared.setup = objectSetup(child, ancestors);
            prepared.setup.rect.translate(origin);
            if (kind == NodeKind::Picture && child.attributes().has(QStringLiteral("Picture.PropData"))) {
                prepared.picture = decodePictureData(child.attribute(QStringLiteral("Picture.PropData")));
                // A picture whose data decodes to a null image is kept but marked undrawable; a
                // picture without that attribute keeps the default.
                prepared.undrawable = prepared.picture.isNull();
            }
            prepared.undrawable = prepared.undrawable || kind == NodeKind::Other;
            // Only an unknown kind with an empty rectangle is dropped; an empty memo or a flat
            // line stays listed.
            if (prepared.setup.rect.isEmpty() && kind == NodeKind::Other)
                continue; // nothing to grab
            out.objects.push_back(
                {child.name(), kind, parent.name(), prepared.setup.rect, origin, prepared.setup.description});
            // Pushed right after the matching PlacedObject, so index i in both vectors names the
            // same object.
            out.page.objects.push_back(std::move(prepared));
        }
        ancestors.pop_back();
    }
};

} // namespace

PagePlacement placePage(const Document &document) {
    PagePlacement out;
    const auto pages = document.pages();
    if (pages.empty())
        return out;
    const Node &page = *pages.front();
    const PageSetup setup = pageSetup(page);
    out.paperPixels = setup.paperPixels();
    out.printable = setup.printablePixels();
    out.page.paperMm = {setup.paperWidthMm, setup.paperHeightMm};
    out.page.landscape = setup.landscape;
    std::vector<const Node *> ancestors;
    Placer{out}.objectsUnder(page, out.printable.topLeft(), ancestors);
    return out;
}

namespace {

// An object's room on the paper; lines get a little so that nothing is put right on them.
QRectF room(const PlacedObject &object) {
    const QRectF r = object.rect.normalized();
    return r.adjusted(0, 0, r.width() < 2 ? 2 : 0, r.height() < 2 ? 2 : 0);
}

bool isFree(const PagePlacement &placement, const QRectF &rect) {
    return std::none_of(placement.objects.begin(), placement.objects.end(),
                        [&rect](const PlacedObject &object) { return room(object).intersects(rect); });
}

} // namespace

QPointF freePlace(const PagePlacement &placement, const QString &parent, QPointF wanted, QSizeF size) {
    QRectF area = placement.printable;
    for (const PlacedBand &band : placement.bands)
        if (band.name == parent)
            area = band.rect;
    const auto inside = [&area, &size](QPointF topLeft) {
        // std::max keeps the upper clamp bound at or above the lower one when the object is larger
        // than the area, pinning it to the area's top left.
        return QPointF(
            std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())),
            std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    };
    const QPointF centred = inside(wanted - QPointF(size.width() / 2, size.height() / 2));
    if (isFree(placement, QRectF(centred, size)))
        return centred;
    const double step = 2 * kPixelsPerMm;
    for (double y = area.top(); y + size.height() <= area.bottom() + 0.01; y += step)
        for (double x = area.left(); x + size.width() <= area.right() + 0.01; x += step)
            if (isFree(placement, QRectF(QPointF(x, y), size)))
                return {x, y};
    // Nothing fits on the grid: fall back to one step below the lowest room among objects whose
    // parentName is `parent`, at the centred x.
    double bottom = area.top();
    for (const PlacedObject &object : placement.objects)
        if (object.parentName == parent)
            bottom = std::max(bottom, room(object).bottom());
    return {centred.x(), bottom + step};
}

} // namespace kodrix::report
