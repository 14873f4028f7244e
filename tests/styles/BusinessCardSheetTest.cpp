// The business-card sheets: ten 90 x 54 mm cards on an A4 page, each with its record's code
// and fields; long company names and addresses stay whole characters and whole lines.
#include "ReportFixture.h"
#include "support/TempFolder.h"

#include "picture/PictureFiles.h"
#include "qr/QrDecode.h"
#include "report/Fr3Reader.h"
#include "report/Renderer.h"
#include "styles/SheetBinding.h"
#include "styles/SheetData.h"

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Pages are rendered at 200 dpi, and mmRect turns millimetres into pixels at that resolution.
constexpr double kDpi = 200;

QRect mmRect(double left, double top, double width, double height) {
    // k is pixels per millimetre, about 7.874 at 200 dpi, so a 30 mm square becomes about 236
    // pixels.
    const double k = kDpi / 25.4;
    return QRectF(left * k, top * k, width * k, height * k).toRect();
}

// Counts the pixels darker than grey level 160 inside r, including its edges; zero means the area
// is blank.
int ink(const QImage &page, const QRect &r) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += qGray(page.pixel(x, y)) < 160;
    return count;
}

} // namespace

TEST(BusinessCardSheet, TenCardsAPageWithTheirCodesAndWholeText) {
    struct Case {
        const char *style;
        Column address;
    };
    // The MECARD style takes the address from dizhi and the VCARD style from workaddr; each case
    // fills only its own column.
    const Case cases[] = {{"MECARD名片卡片样式（A4每页十张）", Column::dizhi},
                          {"VCARD名片卡片样式（A4每页十张）", Column::workaddr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        TempFolder output;
        std::vector<Record> records;
        // Eleven records: ten fill the first page and the eleventh forces a second.
        for (int n = 0; n < 11; ++n) {
            Record r;
            r[Column::filename] = QStringLiteral("卡%1").arg(n);
            r[Column::xingming] = QStringLiteral("欧阳明%1").arg(n);
            r[Column::zhiwei] = QStringLiteral("华南区域销售总监");
            r[Column::gongsi] =
                QStringLiteral("深圳市前海微众智能科技股份有限公司华南区域营销服务中心第%1分部").arg(n);
            r[c.address] =
                QStringLiteral("广东省深圳市南山区科技园科兴科学园B栋12层1203室 Room 1203, Building B");
            r[Column::email] = QStringLiteral("ouyang%1@example.com").arg(n);
            records.push_back(r);
            // Each record's picture is a QR code of CARD-n saved under its filename, so the
            // decoded payload tells which card sits where.
            ASSERT_TRUE(savepic(output.path(), r[Column::filename],
                                qrPicture("CARD-" + QByteArray::number(n), 300), QStringLiteral(".JPG"))
                            .ok());
        }
        auto read = report::readFr3File(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/") +
                                        QString::fromUtf8(c.style) + QStringLiteral(".fr3"));
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        report::Document document = read.value();
        // bindSheet and pictureCarrierText get the same output folder and .JPG extension that
        // savepic used.
        ASSERT_TRUE(bindSheet(document, output.path(), QStringLiteral(".JPG")).ok());
        const auto data =
            std::make_shared<SheetData>(records, pictureCarrierText(output.path(), QStringLiteral(".JPG")));
        const report::PreparedReport sheet = report::prepareReport(document, data);
        ASSERT_EQ(sheet.pages.size(), 2u) << "ten cards on the first page, the eleventh on the second";
        const QImage page = report::renderPageImage(sheet, 0, kDpi);
        for (int n = 0; n < 10; ++n) {
            SCOPED_TRACE(n);
            // Cards two across from 15 mm, five down from 13 mm; the code 26 mm square top right.
            const double left = 15 + (n % 2) * 90.0, top = 13 + (n / 2) * 54.0;
            // The crop starts 58 mm into the card and 2 mm down and is 30 mm square, a little
            // larger than the 26 mm code.
            const auto bytes = decodeQrBytes(page.copy(mmRect(left + 58, top + 2, 30, 30)));
            ASSERT_TRUE(bytes.ok()) << bytes.error().toStdString();
            EXPECT_EQ(*bytes, "CARD-" + QByteArray::number(n));
            // The company (54 x 8 mm below name and position) wraps to whole lines: text in it,
            // none cut at its lower or right edge.
            const QRect company = mmRect(left + 4, top + 16, 54, 8);
            EXPECT_GT(ink(page, company), 0);
            // The lowest three pixel rows of the company box must be blank, and the next check
            // does the same for the rightmost three pixel columns.
            EXPECT_EQ(ink(page, company.adjusted(0, company.height() - 3, 0, 0)), 0);
            EXPECT_EQ(ink(page, company.adjusted(company.width() - 3, 0, 0, 0)), 0);
        }
    }
}
