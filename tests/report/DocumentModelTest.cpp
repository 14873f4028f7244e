// The style document model: lookups, the edits the sheet binding makes, typed attribute reading.
#include "ReportFixture.h"

#include "report/Fr3Reader.h"
#include "report/ObjectStyle.h"
#include "report/PictureData.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kodrix::report;
using kodrix::test::StyleBuilder;

// Find walks the tree depth-first, so "Memo1" inside the band (page child 0) is met before
// "MEMO1", which is appended to the page after the band; both match "memo1" regardless of case,
// and the first one found wins.
TEST(DocumentModel, FindIgnoresCaseAndTakesTheFirstInDocumentOrder) {
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Band"), 0, 50);
    style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Memo1"), {0, 0, 10, 10},
                 {{"Description", QStringLiteral("first")}});
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("MEMO1"), {0, 0, 10, 10},
                 {{"Description", QStringLiteral("second")}});
    const Document &doc = style.document();
    ASSERT_NE(doc.find(QStringLiteral("memo1")), nullptr);
    EXPECT_EQ(doc.find(QStringLiteral("memo1"))->attribute(QStringLiteral("Description")),
              QStringLiteral("first"));
    // StyleBuilder's page is found under the name "page1", so the page itself takes part in name
    // lookups, not only objects.
    EXPECT_EQ(doc.find(QStringLiteral("page1"))->kind(), NodeKind::Page);
    EXPECT_EQ(doc.find(QStringLiteral("nothing")), nullptr);
}

TEST(DocumentModel, BandAndMemoAreCreatedWhereAsked) {
    StyleBuilder style;
    // The picture makes the page non-empty, so the band created next has a sibling already on the
    // page.
    style.object({0}, QStringLiteral("TfrxPictureView"), QStringLiteral("Picture1"), {0, 0, 10, 10});
    Document &doc = style.document();
    // The returned value is an optional path into the tree, and at() resolves it back to the node;
    // a falsy result means nothing was created.
    const auto band =
        doc.createBand({0}, QStringLiteral("TfrxMasterData"), QStringLiteral("MasterData1"), 5, 0);
    ASSERT_TRUE(band);
    const Node &b = *doc.at(*band);
    EXPECT_EQ(b.bandKind(), BandKind::MasterData);
    // A4 less two 10 mm margins.
    EXPECT_NEAR(parseNumber(b.attribute(QStringLiteral("Width")), 0), 190 * kPixelsPerMm, 1e-3);
    // Asking for a band under a band yields an empty result instead of a misplaced node, so
    // callers can test the return value.
    EXPECT_FALSE(doc.createBand(*band, QStringLiteral("TfrxMasterData"), QStringLiteral("X")))
        << "a band goes on a page only";

    // "Other" is created first and occupies the band's first slot until "MemoTest" is inserted
    // ahead of it.
    doc.createMemo(*band, QStringLiteral("Other"));
    // With the third argument true the memo is inserted as the band's first child, so its path
    // ends in 0 and it comes before "Other".
    const auto memo = doc.createMemo(*band, QStringLiteral("MemoTest"), true);
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->last(), 0);
    EXPECT_EQ(doc.at(*band)->children().front().name(), QStringLiteral("MemoTest"));
    EXPECT_EQ(doc.at(*band)->children().front().kind(), NodeKind::Memo);
}

