/*
 * Tests the text that buildPayload makes from a Record for each content type, and the bytes that
 * payloadBytes makes from that text. payloadFor looks up a type by its exact table name through
 * contentTypeFromName and builds under Channel::Own. The cases fix the whole output text: the
 * fixed frame each type keeps when fields are empty, the backslash escaping in MECARD, WIFI and
 * vCard values, and the URL that goes in unescaped. They also show that Channel::Tervik1 differs
 * from Channel::Own by leaving out the FN line.
 */
#include "qr/Payload.h"
#include "store/ContentType.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kodrix;

namespace {

// Each pair is assigned through operator[] in order, so a column listed twice keeps its last value
// and columns not listed stay absent from the record.
Record recordWith(std::initializer_list<std::pair<Column, QString>> values) {
    Record record;
    for (const auto &[column, value] : values)
        record[column] = value;
    return record;
}

// Every vCard line is written even when its value is empty, lines are joined by CR LF, and nothing
// follows END:VCARD.
const QString kEmptyVcard = QStringLiteral(
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\r\nFN:\r\nNICKNAME:\r\nORG:\r\nTITLE:\r\nTEL;WORK;VOICE:\r\n"
    "TEL;HOME;VOICE:\r\nTEL;CELL;VOICE:\r\nTEL;WORK;FAX:\r\nTEL;HOME;FAX:\r\nADR;WORK:\r\nADR;HOME:\r\n"
    "NOTE:QQ :\r\nEMAIL;PREF;INTERNET:\r\nURL:\r\nEND:VCARD");

// The payload under a type given by its name, as the tables write it; a name no type has
// gives none.
QString payloadFor(const char *typeName, const Record &record, Channel channel) {
    // An unknown name gives a null QString, and QString() compares equal to an empty payload, so a
    // case expecting QString() passes either way.
    const auto type = contentTypeFromName(QString::fromUtf8(typeName));
    return type ? buildPayload(*type, record, channel) : QString();
}

} // namespace

