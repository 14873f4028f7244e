// The binding of a style to the record list, on small styles built in memory.
#include "styles/SheetBinding.h"
#include "report/Document.h"
#include "report/Fr3Reader.h"
#include "report/Layout.h"
#include "report/ObjectStyle.h"
#include "styles/SheetData.h"
#include "styles/SheetPreview.h"
#include "styles/StyleMessages.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace kodrix;
using report::Document;
using report::Node;
using report::NodePath;

namespace {

using Attrs = std::initializer_list<std::pair<QString, QString>>;

// Builds a detached node of the given class and name. It sets each attribute pair in list order
// and appends the children in order, so a test can write a whole style tree as one nested
// expression.
Node object(const QString &className, const QString &name, Attrs attributes = {},
            std::initializer_list<Node> children = {}) {
    Node node(className);
    node.setName(name);
    for (const auto &[key, value] : attributes)
        node.setAttribute(key, value);
    for (const Node &child : children)
        node.appendChild(child);
    return node;
}

// Every style gets a TfrxDataPage named Data as the root's first child, placed before the given
// pages. The pages a test passes follow it in the order given.
Document style(std::initializer_list<Node> pages) {
    Document document;
    document.root().appendChild(object(QStringLiteral("TfrxDataPage"), QStringLiteral("Data")));
    for (const Node &page : pages)
        document.root().appendChild(page);
    return document;
}

// The pages carry only a PaperWidth of 210 besides their name, which is all the binding tests need
// of a page.
Node page(const QString &name, std::initializer_list<Node> children) {
    return object(QStringLiteral("TfrxReportPage"), name,
                  {{QStringLiteral("PaperWidth"), QStringLiteral("210")}}, children);
}

Node memo(const QString &name, Attrs attributes = {}) {
    return object(QStringLiteral("TfrxMemoView"), name, attributes);
}

const QString kSavepath = QStringLiteral("/srv/二维码/");

// Names of the children of a node.
QStringList childNames(const Node &node) {
    QStringList names;
    for (const Node &child : node.children())
        names << child.name();
    return names;
}

} // namespace

// Each case builds a one-page style holding a single memo named Field, whose Text is "designed",
// then binds it. An empty expected text means the memo keeps "designed" and gets no data set. The
// text "1" marks the tag case, where the text changes but no DataSetName is set.
TEST(SheetBinding, MemosShowTheFieldTheirDescriptionNames) {
    struct Case {
        QString description, tag;
        QString expectedText; // empty: keeps "designed"
    };
    // Among the cases, the lower-case qq shows that descriptions match exactly. 传值3 shows a number
    // suffix carried onto the field name. The lcyearcn tag sets the text to 1 only when no
    // description binds, since 邮箱 with the same tag still binds email. The upper-case tag shows
    // that the tag's letter case counts.
    const QList<Case> cases = {
        {QStringLiteral("邮箱"), {}, QStringLiteral("[frxDBDataset2.\"email\"]")},
        {QStringLiteral("电话"), {}, QStringLiteral("[frxDBDataset2.\"dianhua\"]")},
        {QStringLiteral("QQ"), {}, QStringLiteral("[frxDBDataset2.\"qq\"]")},
        {QStringLiteral("单位地址"), {}, QStringLiteral("[frxDBDataset2.\"workaddr\"]")},
        {QStringLiteral("家庭地址"), {}, QStringLiteral("[frxDBDataset2.\"homeaddr\"]")},
        {QStringLiteral("工作地址"), {}, {}}, // the grid's title, not a binding name
        {QStringLiteral("qq"), {}, {}},       // names compare exactly
        {QStringLiteral("传值3"), {}, QStringLiteral("[frxDBDataset2.\"chuanzhi3\"]")},
        {QStringLiteral("传值10"), {}, QStringLiteral("[frxDBDataset2.\"chuanzhi10\"]")},
        {QStringLiteral("传值"), {}, QStringLiteral("[frxDBDataset2.\"chuanzhi\"]")},
        {QStringLiteral("ab传值7"),
         {},
         QStringLiteral("[frxDBDataset2.\"chuanzhi值7\"]")}, // four bytes off the front
        {QString(), QStringLiteral("lcyearcn"), QStringLiteral("1")},
        {QStringLiteral("邮箱"), QStringLiteral("lcyearcn"), QStringLiteral("[frxDBDataset2.\"email\"]")},
        {QString(), QStringLiteral("LCYEARCN"), {}},
        {QStringLiteral("备注"), {}, {}},
    };
    for (const Case &c : cases) {
        // Labels a failure with the description and tag pair, since several cases share one
        // description or tag.
        SCOPED_TRACE((c.description + QLatin1Char('/') + c.tag).toStdString());
        Document document = style(
            {page(QStringLiteral("Page1"),
                  {memo(QStringLiteral("Field"), {{QStringLiteral("Description"), c.description},
                                                  {QStringLiteral("TagStr"), c.tag},
                                                  {QStringLiteral("Text"), QStringLiteral("designed")}})})});
        // The extension passed here ends up in the carrier memo's text, as the band test below
        // checks through its .BMP.
        ASSERT_TRUE(bindSheet(document, kSavepath, QStringLiteral(".JPG")).ok());
        const Node *field = document.find(QStringLiteral("Field"));
        ASSERT_NE(field, nullptr);
        // The memo lands in the sheet band whether or not its description binds, so this holds for
        // the unbound cases too.
        EXPECT_TRUE(childNames(*document.find(kSheetBandName)).contains(QStringLiteral("Field")));
        // The tag case is excluded from bound, because its text becomes 1 while the memo gets no
        // DataSetName.
        const bool bound = !c.expectedText.isEmpty() && c.expectedText != u"1";
        EXPECT_EQ(field->memoText(), c.expectedText.isEmpty() ? QStringLiteral("designed") : c.expectedText);
        EXPECT_EQ(field->attribute(QStringLiteral("DataSetName")), bound ? kSheetDataSet : QString());
    }
}