TEST(DocumentModel, MovingANodeAppendsItToItsNewParentAndKeepsPathsRight) {
    // Each case rebuilds the same page (PageMemo, Band holding BandMemo, Band2) and moves one
    // named node under a named target, then checks the target's children in order.
    struct Case {
        const char *name;
        const char *moved;
        const char *target;
        QStringList targetChildren; // names, after the move
    };
    const Case cases[] = {
        // The moved object lies before the band on the page: the band's index shifts down.
        {"from the page into a later band",
         "PageMemo",
         "Band",
         {QStringLiteral("BandMemo"), QStringLiteral("PageMemo")}},
        {"from one band into another", "BandMemo", "Band2", {QStringLiteral("BandMemo")}},
        {"from a band onto the page",
         "BandMemo",
         "Page1",
         {QStringLiteral("PageMemo"), QStringLiteral("Band"), QStringLiteral("Band2"),
          QStringLiteral("BandMemo")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("PageMemo"), {0, 0, 1, 1});
        const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Band"), 0, 10);
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("BandMemo"), {0, 0, 1, 1});
        style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Band2"), 20, 10);
        Document &doc = style.document();
        // Both paths are looked up before the move; moveNode returns the moved node's new path,
        // which must already account for indices shifted by the removal.
        const auto moved = doc.moveNode(*doc.findPath(QString::fromLatin1(c.moved)),
                                        *doc.findPath(QString::fromLatin1(c.target)));
        ASSERT_TRUE(moved);
        // Checking the name at the returned path catches a stale index, for example Band at 1
        // becoming 0 once PageMemo leaves the page.
        EXPECT_EQ(doc.at(*moved)->name(), QString::fromLatin1(c.moved));
        QStringList names;
        for (const Node &child : doc.find(QString::fromLatin1(c.target))->children())
            names << child.name();
        EXPECT_EQ(names, c.targetChildren);
    }
    // A separate builder gives a band whose only child is the move target, so the target lies
    // inside the node being moved.
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Band"), 0, 10);
    const NodePath inner =
        style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Inner"), {0, 0, 1, 1});
    EXPECT_FALSE(style.document().moveNode(band, inner)) << "a node cannot move into itself";
}

// Page layout in order: A on the page, Title band with B and Line, MasterData1 with Inside, then C
// on the page.
TEST(DocumentModel, CollectingMovesMatchesInDocumentOrderAndLeavesTheRest) {
    StyleBuilder style;
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("A"), {0, 0, 1, 1});
    const NodePath title = style.band(QStringLiteral("TfrxReportTitle"), QStringLiteral("Title"), 0, 10);
    style.object(title, QStringLiteral("TfrxPictureView"), QStringLiteral("B"), {0, 0, 1, 1});
    style.object(title, QStringLiteral("TfrxLineView"), QStringLiteral("Line"), {0, 0, 1, 1});
    const NodePath target =
        style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("MasterData1"), 20, 10);
    style.object(target, QStringLiteral("TfrxMemoView"), QStringLiteral("Inside"), {0, 0, 1, 1});
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("C"), {0, 0, 1, 1});
    Document &doc = style.document();
    // The predicate accepts memos and pictures; collectInto moves every match found outside the
    // target into it and returns how many moved.
    const auto moved = doc.collectInto(*doc.findPath(QStringLiteral("MasterData1")), [](const Node &n) {
        return n.kind() == NodeKind::Memo || n.kind() == NodeKind::Picture;
    });
    ASSERT_TRUE(moved);
    // A, B and C move; Inside already sits in the target and is not counted, and Line fails the
    // predicate.
    EXPECT_EQ(*moved, 3);
    QStringList inBand, inTitle;
    for (const Node &n : doc.find(QStringLiteral("MasterData1"))->children())
        inBand << n.name();
    for (const Node &n : doc.find(QStringLiteral("Title"))->children())
        inTitle << n.name();
    // Existing children keep their place at the front and moved nodes are appended in document
    // order: A (page), B (Title), C (page, after the bands).
    EXPECT_EQ(inBand, (QStringList{QStringLiteral("Inside"), QStringLiteral("A"), QStringLiteral("B"),
                                   QStringLiteral("C")}));
    EXPECT_EQ(inTitle, QStringList{QStringLiteral("Line")});
    // Every memo is now inside the target, so a second pass finds nothing to move and returns zero
    // instead of failing.
    EXPECT_EQ(*doc.collectInto(*doc.findPath(QStringLiteral("MasterData1")),
                               [](const Node &n) { return n.kind() == NodeKind::Memo; }),
              0)
        << "a second run changes nothing";
    // A path that names no node makes collectInto return an empty result rather than a count.
    EXPECT_FALSE(doc.collectInto({7, 7}, [](const Node &) { return true; }));
}

