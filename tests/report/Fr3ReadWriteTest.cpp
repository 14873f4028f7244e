// The style file reader and writer: the collected real files, the encoding rules, hostile input.
#include "report/Fr3Reader.h"
#include "report/Fr3Writer.h"
#include "report/ReportMessages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kodrix::report;

namespace {

// KODRIX_REPORT_CORPUS is a macro expected to be defined by the build with the folder of sample
// style files.
QString corpusFolder() {
    return QStringLiteral(KODRIX_REPORT_CORPUS);
}

// Both extension cases are listed, and sorting by name keeps the run order and trace output the
// same on every machine.
QStringList corpusFiles() {
    return QDir(corpusFolder())
        .entryList({QStringLiteral("*.fr3"), QStringLiteral("*.FR3")}, QDir::Files, QDir::Name);
}

// Builds a minimal style with one page and a memo named M; the declaration and root attributes are
// exactly the marks the reader uses to choose an encoding.
QByteArray styleWith(const QByteArray &declaration, const QByteArray &rootAttributes,
                     const QByteArray &memoAttributes) {
    return declaration + "\n<TfrxReport" + rootAttributes +
           ">\n <TfrxReportPage Name=\"Page1\">\n  <TfrxMemoView Name=\"M\" " + memoAttributes +
           "/>\n </TfrxReportPage>\n</TfrxReport>\n";
}

} // namespace

TEST(Fr3Corpus, EveryFileLoadsAndRoundTrips) {
    const QStringList files = corpusFiles();
    // An empty folder would make the loop below pass vacuously, so it is treated as a failure.
    ASSERT_FALSE(files.isEmpty()) << "no style files in " << corpusFolder().toStdString();
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const auto first = readFr3File(corpusFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(first.ok()) << first.error().toStdString();
        EXPECT_FALSE(first->pages().empty());
        // The document is written and read back; the reread must equal the first read, and writing
        // it again must give identical bytes, so one write reaches a fixed point.
        const QByteArray written = writeFr3(*first);
        const auto second = readFr3(written, name);
        ASSERT_TRUE(second.ok()) << second.error().toStdString();
        EXPECT_TRUE(*second == *first);
        EXPECT_EQ(writeFr3(*second), written);
    }
}