// Types whose payload is the value alone give an empty string here, while MECARD, vCard, smsto and
// WIFI still write their frame with every field empty. The last three names show that matching
// folds no case, trims no space and maps an empty name to no type.
TEST(Payload, AllEmptyRecordOfEveryType) {
    const Record empty;
    struct Case {
        const char *type;
        QString expected;
    };
    const Case cases[] = {
        {"单项文本", QString()},
        {"多项文本", QString()},
        {"名片--MECARD", QStringLiteral("MECARD:N:;ORG:;TIL:;TEL:;NOTE:QQ :;EMAIL:;ADR:;URL:;;")},
        {"名片--VCARD", kEmptyVcard},
        {"电话", QString()},
        {"网址", QString()},
        {"邮箱", QString()},
        {"短信", QStringLiteral("smsto::")},
        {"Wifi配置", QStringLiteral("WIFI:T:;S:;P:;;")},
        {"wifi配置", QString()}, // names are matched exactly
        {"单项文本 ", QString()},
        {"", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(payloadFor(c.type, empty, Channel::Own), c.expected) << c.type;
}

// Text types pass values through untouched, even leading spaces, backslashes and semicolons.
// MECARD and WIFI escape semicolon, colon, comma, backslash and double quote with a backslash: for
// example a:b,c\"d becomes a\:b\,c\\\"d. The WIFI T field and both smsto fields are written as
// given, so "a:b;c" stays raw after "smsto::".
TEST(Payload, ExamplesOfEachType) {
    struct Case {
        const char *type;
        Record record;
        QString expected;
    };
    const Case cases[] = {
        {"单项文本", recordWith({{Column::wenben, QStringLiteral("  你好 😀\\;")}}),
         QStringLiteral("  你好 😀\\;")},
        {"多项文本", recordWith({{Column::wenben, QStringLiteral("姓名：张三\r\n电话：1")}}),
         QStringLiteral("姓名：张三\r\n电话：1")},
        {"名片--MECARD",
         recordWith({{Column::xingming, QStringLiteral("ABC")}, {Column::dianhua, QStringLiteral("123")}}),
         QStringLiteral("MECARD:N:ABC;ORG:;TIL:;TEL:123;NOTE:QQ :;EMAIL:;ADR:;URL:;;")},
        {"名片--MECARD",
         recordWith(
             {{Column::xingming, QStringLiteral("王;五")}, {Column::dizhi, QStringLiteral("a:b,c\\\"d")}}),
         QStringLiteral("MECARD:N:王\\;五;ORG:;TIL:;TEL:;NOTE:QQ :;EMAIL:;ADR:a\\:b\\,c\\\\\\\"d;URL:;;")},
        {"电话", recordWith({{Column::dianhua, QStringLiteral("13800138000")}}),
         QStringLiteral("13800138000")},
        {"网址", recordWith({{Column::wangzhi, QStringLiteral("http://例子.cn/a?b=1;c")}}),
         QStringLiteral("http://例子.cn/a?b=1;c")},
        {"邮箱", recordWith({{Column::email, QStringLiteral("a@b.cn")}}), QStringLiteral("a@b.cn")},
        {"短信",
         recordWith(
             {{Column::shoujihaoma, QStringLiteral("10086")}, {Column::xinxi, QStringLiteral("hello")}}),
         QStringLiteral("smsto:10086:hello")},
        {"短信", recordWith({{Column::xinxi, QStringLiteral("a:b;c")}}), QStringLiteral("smsto::a:b;c")},
        {"Wifi配置",
         recordWith({{Column::jiamileixing, QStringLiteral("WPA2-AES")},
                     {Column::zhanghao, QStringLiteral("office")},
                     {Column::mima, QStringLiteral("pass")}}),
         QStringLiteral("WIFI:T:WPA2-AES;S:office;P:pass;;")},
        {"Wifi配置",
         recordWith({{Column::jiamileixing, QStringLiteral("WPA")},
                     {Column::zhanghao, QStringLiteral("办公室,2楼")},
                     {Column::mima, QStringLiteral("p;a:s\\s\"")}}),
         QStringLiteral("WIFI:T:WPA;S:办公室\\,2楼;P:p\\;a\\:s\\\\s\\\";;")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(payloadFor(c.type, c.record, Channel::Own), c.expected) << c.type;
}

TEST(Payload, VcardLinesAndChannel) {
    const Record card = recordWith({{Column::xingming, QStringLiteral("张三")},
                                    {Column::cell, QStringLiteral("139")},
                                    {Column::workaddr, QStringLiteral("北京;朝阳")},
                                    {Column::gerenzhuye, QStringLiteral("http://a.cn")}});
    // Splitting on CR LF gives 18 pieces, from BEGIN (0) and VERSION (1) through N (2), FN (3) and
    // TEL;CELL;VOICE (9) to END:VCARD (17). A CR LF after END would add an empty 19th piece.
    const QString own = buildPayload(ContentType::Vcard, card, Channel::Own);
    const QStringList ownLines = own.split(QStringLiteral("\r\n"));
    ASSERT_EQ(ownLines.size(), 18);
    EXPECT_EQ(ownLines[2], QStringLiteral("N:张三"));
    EXPECT_EQ(ownLines[3], QStringLiteral("FN:张三"));
    EXPECT_EQ(ownLines[9], QStringLiteral("TEL;CELL;VOICE:139"));
    EXPECT_EQ(ownLines[12], QStringLiteral("ADR;WORK:北京\\;朝阳"));
    EXPECT_EQ(ownLines[16], QStringLiteral("URL:http://a.cn"));
    EXPECT_EQ(ownLines[17], QStringLiteral("END:VCARD"));
    // Together with the count of 18 pieces, this shows the payload ends at END:VCARD with no line
    // break after it.
    EXPECT_FALSE(own.contains(QLatin1Char('\n') + QStringLiteral("END:VCARD\r\n")));

    // Tervik1 writes one line fewer because it leaves out FN. The name still appears on the N
    // line.
    const QStringList tervikLines =
        buildPayload(ContentType::Vcard, card, Channel::Tervik1).split(QStringLiteral("\r\n"));
    ASSERT_EQ(tervikLines.size(), 17);
    EXPECT_FALSE(tervikLines.contains(QStringLiteral("FN:张三")));
}

// Every text value of a vCard is escaped the same way; the URL is a URI and goes in as typed.
TEST(Payload, VcardTextValuesAreEscaped) {
    // These 13 columns fill all 15 "$" marks, because xingming feeds both the N and the FN line.
    // gerenzhuye is left out because the URL line is not escaped.
    const Column textFields[] = {Column::xingming, Column::nickname, Column::gongsi,   Column::zhiwei,
                                 Column::worktel,  Column::hometel,  Column::cell,     Column::workfax,
                                 Column::homefax,  Column::workaddr, Column::homeaddr, Column::qq,
                                 Column::email};
    // "$" marks where each text value goes.
    const QString layout = QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:$\r\nFN:$\r\nNICKNAME:$\r\nORG:$\r\nTITLE:$\r\nTEL;WORK;VOICE:$\r\n"
        "TEL;HOME;VOICE:$\r\nTEL;CELL;VOICE:$\r\nTEL;WORK;FAX:$\r\nTEL;HOME;FAX:$\r\nADR;WORK:$\r\n"
        "ADR;HOME:$\r\nNOTE:QQ :$\r\nEMAIL;PREF;INTERNET:$\r\nURL:https://www.example.com/ls;a,b\\c\r\n"
        "END:VCARD");
    struct Case {
        const char *name;
        QString value;
        QString escaped;
    };
    // A backslash is doubled, and semicolon and comma get a backslash. Each line break becomes the
    // two characters \n, whether it is CR LF, a lone LF or a lone CR. So CR LF counts as one
    // break, while LF followed by CR counts as two. Colons, quotes, CJK and characters outside the
    // BMP are left unchanged.
    const Case cases[] = {
        {"comma and semicolon", QStringLiteral("Co; Ltd, Inc"), QStringLiteral("Co\\; Ltd\\, Inc")},
        {"backslash, colon left alone", QStringLiteral("C:\\目录\\n"), QStringLiteral("C:\\\\目录\\\\n")},
        {"CR LF", QStringLiteral("一行\r\n二行"), QStringLiteral("一行\\n二行")},
        {"LF", QStringLiteral("一行\n二行"), QStringLiteral("一行\\n二行")},
        {"CR", QStringLiteral("一行\r二行"), QStringLiteral("一行\\n二行")},
        {"blank line and a break at the end", QStringLiteral("a\r\n\r\nb\r\n"),
         QStringLiteral("a\\n\\nb\\n")},
        {"LF then CR is two breaks", QStringLiteral("a\n\rb"), QStringLiteral("a\\n\\nb")},
        {"CJK, emoji, quotes and colons unchanged", QStringLiteral("张三 😀𠀀 \"QQ\": 1"),
         QStringLiteral("张三 😀𠀀 \"QQ\": 1")},
        {"all at once", QStringLiteral("王;五,\\😀\r\n"), QStringLiteral("王\\;五\\,\\\\😀\\n")},
    };
    for (const Case &c : cases) {
        Record record;
        for (Column field : textFields)
            record[field] = c.value;
        // The URL value holds ";", "," and "\" so that the layout shows the URL passes through
        // unescaped, unlike every text field.
        record[Column::gerenzhuye] = QStringLiteral("https://www.example.com/ls;a,b\\c");
        QString expected = layout;
        // QString::replace substitutes every "$"; no escaped value contains "$", so nothing is
        // substituted twice.
        expected.replace(QLatin1Char('$'), c.escaped);
        EXPECT_EQ(buildPayload(ContentType::Vcard, record, Channel::Own), expected) << c.name;
    }
}

// In Tervik1 the NICKNAME line comes straight after N. The ORG separators are escaped, the CR LF
// inside the work address becomes \n, and the URL keeps its semicolon unescaped.
TEST(Payload, VcardBytesWithoutTheFullNameLine) {
    const Record card = recordWith({{Column::xingming, QStringLiteral("李雷")},
                                    {Column::gongsi, QStringLiteral("示例;贸易,有限公司")},
                                    {Column::workaddr, QStringLiteral("北京市\r\n朝阳区")},
                                    {Column::gerenzhuye, QStringLiteral("http://例子.cn/?a=1;b")}});
    const QByteArray expected(
        "BEGIN:VCARD\r\nVERSION:3.0\r\n"
        "N:\xE6\x9D\x8E\xE9\x9B\xB7\r\n"
        "NICKNAME:\r\n"
        "ORG:\xE7\xA4\xBA\xE4\xBE\x8B\\;\xE8\xB4\xB8\xE6\x98\x93\\,"
        "\xE6\x9C\x89\xE9\x99\x90\xE5\x85\xAC\xE5\x8F\xB8\r\n"
        "TITLE:\r\nTEL;WORK;VOICE:\r\nTEL;HOME;VOICE:\r\nTEL;CELL;VOICE:\r\n"
        "TEL;WORK;FAX:\r\nTEL;HOME;FAX:\r\n"
        "ADR;WORK:\xE5\x8C\x97\xE4\xBA\xAC\xE5\xB8\x82\\n\xE6\x9C\x9D\xE9\x98\xB3\xE5\x8C\xBA\r\n"
        "ADR;HOME:\r\nNOTE:QQ :\r\nEMAIL;PREF;INTERNET:\r\n"
        "URL:http://\xE4\xBE\x8B\xE5\xAD\x90.cn/?a=1;b\r\nEND:VCARD");
    EXPECT_EQ(payloadBytes(buildPayload(ContentType::Vcard, card, Channel::Tervik1)), expected);
}

// payloadBytes turns each character into its own UTF-8 sequence, surrogate pairs included, rather
// than passing the text through a local code page.
TEST(Payload, BytesAreUtf8StraightFromUnicode) {
    // A character outside GBK and an emoji survive into the encoder's bytes.
    const QString text = QStringLiteral("𠀀😀€");
    EXPECT_EQ(payloadBytes(text), QByteArray("\xF0\xA0\x80\x80\xF0\x9F\x98\x80\xE2\x82\xAC"));
}