TEST(DocumentModel, CollectingLooksAtEachNodeAFewTimesHoweverManyMove) {
    StyleBuilder style;
    const NodePath target =
        style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("MasterData1"), 0, 10);
    // 5000 memos on the page all match, so a collector that rescanned the tree after each move
    // would ask the predicate millions of times.
    const int memos = 5000;
    for (int i = 0; i < memos; ++i)
        style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("M%1").arg(i), {0, 0, 1, 1});
    Document &doc = style.document();
    qint64 asked = 0;
    const auto moved = doc.collectInto(target, [&](const Node &n) {
        ++asked;
        return n.kind() == NodeKind::Memo;
    });
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, memos);
    // The bound allows about three predicate calls per node (the memos plus two more), so the cost
    // must grow linearly with the node count; for 5000 memos it is 15006.
    EXPECT_LE(asked, 3 * (memos + 2));
    const auto &inBand = doc.find(QStringLiteral("MasterData1"))->children();
    ASSERT_EQ(inBand.size(), static_cast<size_t>(memos));
    // The memos keep their page order, M0 first and M4999 last, once they are inside the band.
    EXPECT_EQ(inBand.front().name(), QStringLiteral("M0"));
    EXPECT_EQ(inBand.back().name(), QStringLiteral("M%1").arg(memos - 1));
}

TEST(DocumentModel, MemoTextComesFromWhicheverFormTheFileUses) {
    // Each attribute name is one of the three places a file may hold memo text; memoText must read
    // whichever one is present.
    for (const char *attribute : {"Text", "Memo.UTF8", "Memo.Text"}) {
        Node memo(QStringLiteral("TfrxMemoView"));
        memo.setAttribute(QString::fromLatin1(attribute), QStringLiteral("文字"));
        EXPECT_EQ(memo.memoText(), QStringLiteral("文字")) << attribute;
        // setMemoText always writes to "Text" and removes the two other forms, so a later read
        // cannot pick up stale text from them.
        memo.setMemoText(QStringLiteral("新"));
        EXPECT_EQ(memo.attribute(QStringLiteral("Text")), QStringLiteral("新"));
        EXPECT_FALSE(memo.attributes().has(QStringLiteral("Memo.Text")));
        EXPECT_FALSE(memo.attributes().has(QStringLiteral("Memo.UTF8")));
    }
}

TEST(TypedAttributes, NumbersBooleansAndColoursAsFilesWriteThem) {
    // The number parser accepts a decimal comma and surrounding spaces, and falls back to the
    // given default for text that is not a finite number, "nan" included.
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("64,3"), 0), 64.3);
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral(" 18.89765 "), 0), 18.89765);
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("abc"), 7), 7);
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("nan"), 7), 7);
    // Booleans are matched without regard to case and also accept 1 and 0; anything else, such as
    // "maybe", returns the fallback.
    for (const char *t : {"True", "true", "TRUE", "1"})
        EXPECT_TRUE(parseBoolean(QString::fromLatin1(t), false)) << t;
    for (const char *t : {"False", "false", "FALSE", "0"})
        EXPECT_FALSE(parseBoolean(QString::fromLatin1(t), true)) << t;
    EXPECT_TRUE(parseBoolean(QStringLiteral("maybe"), true));

    struct ColourCase {
        const char *text;
        QColor expected;
    };
    // With the BBGGRR layout, 255 sets only the low byte and reads as pure red, while 16711680
    // (0xFF0000) sets only the high byte and reads as pure blue.
    const ColourCase colours[] = {
        {"0", QColor(0, 0, 0)},           {"255", QColor(255, 0, 0)}, // TColor is 0x00BBGGRR
        {"16711680", QColor(0, 0, 255)},  {"8421504", QColor(128, 128, 128)},
        {"536870911", QColor()},          // clNone
        {"-16777208", QColor(Qt::black)}, // clWindowText
        {"-16777211", QColor(Qt::white)}, // clWindow
        {"garbage", QColor(1, 2, 3)},     // the fallback
    };
    for (const ColourCase &c : colours) {
        EXPECT_EQ(parseColor(QString::fromLatin1(c.text), QColor(1, 2, 3)), c.expected) << c.text;
        bool number = false;
        // Formatting is checked only where it can round-trip: valid colours written as
        // non-negative numbers; clNone, the negative system colours and the garbage row are
        // skipped.
        if (c.expected.isValid() && QByteArray(c.text).toLongLong(&number) >= 0 && number) {
            EXPECT_EQ(formatColor(c.expected), QString::fromLatin1(c.text));
        }
    }
    // An invalid QColor is written back as the clNone number, the inverse of the parse above.
    EXPECT_EQ(formatColor(QColor()), QStringLiteral("536870911"));
    // Whole numbers are written without a decimal part and fractions with a point, never a comma.
    EXPECT_EQ(formatNumber(3.5), QStringLiteral("3.5"));
    EXPECT_EQ(formatNumber(10), QStringLiteral("10"));
}