// What a reader of these files sees in them, one fact per row.
TEST(Fr3Corpus, KnownValuesAreReadAsWritten) {
    struct Case {
        const char *file;
        // An empty object name is detected by its first character being the terminator, and
        // selects the document root instead of a find.
        const char *object; // empty: the root
        const char *attribute;
        QString expected;
    };
    const Case cases[] = {
        // Version without standalone: memo text UTF-8, other strings GBK.
        {"25311753__runshun_2008r2__PrnOutBoat.fr3", "Memo3", "Text",
         QStringLiteral("发票单位:广州润顺国际货运有限公司")},
        {"25311753__runshun_2008r2__PrnOutBoat.fr3", "", "PrintOptions.Printer", QStringLiteral("预设")},
        {"zhugecaomao__DelphiSourceCodeCollection__Invoice.fr3", "", "PrintOptions.Printer",
         QStringLiteral("预设")},
        // No Version: ANSI throughout, the older Memo.Text too.
        {"zhugecaomao__DelphiSourceCodeCollection__gzgl.fr3", "Memo3", "Memo.Text",
         QStringLiteral("基本工资")},
        {"zhugecaomao__DelphiSourceCodeCollection__gzgl.fr3", "Memo2", "DataField",
         QStringLiteral("基本工资")},
        // standalone="no": UTF-8 throughout.
        {"hsuzo1__docmanger__report.fr3", "Memo1", "Font.Name", QStringLiteral("黑体")},
        // Decimal commas become points in numbers, stay in texts.
        {"andrels72__ltadmssqlv2__etiquetas.fr3", "Page1", "ColumnWidth", QStringLiteral("64.3")},
        {"andrels72__ltadmssqlv2__etiquetas.fr3", "Page1", "ColumnPositions.Text",
         QStringLiteral("0\r\n64.30\r\n128.70")},
        {"andrels72__ltadmssqlv2__etiquetas.fr3", "EtiquetasVALOR", "DisplayFormat.FormatStr",
         QStringLiteral("%2.2n")},
        {"andrels72__ltadmssqlv2__etiquetas.fr3", "EtiquetasCODIGO", "Text",
         QStringLiteral("[Etiq.\"CODIGO\"]")},
        // Unknown objects keep their attributes.
        {"bogdanpolak__fastreport-vcl-demo__06-WplatomatQRCode.fr3", "Barcode2D1", "HexData",
         QStringLiteral("31003200330034003500360037003800")},
        {"bogdanpolak__fastreport-vcl-demo__06-WplatomatQRCode.fr3", "UserName", "Value",
         QStringLiteral("'Nancy Davolio'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.object + " " + c.attribute);
        const auto doc = readFr3File(corpusFolder() + QLatin1Char('/') + QString::fromLatin1(c.file));
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        // Object names are decoded as UTF-8 because some rows name objects outside ASCII.
        const Node *node = *c.object ? doc->find(QString::fromUtf8(c.object)) : &doc->root();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->attribute(QString::fromLatin1(c.attribute)), c.expected);
    }
}

TEST(Fr3Reader, DecidesTheEncodingPerFileNotPerAttribute) {
    // The UTF-8 bytes of 发票 are also valid GBK (鍙戠エ); only the file's marks tell which.
    const QByteArray bytes = QStringLiteral("发票").toUtf8();
    // The reader's default ANSI code page is the one that turns these bytes into the GBK reading,
    // as the Ansi rows expect.
    const QString asUtf8 = QStringLiteral("发票"), asGbk = QStringLiteral("鍙戠エ");
    const QByteArray plain = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    const QByteArray standaloneNo = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>";
    struct Case {
        const char *name;
        QByteArray declaration, rootAttributes, memoAttribute;
        FileEncoding encoding;
        QString expected;
    };
    // standalone="no" makes every attribute UTF-8; a Version without it makes only Text UTF-8 and
    // the rest ANSI; no Version makes all ANSI except Memo.UTF8, which is UTF-8 by its name.
    const Case cases[] = {
        {"standalone no: text", standaloneNo, " Version=\"4.0\"", "Text", FileEncoding::Utf8, asUtf8},
        {"standalone no: other", standaloneNo, " Version=\"4.0\"", "Description", FileEncoding::Utf8, asUtf8},
        {"version: text", plain, " Version=\"4.0\"", "Text", FileEncoding::Utf8TextAnsiOther, asUtf8},
        {"version: other", plain, " Version=\"4.0\"", "Description", FileEncoding::Utf8TextAnsiOther, asGbk},
        {"no version: text", plain, "", "Text", FileEncoding::Ansi, asGbk},
        {"no version: Memo.Text", plain, "", "Memo.Text", FileEncoding::Ansi, asGbk},
        {"no version: Memo.UTF8", plain, "", "Memo.UTF8", FileEncoding::Ansi, asUtf8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file =
            styleWith(c.declaration, c.rootAttributes, c.memoAttribute + "=\"" + bytes + "\"");
        // detectFileEncoding is checked alongside the reading result so that a wrong guess and a
        // wrong per-attribute rule can be told apart.
        EXPECT_EQ(detectFileEncoding(file), c.encoding);
        const auto doc = readFr3(file, QStringLiteral("t.fr3"));
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        EXPECT_EQ(doc->find(QStringLiteral("M"))->attribute(QString::fromLatin1(c.memoAttribute)),
                  c.expected);
    }
}

TEST(Fr3Reader, AnotherAnsiCodePageCanBeChosen) {
    // The byte 0xE3 is not UTF-8 on its own; under CP1252 it reads as "ã".
    const QByteArray file = styleWith("<?xml version=\"1.0\"?>", "", "Text=\"Padr\xE3o\"");
    ReadOptions options;
    options.ansiCodePage = "CP1252";
    const auto doc = readFr3(file, QStringLiteral("t.fr3"), options);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc->find(QStringLiteral("M"))->memoText(), QStringLiteral("Padrão"));
}

TEST(Fr3Reader, CharacterReferencesAreTextWhateverTheEncoding) {
    // Numeric references are resolved to characters independently of the byte encoding, so é and
    // the CJK character come out the same under ANSI.
    const QByteArray file =
        styleWith("<?xml version=\"1.0\"?>", "", "Text=\"a&#13;&#10;&#233;&#20108;&#34;\"");
    const auto doc = readFr3(file, QStringLiteral("t.fr3"));
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc->find(QStringLiteral("M"))->memoText(), QStringLiteral("a\r\né二\""));
    // The writer must re-escape CR, LF and the quote so that the reread document compares equal.
    const auto again = readFr3(writeFr3(*doc), QStringLiteral("t.fr3"));
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(*again == *doc);
}

