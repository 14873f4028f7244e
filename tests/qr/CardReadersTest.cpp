// Business cards as a contact app reads them: the payloads of awkward records go through
// read_cards.py (vobject for vCard, the DoCoMo rules for MECARD), and every field must come
// back as the record holds it. A vCard reader gives each line break as LF.
#include "RunFixture.h"

#include "picture/PictureFiles.h"
#include "qr/Payload.h"
#include "qr/QrDecode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The interpreter and the script path come from build definitions.
const QString kPython = QStringLiteral(KODRIX_CARD_PYTHON);
const QString kReader = QStringLiteral(KODRIX_SOURCE_DIR "/tests/qr/read_cards.py");

struct Card {
    const char *name;
    Record record;
};

// Every field a business card uses holds `value`, each with its own number appended; the
// home page gets `url`.
Record everyField(const QString &value, const QString &url) {
    // There are fifteen fields, numbered from 1: the LF card, for example, gets xingming
    // "第一行\n第二行1" and dizhi "第一行\n第二行15".
    const Column fields[] = {Column::xingming, Column::nickname, Column::gongsi,   Column::zhiwei,
                             Column::dianhua,  Column::worktel,  Column::hometel,  Column::cell,
                             Column::workfax,  Column::homefax,  Column::workaddr, Column::homeaddr,
                             Column::qq,       Column::email,    Column::dizhi};
    Record record;
    int n = 0;
    for (Column field : fields)
        record[field] = value + QString::number(++n);
    // The home page is not numbered; it takes the url whole.
    record[Column::gerenzhuye] = url;
    return record;
}

Record someFields(std::initializer_list<std::pair<Column, QString>> values) {
    Record record;
    for (const auto &[column, value] : values)
        record[column] = value;
    return record;
}

std::vector<Card> cards() {
    // The URL carries a non-ASCII host, semicolons, an ampersand, a percent escape and a fragment,
    // all of which must pass through both card formats.
    const QString url = QStringLiteral("https://例子.cn/名片?a=1;b=2&c=%20#页");
    return {
        {"commas and semicolons", everyField(QStringLiteral("Co; Ltd, Inc;,"), url)},
        {"CR LF", everyField(QStringLiteral("北京市海淀区\r\n中关村大街1号\r\n"), url)},
        {"LF", everyField(QStringLiteral("第一行\n第二行"), url)},
        {"CR", everyField(QStringLiteral("第一行\r第二行"), url)},
        {"blank lines", everyField(QStringLiteral("\r\n\r\na\n\n"), url)},
        {"backslashes", everyField(QStringLiteral("C:\\名片\\n \\\\;\\,\\"), url)},
        {"colons and quotes", everyField(QStringLiteral("QQ: \"1:2\" : "), url)},
        {"CJK and emoji", everyField(QStringLiteral("  张三丰 😀🎉 𠀀 ，；："), url)},
        {"a real card",
         someFields({{Column::xingming, QStringLiteral("李雷")},
                     {Column::gongsi, QStringLiteral("示例贸易有限公司; 市场部, 华东")},
                     {Column::zhiwei, QStringLiteral("经理, 销售")},
                     {Column::cell, QStringLiteral("+86 139-0000-0000")},
                     {Column::workaddr, QStringLiteral("上海市浦东新区\r\n世纪大道 100 号, 5 楼")},
                     {Column::qq, QStringLiteral("12345; 备注")},
                     {Column::email, QStringLiteral("li.lei@example.com")},
                     {Column::gerenzhuye, QStringLiteral("https://www.example.com/ls")}})},
        {"empty", Record()},
    };
}