TEST(TypedAttributes, ObjectDefaultsAndFileValues) {
    StyleBuilder style;
    const NodePath band =
        style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Band"), 0, 50,
                   {{"Font.Name", QStringLiteral("黑体")}, {"Font.Height", QStringLiteral("-20")}});
    style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Plain"), {1, 2, 3, 4});
    style.object(band, QStringLiteral("TfrxMemoView"), QStringLiteral("Set"), {1, 2, 3, 4},
                 {{"ParentFont", QStringLiteral("False")},
                  {"Font.Height", QStringLiteral("-16")},
                  {"Font.Style", QStringLiteral("3")},
                  {"Font.Color", QStringLiteral("255")},
                  {"Frame.Typ", QStringLiteral("9")},
                  {"Frame.Width", QStringLiteral("2,5")},
                  {"Color", QStringLiteral("536870911")},
                  {"HAlign", QStringLiteral("haCenter")},
                  {"VAlign", QStringLiteral("VACENTER")},
                  {"WordWrap", QStringLiteral("false")},
                  {"Rotation", QStringLiteral("-90")}});
    const Document &doc = style.document();
    // The ancestor chain, page then band, is what objectSetup searches when an object inherits its
    // font.
    const std::vector<const Node *> ancestors = {doc.at({0}), doc.at(band)};

    // "Plain" sets nothing but its rectangle, so every other field shows a default.
    const ObjectSetup plain = objectSetup(*doc.find(QStringLiteral("Plain")), ancestors);
    EXPECT_EQ(plain.rect, QRectF(1, 2, 3, 4));
    EXPECT_EQ(plain.font.family, QStringLiteral("黑体")) << "ParentFont takes the band's font";
    // The band's Font.Height of -20 becomes a pixel height of 20; the sign is dropped.
    EXPECT_DOUBLE_EQ(plain.font.pixelHeight, 20);
    EXPECT_EQ(plain.frame.sides, 0);
    EXPECT_FALSE(plain.fill.isValid());
    EXPECT_EQ(plain.hAlign, HAlign::Left);
    EXPECT_EQ(plain.vAlign, VAlign::Top);
    EXPECT_TRUE(plain.wordWrap);
    EXPECT_EQ(plain.rotation, 0);

    // "Set" turns ParentFont off, so its font starts from the defaults (Arial) and only the
    // attributes it lists override them.
    const ObjectSetup set = objectSetup(*doc.find(QStringLiteral("Set")), ancestors);
    EXPECT_EQ(set.font.family, QStringLiteral("Arial"))
        << "ParentFont False keeps the defaults it does not set";
    EXPECT_DOUBLE_EQ(set.font.pixelHeight, 16);
    EXPECT_TRUE(set.font.bold);
    EXPECT_TRUE(set.font.italic);
    EXPECT_FALSE(set.font.underline);
    // Font.Color 255 is red under the same BBGGRR rule as the colour table above.
    EXPECT_EQ(set.font.color, QColor(255, 0, 0));
    EXPECT_EQ(set.frame.sides, FrameLeft | FrameBottom);
    // Frame.Width "2,5" is read with a decimal comma as 2.5.
    EXPECT_DOUBLE_EQ(set.frame.width, 2.5);
    EXPECT_EQ(set.hAlign, HAlign::Center);
    // Alignment names match without regard to case, so "VACENTER" is read like "vaCenter".
    EXPECT_EQ(set.vAlign, VAlign::Center);
    EXPECT_FALSE(set.wordWrap);
    // A negative rotation is brought into the 0 to 359 range: -90 + 360 = 270.
    EXPECT_EQ(set.rotation, 270);
}

