/*
 * Builds in-memory report documents and data sources for report tests. StyleBuilder starts from a
 * single page node at path {0}. Its band() adds bands under that page, and its object() adds
 * objects under any node path; each returns the new node's path, which later calls pass back as a
 * parent. labelSheet combines these calls into a fixed label layout. TableData answers DataSource
 * queries from in-memory rows, and qrPicture draws a payload as a QR code with libqrencode.
 */
#include "ReportFixture.h"

#include "report/ObjectStyle.h"
#include "report/ReportMessages.h"

#include <QPainter>

#include <qrencode.h>

namespace kodrix::test {

using namespace report;

StyleBuilder::StyleBuilder() {
    // The page has to be the root's first child: band() creates every band under path {0}, and
    // page() reads the page there.
    Node page(QStringLiteral("TfrxReportPage"));
    page.setName(QStringLiteral("Page1"));
    for (const char *key : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
        page.setAttribute(QString::fromLatin1(key), QStringLiteral("10"));
    document_.root().appendChild(page);
}

NodePath StyleBuilder::band(const QString &bandClass, const QString &name, double top, double height,
                            std::initializer_list<std::pair<const char *, QString>> attributes) {
    // Every band goes under the page at {0}. The top and height are passed straight to createBand,
    // and the attributes are applied afterwards.
    const NodePath path = *document_.createBand({0}, bandClass, name, top, height);
    for (const auto &[key, value] : attributes)
        document_.at(path)->setAttribute(QString::fromLatin1(key), value);
    return path;
}

NodePath StyleBuilder::object(const NodePath &parent, const QString &objectClass, const QString &name,
                              QRectF rect,
                              std::initializer_list<std::pair<const char *, QString>> attributes) {
    Node node(objectClass);
    node.setName(name);
    // Geometry is written as text through formatNumber before the caller's attributes, so any
    // caller entry with the same key is set after it.
    node.setAttribute(QStringLiteral("Left"), formatNumber(rect.left()));
    node.setAttribute(QStringLiteral("Top"), formatNumber(rect.top()));
    node.setAttribute(QStringLiteral("Width"), formatNumber(rect.width()));
    node.setAttribute(QStringLiteral("Height"), formatNumber(rect.height()));
    for (const auto &[key, value] : attributes)
        node.setAttribute(QString::fromLatin1(key), value);
    Node *owner = document_.at(parent);
    owner->appendChild(node);
    // The new node's path is the parent path plus the index of the parent's last child, which
    // relies on appendChild adding at the end. For example, a third child under {0, 1} gets the
    // path {0, 1, 2}.
    NodePath path = parent;
    path.append(static_cast<int>(owner->children().size()) - 1);
    return path;
}

// The band has top and height 0 and is stretched, so its extent comes from its objects. The
// picture sits at (20, 10), and the memo starts 14 below the picture's side length. With a side of
// 100, the picture ends at 110 and the memo starts at 114.
Document labelSheet(double pictureSide) {
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("MasterData1"), 0, 0,
                                     {{"DataSetName", QStringLiteral("D")},
                                      {"Columns", QStringLiteral("3")},
                                      {"Stretched", QStringLiteral("True")}});
    style.object(band, QStringLiteral("TfrxPictureView"), QStringLiteral("Code"),
                 {20, 10, pictureSide, pictureSide}, {{"Description", kCodeDescription}});
    style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Name"), {0, pictureSide + 14, 200, 20},
                 {{"Text", QStringLiteral("[D.\"filename\"]")}, {"Font.Name", QStringLiteral("宋体")}});
    return style.document();
}

std::optional<int> TableData::rowCount(const QString &dataSet) const {
    // Data set names match regardless of case. Any other data set gets nullopt, meaning this
    // source does not know it.
    if (dataSet.compare(dataSet_, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return static_cast<int>(rows_.size());
}

std::optional<QString> TableData::value(const QString &dataSet, const QString &field, int row) const {
    // A row outside 0..rows-1 gives nullopt, just as an unknown data set does.
    if (dataSet.compare(dataSet_, Qt::CaseInsensitive) != 0 || row < 0 || row >= rows_.size())
        return std::nullopt;
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return rows_[row].value(i);
    // Only a field name that is not in fields_ reaches this point.
    return std::nullopt;
}

bool TableData::suppliesPicture(const PictureRequest &request) const {
    // Only the description decides; the request's row and data set are not checked here.
    return request.description == kCodeDescription;
}

QImage TableData::picture(const PictureRequest &request) const {
    // A row with no picture yields a null QImage from QList::value.
    return pictures_.value(request.row);
}

QImage qrPicture(const QByteArray &payload, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Version 0 lets libqrencode pick the smallest symbol that fits, at error correction level M.
    // If encoding fails, the plain white image is returned.
    QRcode *code = QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return image;
    // The side is divided into the symbol width plus four quiet modules on each side. For example,
    // side 290 with a 21-module symbol gives 290 / 29 = 10 pixels per module, and the symbol
    // starts at 40.
    const double cell = double(side) / (code->width + 8);
    QPainter p(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect(QRectF((x + 4) * cell, (y + 4) * cell, cell, cell), Qt::black);
    // The code is freed only after drawing; the early return above has no code to free.
    QRcode_free(code);
    return image;
}

} // namespace kodrix::test