TEST(Fr3Reader, UnusualButWellFormedFilesRoundTrip) {
    // The cases cover text beside child elements, CDATA, comments and processing instructions, and
    // references inside attributes; only document equality is required, not identical bytes.
    const char *const cases[] = {
        // Text of an element's own beside its children.
        "<TfrxReport><TfrxReportPage>\n  $ <TfrxMemoView "
        "Name=\"a\"/>x<TfrxMemoView/></TfrxReportPage></TfrxReport>",
        "<TfrxReport><![CDATA[<raw> & text]]><Page/></TfrxReport>",
        "<?xml version=\"1.0\"?><!-- a comment --><TfrxReport><?pi data?><TfrxReportPage "
        "Name=\"P\"/></TfrxReport>",
        "<TfrxReport A=\"&#9;tab &#13; cr\" B=\"&lt;&amp;&gt;&apos;\"/>",
    };
    for (const char *bytes : cases) {
        SCOPED_TRACE(bytes);
        const auto first = readFr3(bytes, QStringLiteral("u.fr3"));
        ASSERT_TRUE(first.ok()) << first.error().toStdString();
        const auto second = readFr3(writeFr3(*first), QStringLiteral("u.fr3"));
        ASSERT_TRUE(second.ok()) << second.error().toStdString();
        EXPECT_TRUE(*second == *first) << writeFr3(*first).constData();
    }
}

TEST(Fr3Reader, BrokenOrHostileInputGivesAMessageNamingTheFile) {
    // The small limits let short inputs trip the size and depth checks without building large
    // files.
    ReadOptions small;
    small.maxBytes = 200;
    small.maxDepth = 4;
    // Ten nested elements under the root exceed the depth limit of 4 before the unclosed tags are
    // reached, so the depth reason must be reported first.
    QByteArray deep = "<TfrxReport>";
    for (int i = 0; i < 10; ++i)
        deep += "<a>";
    struct Case {
        const char *name;
        QByteArray bytes;
        // A case without its own reason only has to name the file in the message.
        QString reason; // empty: the parser's own reason
    };
    const Case cases[] = {
        {"empty", "", kReasonEmpty},
        {"not a style", "<?xml version=\"1.0\"?><html/>", kReasonNotAStyle},
        {"truncated", "<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage Name=\"P", {}},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;\">]><TfrxReport Name=\"&b;\"/>",
         kReasonDtd},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><TfrxReport "
         "Name=\"&x;\"/>",
         kReasonDtd},
        {"undeclared entity", "<TfrxReport Name=\"&x;\"/>", {}},
        {"too large", QByteArray(300, ' ') + "<TfrxReport/>", kReasonTooLarge},
        {"too deep", deep, kReasonTooDeep},
        {"two roots", "<TfrxReport/><TfrxReport/>", {}},
        {"attribute name of raw bytes", "<TfrxReport Left=\"1\" \xEF\xBB\xBF=\"0\"/>", kReasonBadName},
        {"element name of raw bytes", "<TfrxReport><A\xD6\xD0 A=\"1\"/></TfrxReport>", {}},
        {"binary", QByteArray("\x00\x01\x02<TfrxReport/>", 16), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A non-ASCII path checks that the file name survives into the message unchanged.
        const auto doc = readFr3(c.bytes, QStringLiteral("/样式/坏.fr3"), small);
        ASSERT_FALSE(doc.ok());
        EXPECT_TRUE(doc.error().contains(QStringLiteral("/样式/坏.fr3"))) << doc.error().toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(doc.error().contains(c.reason)) << doc.error().toStdString();
        }
    }
}

