#include "report/DesignPlacement.h"

#include "report/ObjectStyle.h"
#include "report/PictureData.h"

namespace kodrix::report {

namespace {

bool isDrawnObject(NodeKind kind) {
    return kind == NodeKind::Memo || kind == NodeKind::Picture || kind == NodeKind::Line ||
           kind == NodeKind::Shape || kind == NodeKind::Other;
}

struct Placer {
    PagePlacement &out;

    void objectsUnder(const Node &parent, QPointF origin, std::vector<const Node *> &ancestors) {
        ancestors.push_back(&parent);
        for (const Node &child : parent.children()) {
            const NodeKind kind = child.kind();
            if (kind == NodeKind::Band) {
                const BandSetup band = bandSetup(child);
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
                prepared.undrawable = prepared.picture.isNull();
            }
            prepared.undrawable = prepared.undrawable || kind == NodeKind::Other;
            if (prepared.setup.rect.isEmpty() && kind == NodeKind::Other)
                continue; // nothing to grab
            out.objects.push_back(
                {child.name(), kind, parent.name(), prepared.setup.rect, origin, prepared.setup.description});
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

} // namespace kodrix::report
