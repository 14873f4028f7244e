#pragma once

#include "report/Document.h"
#include "report/Layout.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace kodrix::report {

// Where the designer shows the parts of a page: pixels at 96 dpi from the paper's corner.
struct PlacedBand {
    QString name, className;
    QRectF rect;
};
struct PlacedObject {
    QString name;
    NodeKind kind = NodeKind::Other;
    QString parentName;
    QRectF rect;          // on the paper
    QPointF parentOrigin; // the parent's corner on the paper: rect less this is the file geometry
    QString description;
};
struct PagePlacement {
    QSizeF paperPixels;
    QRectF printable;
    std::vector<PlacedBand> bands;     // in file order
    std::vector<PlacedObject> objects; // in painting order
    // The objects as the report layer paints them, for the renderer (no data: as designed).
    PreparedPage page;
};

// The design view of the first report page: bands where their Top puts them, objects in them.
PagePlacement placePage(const Document &document);

// Where a new object of `size` goes in `parent` (a band, or the page), on the paper: centred
// on `wanted` (kept inside the parent) when nothing placed lies there, else the first free
// place in the parent, row by row from its top left; below everything in the parent when it
// is full (a band then grows).
QPointF freePlace(const PagePlacement &placement, const QString &parent, QPointF wanted, QSizeF size);

} // namespace kodrix::report