TEST(TypedAttributes, PageSetupReadsPaperMarginsAndColumns) {
    // Page P sets paper, one margin and three columns; page Q sets nothing, so its setup shows the
    // defaults.
    const auto doc = readFr3("<TfrxReport><TfrxReportPage Name=\"P\" Orientation=\"poLandscape\" "
                             "PaperWidth=\"297\" PaperHeight=\"210\" "
                             "LeftMargin=\"7\" Columns=\"3\" ColumnWidth=\"64,3\" "
                             "ColumnPositions.Text=\"0&#13;&#10;64,30&#13;&#10;128,70\"/>"
                             "<TfrxReportPage Name=\"Q\"/></TfrxReport>",
                             QStringLiteral("p.fr3"));
    ASSERT_TRUE(doc.ok());
    const PageSetup p = pageSetup(*doc->pages()[0]);
    EXPECT_TRUE(p.landscape);
    EXPECT_DOUBLE_EQ(p.paperWidthMm, 297);
    EXPECT_DOUBLE_EQ(p.leftMarginMm, 7);
    // Only LeftMargin is given, so the right margin keeps its 10 mm default.
    EXPECT_DOUBLE_EQ(p.rightMarginMm, 10);
    EXPECT_EQ(p.columns, 3);
    // The column positions are split on the CR LF references, and each line is parsed with its
    // decimal comma: "64,30" becomes 64.3.
    EXPECT_EQ(p.columnPositionsMm, (QList<double>{0, 64.3, 128.7}));
    const PageSetup q = pageSetup(*doc->pages()[1]);
    EXPECT_FALSE(q.landscape);
    // An empty page defaults to portrait A4, 210 by 297 mm, with a single column.
    EXPECT_DOUBLE_EQ(q.paperWidthMm, 210);
    EXPECT_DOUBLE_EQ(q.paperHeightMm, 297);
    EXPECT_EQ(q.columns, 1);
}

TEST(PictureData, GraphicStreamsOfEachKindDecode) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // Encodes the same 8x6 green image in a chosen Qt image format so that every stream kind
    // decodes to comparable pixels.
    auto encoded = [&](const char *format) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return data;
    };
    // Builds a stream as the hex text holds it: one length byte, the class name, an optional
    // four-byte payload length in host byte order, then the payload, all as upper-case hex.
    auto stream = [](const QByteArray &className, const QByteArray &data, bool lengthFirst) {
        QByteArray s(1, static_cast<char>(className.size()));
        s += className;
        if (lengthFirst) {
            const quint32 n = static_cast<quint32>(data.size());
            s += QByteArray(reinterpret_cast<const char *>(&n), 4);
        }
        return QString::fromLatin1((s + data).toHex().toUpper());
    };
    struct Case {
        const char *name;
        QString hex;
        bool decodes;
    };
    const Case cases[] = {
        {"TJPEGImage", stream("TJPEGImage", encoded("JPG"), true), true},
        {"TBitmap", stream("TBitmap", encoded("BMP"), true), true},
        {"TPNGObject", stream("TPNGObject", encoded("PNG"), false), true},
        {"our own", encodePictureData(picture), true},
        {"metafile", stream("TMetafile", QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(40, 0), true), false},
        {"broken", QStringLiteral("0A544A504547496D616765FFFF"), false},
        {"empty", QString(), false},
    };
    for (const Case &c : cases) {
        const QImage decoded = decodePictureData(c.hex);
        // A decode failure shows up as a null image, not as an error value.
        EXPECT_EQ(!decoded.isNull(), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(decoded.size(), picture.size()) << c.name;
            // The green channel is compared with a tolerance because JPEG compression shifts pixel
            // values.
            EXPECT_NEAR(QColor(decoded.pixel(3, 3)).green(), 200, 12) << c.name;
            // The designer and every layout share one decoded image (and the renderer's
            // reduction of it to two colours, which is kept by the image's cache key).
            EXPECT_EQ(decodePictureData(c.hex).cacheKey(), decoded.cacheKey()) << c.name;
        }
    }
}
