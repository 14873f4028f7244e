// The built-in style templates in the program folder: what the sheet preview needs of them,
// and that the committed files are what their script writes.
#include "support/TempFolder.h"

#include "report/Fr3Reader.h"
#include "report/ObjectStyle.h"
#include "report/ReportMessages.h"
#include "store/ContentType.h"
#include "styles/SheetBinding.h"
#include "styles/StyleKind.h"
#include "styles/StyleTypes.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Gives the column names of a content type's fields, to compare with the fields that a template's
// memos bind.
QSet<QString> typeFields(ContentType type) {
    QSet<QString> fields;
    for (Column column : contentTypeInfo(type).fields)
        fields.insert(columnName(column));
    return fields;
}

// A file that cannot be opened reads as an empty array.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each entry in the style type list must have a template in the built program folder. The template
// needs a Page1 page, no band yet, exactly one code picture, and memos binding exactly its type's
// fields. Its paper size must be 9, its column count as listed, and its last column must fit the
// printable width.
TEST(StyleTemplates, EachEntryHasATemplateTheSheetCanBind) {
    struct Case {
        QString entry;
        ContentType type;
        int columns;
    };
    const QList<Case> cases = {
        {QStringLiteral("文本样式"), ContentType::SingleText, 1},
        {QStringLiteral("MECARD格式名片样式"), ContentType::Mecard, 1},
        {QStringLiteral("VCARD格式名片样式"), ContentType::Vcard, 1},
        {QStringLiteral("电话样式"), ContentType::Phone, 1},
        {QStringLiteral("网址样式"), ContentType::Url, 1},
        {QStringLiteral("邮箱样式"), ContentType::Email, 1},
        {QStringLiteral("短信样式"), ContentType::Sms, 1},
        {QStringLiteral("WIFI样式"), ContentType::Wifi, 1},
        {QStringLiteral("文本标签样式（A4每行三个）"), ContentType::SingleText, 3},
        {QStringLiteral("电话标签样式（A4每行三个）"), ContentType::Phone, 3},
        {QStringLiteral("网址标签样式（A4每行三个）"), ContentType::Url, 3},
        {QStringLiteral("MECARD名片卡片样式（A4每页十张）"), ContentType::Mecard, 2},
        {QStringLiteral("VCARD名片卡片样式（A4每页十张）"), ContentType::Vcard, 2},
    };
    QStringList entries;
    for (const Case &c : cases)
        entries << c.entry;
    // Comparing the whole list checks both the entries and their order, so every type offered has
    // a case here.
    ASSERT_EQ(styleTypes(), entries);

    const ProgramFolder folder(builtProgramFolder());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        auto document = report::readFr3File(styleTemplatePath(folder, c.entry));
        ASSERT_TRUE(document.ok()) << document.error().toStdString();
        const report::Node *page = document->find(kSheetPageName);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->kind(), report::NodeKind::Page);
        EXPECT_EQ(document->find(kSheetBandName), nullptr);

        int codes = 0;
        QSet<QString> fields;
        // walk visits every node of the document; the callback uses only the node and ignores its
        // path and parent.
        document->walk([&](const report::Node &node, const report::NodePath &, const report::Node &) {
            const QString description = node.attribute(QStringLiteral("Description"));
            if (node.kind() == report::NodeKind::Picture && description == report::kCodeDescription)
                ++codes;
            if (node.kind() == report::NodeKind::Memo && !description.isEmpty()) {
                const std::optional<QString> field = boundField(description);
                EXPECT_TRUE(field) << description.toStdString();
                // A description that binds nothing adds an empty name, so the set comparison below
                // fails for it too.
                fields.insert(field.value_or(QString()));
            }
        });
        EXPECT_EQ(codes, 1);
        EXPECT_EQ(fields, typeFields(c.type));
        EXPECT_EQ(styleTypeOf(*document), c.entry) << "the type the style list shows";

        const report::PageSetup setup = report::pageSetup(*page);
        EXPECT_EQ(setup.paperSize, 9);
        EXPECT_EQ(setup.columns, c.columns);
        // The last column's block still lies inside the printable area.
        double blockWidth = 0;
        // The block width is the widest right edge, Left plus Width, among Page1's direct
        // children. The last column starts at columnLeftPixels(columns - 1), and 0.5 allows for
        // rounding.
        for (const report::Node &object : page->children())
            blockWidth =
                std::max(blockWidth, report::numberAttribute(object, QStringLiteral("Left"), 0) +
                                         report::numberAttribute(object, QStringLiteral("Width"), 0));
        EXPECT_LE(setup.columnLeftPixels(setup.columns - 1) + blockWidth,
                  setup.printablePixels().width() + 0.5);
    }
}

TEST(StyleTemplates, CommittedFilesAreWhatTheScriptWrites) {
    // Both folders must list the same .fr3 names in the same order, and each pair of files must
    // hold the same bytes.
    const QString regenerated = QStringLiteral(KODRIX_REGENERATED_STYLES "/");
    const QString committed = QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/");
    const QStringList files = QDir(committed).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, QDir(regenerated).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name));
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(fileBytes(committed + file), fileBytes(regenerated + file));
    }
}

// A style's type is judged by the fields it shows: a copy with more of one type's fields is
// still that type, a page without fields or with fields of two types has none.
TEST(StyleKind, AStyleShowsTheTypeWhoseFieldsHoldAllOfItsFields) {
    // Builds a Page1 holding one memo per description. Each memo is named M plus the XML length so
    // far, which grows with every memo, so no two names are the same.
    auto style = [](QStringList descriptions) {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\" "
                         "standalone=\"no\"?><TfrxReport><TfrxReportPage Name=\"Page1\">";
        for (const QString &description : descriptions)
            xml += "<TfrxMemoView Name=\"M" + QByteArray::number(xml.size()) + "\" Description=\"" +
                   description.toUtf8() + "\"/>";
        auto document = report::readFr3(xml + "</TfrxReportPage></TfrxReport>", QStringLiteral("t.fr3"));
        EXPECT_TRUE(document.ok()) << document.error().toStdString();
        // A failed read yields an empty document, which shows no type.
        return document ? *document : report::Document();
    };
    struct Case {
        QStringList descriptions;
        QString expected;
    };
    // A field that belongs to no single type, such as 传值1 alone, gives no type, as does a page
    // with no fields at all.
    const Case cases[] = {
        {{QStringLiteral("姓名")}, QStringLiteral("MECARD格式名片样式")},
        {{QStringLiteral("姓名"), QStringLiteral("手机"), QStringLiteral("传值2")},
         QStringLiteral("VCARD格式名片样式")},
        {{QStringLiteral("账号"), QStringLiteral("密码")}, QStringLiteral("WIFI样式")},
        {{QStringLiteral("信息")}, QStringLiteral("短信样式")},
        {{QStringLiteral("文本"), QStringLiteral("网址")}, QString()},
        {{QStringLiteral("传值1")}, QString()},
        {{}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.descriptions.join(u',').toStdString());
        EXPECT_EQ(styleTypeOf(style(c.descriptions)), c.expected);
    }
}
