// The record list as the sheet's data set: fields by column name and each record's picture.
#include "support/TempFolder.h"

#include "picture/PictureFiles.h"
#include "report/ReportMessages.h"
#include "styles/SheetBinding.h"
#include "styles/SheetData.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Besides the two fields set per record, every record holds the same chuanzhi3 value, so a third
// field can be read back from any row.
Record record(const QString &fileName, const QString &email) {
    Record r;
    r[Column::filename] = fileName;
    r[Column::email] = email;
    r[Column::chuanzhi3] = QStringLiteral("三号");
    return r;
}

// Asks for Picture1 of the sheet's data set at the given row. The description defaults to the code
// description, which the test below shows is what the sheet supplies.
report::PictureRequest codeRequest(int row, const QString &description = report::kCodeDescription) {
    report::PictureRequest request;
    request.objectName = QStringLiteral("Picture1");
    request.description = description;
    request.dataSet = kSheetDataSet;
    request.row = row;
    return request;
}

} // namespace

TEST(SheetData, FieldsAndPicturesOfEachRecord) {
    TempFolder output;
    QImage code(21, 21, QImage::Format_RGB32);
    code.fill(Qt::white);
    ASSERT_TRUE(savepic(output.path(), QStringLiteral("有图"), code, QStringLiteral(".JPG")).ok());
    // The first record has a saved picture file. The second names a file that does not exist, and
    // the third has an empty file name.
    const SheetData data({record(QStringLiteral("有图"), QStringLiteral("a@example.com")),
                          record(QStringLiteral("没有图"), QString()), record(QString(), QString())},
                         pictureCarrierText(output.path(), QStringLiteral(".JPG")));

    // The data set name matches regardless of letter case. An unknown data set gives nullopt
    // rather than zero rows.
    EXPECT_EQ(data.rowCount(QStringLiteral("FRXDBDATASET2")), 3);
    EXPECT_EQ(data.rowCount(QStringLiteral("other")), std::nullopt);
    EXPECT_EQ(data.value(kSheetDataSet, QStringLiteral("email"), 0), QStringLiteral("a@example.com"));
    EXPECT_EQ(data.value(kSheetDataSet, QStringLiteral("chuanzhi3"), 1), QStringLiteral("三号"));
    // chuanzhi was never set, so it reads as nullopt. Row 3 is one past the last record.
    EXPECT_EQ(data.value(kSheetDataSet, QStringLiteral("chuanzhi"), 1), std::nullopt);
    EXPECT_EQ(data.value(kSheetDataSet, QStringLiteral("email"), 3), std::nullopt);

    EXPECT_EQ(data.picturePath(0), output.file(QStringLiteral("有图.JPG")));
    // An empty file name still yields a path made of the folder and the extension alone.
    EXPECT_EQ(data.picturePath(2), output.file(QStringLiteral(".JPG")));
    const QImage first = data.picture(codeRequest(0));
    EXPECT_EQ(first.size(), QSize(21, 21));
    // A repaint gets the picture already read, not the file decoded again.
    ASSERT_TRUE(QFile::remove(output.file(QStringLiteral("有图.JPG"))));
    EXPECT_EQ(data.picture(codeRequest(0)).cacheKey(), first.cacheKey());
    EXPECT_TRUE(data.picture(codeRequest(1)).isNull()); // missing file: an empty frame
    EXPECT_TRUE(data.picture(codeRequest(2)).isNull());

    // Only the code pictures of the sheet's band are the records'.
    EXPECT_TRUE(data.suppliesPicture(codeRequest(0)));
    // A different description, or a different data set name, makes the request not the sheet's to
    // supply.
    EXPECT_FALSE(data.suppliesPicture(codeRequest(0, QStringLiteral("徽标"))));
    report::PictureRequest otherBand = codeRequest(0);
    otherBand.dataSet = QStringLiteral("Bio");
    EXPECT_FALSE(data.suppliesPicture(otherBand));
}