// Every description offered to a designer must map to a field, and no two descriptions may map to
// the same field. A few fixed pairs are then spot-checked, including 传值1 and 传值10, so a one-digit
// and a two-digit suffix are both on offer.
TEST(SheetBinding, EveryDescriptionADesignerOffersBindsAFieldOfItsOwn) {
    const QStringList offered = boundDescriptions();
    QStringList fields;
    for (const QString &description : offered) {
        SCOPED_TRACE(description.toStdString());
        const std::optional<QString> field = boundField(description);
        ASSERT_TRUE(field.has_value());
        // fields holds each field seen so far, so a second description yielding the same field
        // fails here.
        EXPECT_FALSE(fields.contains(*field)) << "bound twice";
        fields << *field;
    }
    const std::pair<QString, QString> expected[] = {{QStringLiteral("邮箱"), QStringLiteral("email")},
                                                    {QStringLiteral("家庭地址"), QStringLiteral("homeaddr")},
                                                    {QStringLiteral("传值1"), QStringLiteral("chuanzhi1")},
                                                    {QStringLiteral("传值10"), QStringLiteral("chuanzhi10")}};
    for (const auto &[description, field] : expected) {
        SCOPED_TRACE(description.toStdString());
        EXPECT_TRUE(offered.contains(description));
        // boundField returns an optional, so comparing it with a QString checks both that it has a
        // value and what that value is.
        EXPECT_EQ(boundField(description), field);
    }
}