// CRLF is replaced before a lone CR, so "a\r\nb\rc" becomes "a\nb\nc" and not "a\n\nb\nc".
QString asRead(const QString &value) {
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Each field is a two-element array of name and value, the form in which the reader gives each
// field of a card.
QJsonArray field(const QString &name, const QJsonValue &value) {
    return QJsonArray{name, value};
}

// `value` as the first of `count` components.
QJsonArray firstOf(const QString &value, int count) {
    // firstOf("x", 5) gives ["x", "", "", "", ""]; N uses five components and ADR uses seven.
    QJsonArray components{value};
    while (components.size() < count)
        components.append(QString());
    return components;
}

// Texts go through asRead, but the URL is expected raw; ORG is a one-component list, and NOTE is
// the QQ number behind the prefix "QQ :".
QJsonArray expectedVcard(const Record &r, Channel channel) {
    auto text = [&r](Column column) { return asRead(r[column]); };
    QJsonArray card{field(QStringLiteral("VERSION"), QStringLiteral("3.0")),
                    field(QStringLiteral("N"), firstOf(text(Column::xingming), 5))};
    // A Tervik1 card is expected without an FN line.
    if (channel != Channel::Tervik1)
        card.append(field(QStringLiteral("FN"), text(Column::xingming)));
    const QJsonArray rest{
        field(QStringLiteral("NICKNAME"), text(Column::nickname)),
        field(QStringLiteral("ORG"), QJsonArray{text(Column::gongsi)}),
        field(QStringLiteral("TITLE"), text(Column::zhiwei)),
        field(QStringLiteral("TEL;WORK;VOICE"), text(Column::worktel)),
        field(QStringLiteral("TEL;HOME;VOICE"), text(Column::hometel)),
        field(QStringLiteral("TEL;CELL;VOICE"), text(Column::cell)),
        field(QStringLiteral("TEL;WORK;FAX"), text(Column::workfax)),
        field(QStringLiteral("TEL;HOME;FAX"), text(Column::homefax)),
        field(QStringLiteral("ADR;WORK"), firstOf(text(Column::workaddr), 7)),
        field(QStringLiteral("ADR;HOME"), firstOf(text(Column::homeaddr), 7)),
        field(QStringLiteral("NOTE"), QStringLiteral("QQ :") + text(Column::qq)),
        field(QStringLiteral("EMAIL;PREF;INTERNET"), text(Column::email)),
        field(QStringLiteral("URL"), r[Column::gerenzhuye]),
    };
    for (const QJsonValue &line : rest)
        card.append(line);
    return card;
}

// MECARD has no escape for a line break: it is carried as it is.
QJsonArray expectedMecard(const Record &r) {
    // MECARD expects values raw, with no line-break folding; TEL comes from dianhua and ADR from
    // dizhi, not from the vCard's columns.
    return {
        field(QStringLiteral("N"), r[Column::xingming]),
        field(QStringLiteral("ORG"), r[Column::gongsi]),
        field(QStringLiteral("TIL"), r[Column::zhiwei]),
        field(QStringLiteral("TEL"), r[Column::dianhua]),
        field(QStringLiteral("NOTE"), QStringLiteral("QQ :") + r[Column::qq]),
        field(QStringLiteral("EMAIL"), r[Column::email]),
        field(QStringLiteral("ADR"), r[Column::dizhi]),
        field(QStringLiteral("URL"), r[Column::gerenzhuye]),
    };
}

// QJsonDocument only wraps an array or object, so the value goes in a one-element array and mid
// strips the outer brackets: "a" becomes "\"a\"".
std::string json(const QJsonValue &value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

// Why the reader cannot run here, if it cannot.
std::optional<QString> readerMissing() {
    QProcess probe;
    // Importing vobject tests both that the interpreter starts and that the library is present,
    // within 30 seconds.
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import vobject")});
    if (!probe.waitForFinished(30000))
        return kPython + QStringLiteral(" does not run");
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return kPython + QStringLiteral(" has no vobject (Debian: python3-vobject)");
    return std::nullopt;
}

// What the reader makes of each payload: its fields in order, or {"error": ...}.
Result<QJsonArray> readCards(const QStringList &payloads) {
    TempFolder temp;
    const QString input = QStringLiteral("payloads.json");
    // The payloads go to the reader as a JSON array in a temporary file, whose path is its only
    // argument.
    temp.write(input, QJsonDocument(QJsonArray::fromStringList(payloads)).toJson());
    QProcess reader;
    reader.start(kPython, {kReader, temp.file(input)});
    // A timeout, a crash or a non-zero exit each fail with the reader's standard error.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0)
        return Result<QJsonArray>::failure(QStringLiteral("read_cards.py failed: ") +
                                           QString::fromUtf8(reader.readAllStandardError()));
    const QJsonDocument read = QJsonDocument::fromJson(reader.readAllStandardOutput());
    // One answer per payload is required, so the callers can pair answers with expectations by
    // index.
    if (!read.isArray() || read.array().size() != payloads.size())
        return Result<QJsonArray>::failure(QStringLiteral("read_cards.py gave no answer per card"));
    return read.array();
}

// Compares one card's fields, naming the field that differs.
void expectCard(const QJsonValue &read, const QJsonArray &expected, const std::string &what) {
    ASSERT_TRUE(read.isArray()) << what << ": " << json(read);
    const QJsonArray fields = read.toArray();
    // The loop runs to the longer array, and at() past the end gives an undefined value, so a
    // missing or extra field fails instead of being skipped.
    for (qsizetype i = 0; i < std::max(fields.size(), expected.size()); ++i)
        EXPECT_EQ(json(fields.at(i)), json(expected.at(i))) << what << ", field " << i;
}

class CardReaders : public testing::Test {
  protected:
    void SetUp() override {
        // The static probes the reader once per process; when it cannot run, every test is skipped
        // with the same reason.
        static const std::optional<QString> missing = readerMissing();
        if (missing)
            GTEST_SKIP() << missing->toStdString();
    }
};

} // namespace

TEST_F(CardReaders, EveryVcardFieldReadsAsTheRecord) {
    struct Expected {
        std::string what;
        QJsonArray card;
    };
    // Payloads and expectations are appended in the same nested loop, so the i-th answer belongs
    // to the i-th expectation.
    const Channel channels[] = {Channel::Own, Channel::Tervik1};
    QStringList payloads;
    std::vector<Expected> expected;
    for (const Card &card : cards()) {
        for (Channel channel : channels) {
            payloads.append(buildPayload(ContentType::Vcard, card.record, channel));
            expected.push_back({std::string(card.name) + " on " + channelName(channel).toStdString(),
                                expectedVcard(card.record, channel)});
        }
    }
    // All cards go to a single run of the reader.
    const auto read = readCards(payloads);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    qsizetype i = 0;
    for (const Expected &card : expected)
        expectCard(read->at(i++), card.card, card.what);
}

TEST_F(CardReaders, EveryMecardFieldReadsAsTheRecord) {
    const std::vector<Card> all = cards();
    QStringList payloads;
    for (const Card &card : all)
        payloads.append(buildPayload(ContentType::Mecard, card.record, Channel::Own));
    const auto read = readCards(payloads);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    qsizetype i = 0;
    for (const Card &card : all)
        expectCard(read->at(i++), expectedMecard(card.record), card.name);
}

// The whole way: a run makes the picture, ZXing reads it, the contact reader reads the card.
TEST_F(CardReaders, GeneratedVcardCodeReadsAsTheRecord) {
    RunFixture fixture;
    fixture.settings.doctype = ContentType::Vcard;
    // The first card is the commas-and-semicolons one; three of its columns are then overwritten
    // with commas, semicolons, CRLF, a backslash and an emoji together.
    Record record = cards()[0].record;
    for (Column column : {Column::zhiwei, Column::workaddr, Column::qq})
        record[column] = QStringLiteral("第一行, 甲;乙\r\n第二行\\😀");
    // The file name names the picture the test loads below.
    record[Column::filename] = QStringLiteral("card");
    fixture.records = {record};
    const auto run = runGeneration(fixture.request());
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    // The run must also be complete, not merely succeed; otherwise the problem report is shown.
    ASSERT_TRUE(run->complete()) << run->problemReport().toStdString();

    const auto picture = loadpic(fixture.outputFolder() + QStringLiteral("card") +
                                 pictureTypeSuffix(fixture.settings.picturetype));
    ASSERT_TRUE(picture.ok()) << picture.error().toStdString();
    const auto decoded = decodeQrBytes(*picture);
    ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
    const auto read = readCards({QString::fromUtf8(*decoded)});
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    // The expected card is built for Channel::Own, the channel whose payload the decoded text is
    // compared against.
    expectCard(read->at(0), expectedVcard(record, Channel::Own), "decoded card");
}