TEST(Fr3Reader, MissingFileIsAFailureWithItsPath) {
    const auto doc = readFr3File(QStringLiteral("/nonexistent/不存在.fr3"));
    ASSERT_FALSE(doc.ok());
    EXPECT_TRUE(doc.error().contains(QStringLiteral("/nonexistent/不存在.fr3")));
}

TEST(Fr3Writer, AFailedSaveNamesTheFileOnceAndTheSystemsReason) {
    const QString path = QStringLiteral("/nonexistent/不存在.fr3");
    const auto saved = writeFr3File(Document(), path);
    ASSERT_FALSE(saved.ok());
    // The prefix is the message built with an empty reason, so the real error must start with it
    // and then add the system's reason.
    const QString prefix = styleFileNotSavedMessage(path, QString());
    EXPECT_TRUE(saved.error().startsWith(prefix)) << saved.error().toStdString();
    EXPECT_GT(saved.error().size(), prefix.size()) << "the reason";
    // Counting occurrences ensures the path is not repeated, for example once by the prefix and
    // again inside the system's reason.
    EXPECT_EQ(saved.error().count(path), 1) << saved.error().toStdString();
}

TEST(Fr3Writer, WritesUtf8StandaloneWithDecimalPointsAndReferences) {
    Document doc;
    doc.root().setAttribute(QStringLiteral("Version"), QStringLiteral("4.0"));
    Node page(QStringLiteral("TfrxReportPage"));
    page.setName(QStringLiteral("Page1"));
    Node memo(QStringLiteral("TfrxMemoView"));
    memo.setName(QStringLiteral("二维码文字"));
    // Left is a numeric attribute and Hint a text one, so the same "3,5" should be written
    // differently.
    memo.setAttribute(QStringLiteral("Left"), QStringLiteral("3,5"));
    memo.setAttribute(QStringLiteral("Hint"), QStringLiteral("3,5"));
    // One number a line; a line that is not one number keeps its commas.
    page.setAttribute(QStringLiteral("ColumnPositions.Text"), QStringLiteral("1,5,3\r\n2,5"));
    memo.setMemoText(QStringLiteral("a<b>&\"c\"\r\n中"));
    page.appendChild(memo);
    doc.root().appendChild(page);
    const QByteArray bytes = writeFr3(doc);
    // The writer always emits the standalone="no" declaration, which the reader treats as UTF-8
    // throughout.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"));
    EXPECT_TRUE(bytes.contains("Left=\"3.5\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Hint=\"3,5\""));
    EXPECT_TRUE(bytes.contains("ColumnPositions.Text=\"1,5,3&#13;&#10;2.5\"")) << bytes.constData();
    // Markup characters and quotes become entities and CR LF become numeric references, while the
    // CJK character is written as raw UTF-8.
    EXPECT_TRUE(bytes.contains(QStringLiteral("Text=\"a&lt;b&gt;&amp;&quot;c&quot;&#13;&#10;中\"").toUtf8()));
    const auto back = readFr3(bytes, QStringLiteral("w.fr3"));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back->find(QStringLiteral("二维码文字"))->memoText(), QStringLiteral("a<b>&\"c\"\r\n中"));
    // Reading the output and writing it again gives identical bytes, so a save followed by a load
    // changes nothing.
    EXPECT_EQ(writeFr3(*back), bytes);
}