// Memos and pictures are spread over a title band on another page, a header band on Page1 and
// Page1 itself. Line, shape, system-memo and picture objects sit among them; lines, shapes and
// system memos must stay put.
TEST(SheetBinding, EveryMemoAndPictureMovesIntoOneBandOnPage1) {
    const Node code = object(QStringLiteral("TfrxPictureView"), QStringLiteral("Code"),
                             {{QStringLiteral("Description"), QStringLiteral("二维码")}});
    Document document = style({
        page(QStringLiteral("Cover"),
             {object(QStringLiteral("TfrxReportTitle"), QStringLiteral("Title"), {},
                     {memo(QStringLiteral("A")), code,
                      object(QStringLiteral("TfrxLineView"), QStringLiteral("Rule"))})}),
        page(QStringLiteral("Page1"),
             {memo(QStringLiteral("B")),
              object(QStringLiteral("TfrxPageHeader"), QStringLiteral("Header"), {},
                     {memo(QStringLiteral("C")),
                      object(QStringLiteral("TfrxSysMemoView"), QStringLiteral("Sys"))}),
              object(QStringLiteral("TfrxShapeView"), QStringLiteral("Box")),
              object(QStringLiteral("TfrxPictureView"), QStringLiteral("Logo"))}),
    });
    // The .BMP extension here is what the carrier's text must end with below.
    ASSERT_TRUE(bindSheet(document, kSavepath, QStringLiteral(".BMP")).ok());

    const std::optional<NodePath> bandPath = document.findPath(kSheetBandName);
    ASSERT_TRUE(bandPath);
    const Node &page1 = *document.find(QStringLiteral("Page1"));
    // The band is appended after Page1's existing children, so it is the last child of Page1.
    EXPECT_EQ(&page1.children().back(), document.at(*bandPath)) << "the band is the last child of Page1";
    const Node &band = *document.at(*bandPath);
    EXPECT_EQ(band.className(), QStringLiteral("TfrxMasterData"));
    // The MemoTest carrier comes first. The moved objects follow in document order: the Cover
    // page's A and Code come before Page1's own B, the header's C, and Logo.
    EXPECT_EQ(childNames(band),
              (QStringList{QStringLiteral("MemoTest"), QStringLiteral("A"), QStringLiteral("Code"),
                           QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Logo")}));
    EXPECT_EQ(band.attribute(QStringLiteral("RowCount")), QStringLiteral("0"));
    EXPECT_EQ(band.attribute(QStringLiteral("Stretched")), QStringLiteral("True"));
    EXPECT_EQ(band.attribute(QStringLiteral("DataSetName")), kSheetDataSet);

    // The carrier is a hidden memo whose text joins kSavepath, the record's filename field
    // expression and the extension given to bindSheet.
    const Node &carrier = band.children().front();
    EXPECT_EQ(carrier.memoText(), kSavepath + QStringLiteral("[frxDBDataset2.\"filename\"].BMP"));
    EXPECT_EQ(carrier.attribute(QStringLiteral("Visible")), QStringLiteral("False"));

    // Other classes, derived memo classes included, stay where the style put them.
    EXPECT_EQ(childNames(*document.find(QStringLiteral("Title"))), QStringList{QStringLiteral("Rule")});
    EXPECT_EQ(childNames(*document.find(QStringLiteral("Header"))), QStringList{QStringLiteral("Sys")});
    // B and Logo have left Page1, while Header and Box keep their order with the band after them.
    EXPECT_EQ(childNames(page1),
              (QStringList{QStringLiteral("Header"), QStringLiteral("Box"), kSheetBandName}));
}

// A refused style must come back with the matching message and compare equal to the document it
// started as. An object named Page1 that is not a page counts as no Page1. A memo named
// masterdata1 in lower case is refused the same way as a real MasterData1 band.
TEST(SheetBinding, StylesItCannotBindAreRefusedUnchanged) {
    struct Case {
        const char *what;
        Document document;
        QString message;
    };
    const QList<Case> cases = {
        {"no Page1", style({page(QStringLiteral("Page2"), {memo(QStringLiteral("A"))})}),
         style_text::kNoPage1},
        {"Page1 is not a page", style({page(QStringLiteral("Sheet"), {memo(QStringLiteral("Page1"))})}),
         style_text::kNoPage1},
        {"own band",
         style({page(QStringLiteral("Page1"),
                     {object(QStringLiteral("TfrxMasterData"), QStringLiteral("MasterData1"))})}),
         style_text::kHasMasterData1},
        {"any object of that name",
         style({page(QStringLiteral("page1"), {memo(QStringLiteral("masterdata1"))})}),
         style_text::kHasMasterData1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The copy is what bindSheet gets, so the last check can compare it against the untouched
        // case document.
        Document document = c.document;
        const Status bound = bindSheet(document, kSavepath, QStringLiteral(".JPG"));
        ASSERT_FALSE(bound.ok());
        EXPECT_EQ(bound.error(), c.message);
        EXPECT_EQ(document, c.document);
    }
}

// Runs every .fr3 file in the corpus folder. The expected result is worked out from the file
// itself: a node with the band name first, then Page1 missing or not a page, and otherwise
// success. Each style that binds is then laid out against four blank records.
TEST(SheetBinding, RealStylesBindOrSayWhyNot) {
    const QDir corpus(QStringLiteral(KODRIX_REPORT_CORPUS));
    const QStringList files =
        corpus.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.FR3")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // The records are default-constructed. Every visible memo in the band must still print once
    // for each of them.
    constexpr int records = 4;
    // The carrier text is built from the same save path and extension that are passed to bindSheet
    // below.
    auto data = std::make_shared<SheetData>(std::vector<Record>(records),
                                            pictureCarrierText(kSavepath, QStringLiteral(".JPG")));
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        auto read = report::readFr3File(corpus.filePath(file));
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        Document document = *read;
        const report::Node *page1 = read->find(kSheetPageName);
        // The band-name check comes first, so a style that has both faults is expected to get the
        // MasterData1 message.
        const QString expected = read->find(kSheetBandName) ? style_text::kHasMasterData1
                                 : !page1 || page1->kind() != report::NodeKind::Page ? style_text::kNoPage1
                                                                                     : QString();
        const Status bound = bindSheet(document, kSavepath, QStringLiteral(".JPG"));
        EXPECT_EQ(bound.ok() ? QString() : bound.error(), expected);
        if (!bound.ok())
            continue;

        // Every visible memo of the band prints once per record.
        const report::PreparedReport prepared = report::prepareReport(document, data);
        // printed counts prepared objects by name across all pages. With four records, each band
        // memo should reach 4.
        QMap<QString, int> printed;
        for (const report::PreparedPage &page : prepared.pages)
            for (const report::PreparedObject &object : page.objects)
                ++printed[object.setup.name];
        // Hidden memos such as the carrier, whose Visible is False, are skipped. A memo without a
        // Visible attribute counts as visible.
        for (const report::Node &child : document.find(kSheetBandName)->children())
            if (child.kind() == report::NodeKind::Memo &&
                report::booleanAttribute(child, QStringLiteral("Visible"), true)) {
                EXPECT_EQ(printed.value(child.name()), records) << child.name().toStdString();
            }
    }
}

// A single memo 300 high makes each record take a large share of a page, so ten records fill at
// least three pages. perPage then counts the records printed on the first page.
TEST(SheetPreview, ASheetPastItsPageCapIsRefusedWholeSayingHowManyRecordsFit) {
    Document document =
        style({page(QStringLiteral("Page1"),
                    {memo(QStringLiteral("Text"), {{QStringLiteral("Description"), QStringLiteral("文本")},
                                                   {QStringLiteral("Height"), QStringLiteral("300")}})})});
    ASSERT_TRUE(bindSheet(document, kSavepath, QStringLiteral(".JPG")).ok());
    std::vector<Record> records(10);
    // Each record's wenben column holds its own index, so every record's memo prints a number that
    // toInt accepts and can be counted.
    for (size_t i = 0; i < records.size(); ++i)
        records[i][Column::wenben] = QString::number(i);
    const BoundSheet sheet{document, std::make_shared<SheetData>(records, QString())};

    const report::PreparedReport whole = prepareSheet(sheet);
    ASSERT_TRUE(whole.refusal.isEmpty());
    const int pages = static_cast<int>(whole.pages.size());
    ASSERT_GE(pages, 3) << "a few records a page";
    int perPage = 0;
    for (const report::PreparedObject &o : whole.pages.front().objects) {
        bool number = false;
        o.setup.text.toInt(&number); // a record's text, not the picture path's carrier
        perPage += number ? 1 : 0;
    }

    struct Case {
        int maxPages;
        QString refusal;
    };
    // A cap at or above the page count prints everything. A lower cap is refused with the cap, the
    // records that fit (cap times perPage) and the total of 10. For example, a sheet of 4 pages
    // with 3 records each gives, for a cap of 3, a refusal carrying 3, 9 and 10.
    const QList<Case> cases = {
        {pages, QString()},
        {pages + 1, QString()},
        {pages - 1, style_text::sheetTooLong(pages - 1, (pages - 1) * perPage, 10)},
        {1, style_text::sheetTooLong(1, perPage, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maxPages);
        report::LayoutOptions options;
        options.maxPages = c.maxPages;
        const report::PreparedReport prepared = prepareSheet(sheet, options);
        EXPECT_EQ(prepared.refusal, c.refusal);
        // A refused sheet has no pages at all, not the pages that would have fit.
        EXPECT_EQ(static_cast<int>(prepared.pages.size()), c.refusal.isEmpty() ? pages : 0)
            << "a refused sheet has no pages to print";
    }
}
