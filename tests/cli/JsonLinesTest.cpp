// The JSON lines of `kodrix-cli list` and `payloads` against the lines the tool wrote before
// they were written through one buffer: each value a QString, quoted by jsonQuote, the line
// turned into UTF-8 as a whole. That way of writing stays here as the reference.
#include "cli/JsonLines.h"
#include "cli/Json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace kodrix;
using namespace kodrix::cli;

namespace {

// The reference line follows allColumns in order. A comma goes before each pair once the line
// holds more than "{", and the whole line becomes UTF-8 in one conversion.
QByteArray referenceRecordLine(const Record &record) {
    QString line = QStringLiteral("{");
    for (const ColumnInfo &info : allColumns()) {
        if (line.size() > 1)
            line += QLatin1Char(',');
        line += jsonQuote(QString::fromLatin1(info.name)) + QLatin1Char(':') + jsonQuote(record[info.column]);
    }
    return (line + QLatin1Char('}')).toUtf8() + '\n';
}

// A string line is the quoted value alone, followed by a newline.
QByteArray referenceStringLine(const QString &text) {
    return jsonQuote(text).toUtf8() + '\n';
}

// What a JsonLines writes, through a stream in memory.
QByteArray written(const std::function<void(JsonLines &out)> &write) {
    char *data = nullptr;
    std::size_t size = 0;
    // open_memstream collects the output in a growing buffer that is allocated with malloc.
    std::FILE *stream = open_memstream(&data, &size);
    {
        JsonLines out(stream);
        // JsonLines is destroyed inside this block, before fclose, so anything it writes at
        // destruction reaches the stream.
        write(out);
    }
    // data and size are only final after fclose, and the buffer is then freed with free.
    std::fclose(stream);
    QByteArray bytes(data, static_cast<qsizetype>(size));
    std::free(data);
    return bytes;
}

QString units(std::initializer_list<char16_t> list) {
    // Raw UTF-16 units build strings with lone surrogates, which string literals cannot hold.
    return QString(reinterpret_cast<const QChar *>(std::data(list)), static_cast<qsizetype>(list.size()));
}

QString everyControlCharacter() {
    QString text;
    for (char16_t c = 0; c < 0x20; ++c)
        text += QChar(c);
    // The string holds the 32 units from 0x00 to 0x1F plus 0x7F, so 33 characters in all.
    return text + QChar(0x7F);
}

struct Case {
    const char *name;
    std::function<void(RecordBuilder &)> fill;
};

// The values that take a path of their own through the escaping and the UTF-8 encoding.
std::vector<Case> cases() {
    const QString piece(16383, QLatin1Char('a'));
    return {
        {"every value null", [](RecordBuilder &) {}},
        {"empty values beside null ones",
         [](RecordBuilder &b) {
             // Empty strings are set explicitly so they sit beside columns left null, and both
             // must come out as the reference writes them.
             b.set(Column::id, u"");
             b.set(Column::wenben, u"");
             b.set(Column::chuanzhi10, u"");
         }},
        {"quotes and backslashes",
         [](RecordBuilder &b) {
             b.set(Column::wenben, uR"(say "hi" \ C:\path\ "\"" /)");
             b.set(Column::xingming, u"\"");
             b.set(Column::gongsi, u"\\");
         }},
        {"control characters",
         [&](RecordBuilder &b) {
             b.set(Column::wenben, everyControlCharacter());
             b.set(Column::xinxi,
                   QStringLiteral("line\r\nnext\tcell") + QChar(0) + QStringLiteral("after zero"));
         }},
        {"control characters beside Chinese",
         [&](RecordBuilder &b) {
             b.set(Column::wenben, everyControlCharacter() + QStringLiteral("二维码\"\\"));
         }},
        {"Latin-1 beyond ASCII",
         [](RecordBuilder &b) {
             b.set(Column::xingming, u"Zoë Ÿ-less ÿ é ß \u0080 \u00A0 \u00FF");
             b.set(Column::dizhi, u"café\n");
         }},
        {"Chinese, Japanese and Korean",
         [](RecordBuilder &b) {
             b.set(Column::xingming, u"张三");
             b.set(Column::gongsi, u"某某科技有限公司 カタカナ 한국어");
             b.set(Column::workaddr, u"北京市海淀区中关村大街1号");
         }},
        {"emoji and other characters beyond the BMP",
         [](RecordBuilder &b) {
             b.set(Column::wenben, u"😀 👍🏽 𠀀 \U0010FFFF");
             b.set(Column::nickname, u"😀");
         }},
        {"edges of the three-byte range",
         [](RecordBuilder &b) {
             b.set(Column::wenben, u"\u0800 \u07FF \uFFFF \uFFFE \u2028 \u2029 \uFEFF");
         }},
        {"unpaired surrogates",
         [](RecordBuilder &b) {
             b.set(Column::wenben, units({u'a', 0xD800, u'b', 0xDC00, u'c'}));
             // Doubled and reversed surrogates: no two of these units form a valid pair.
             b.set(Column::xinxi, units({0xD800, 0xD800, 0xDC00, 0xDC00}));
             b.set(Column::dizhi, units({u'x', 0xDBFF}));
             b.set(Column::email, units({0xDFFF, 0xD83D}));
         }},
        {"bytes from the store that are no UTF-8",
         [](RecordBuilder &b) {
             // The 10 bytes include an invalid byte pair and two cut-off multibyte sequences.
             b.setUtf8(Column::wenben, "ok \xff\xfe \xe4\xb8 \xc3", 10);
             b.setUtf8(Column::gongsi, "\xed\xa0\x80", 3); // an encoded surrogate
         }},
        {"every pass-through column",
         [](RecordBuilder &b) {
             // Pass-through columns 1 to 10 each get a quote and a tab to escape.
             for (int n = 1; n <= 10; ++n)
                 b.set(passThroughColumn(n), QStringLiteral("透传%1 \"%1\"\t").arg(n));
         }},
        {"long values, a pair across the piece boundary",
         [piece](RecordBuilder &b) {
             b.set(Column::wenben,
                   QStringLiteral("二") + piece + QStringLiteral("😀") + piece + QStringLiteral("\n😀"));
             b.set(Column::xinxi, piece + QChar(0xD800) + piece);
             // 40000 control characters, each escaped into several bytes, make the escaped value
             // far longer than the value.
             b.set(Column::gongsi, QString(40000, QChar(0x1F)) + QStringLiteral("é"));
         }},
    };
}

TEST(JsonLinesTest, RecordLinesAreTheBytesOfTheReferenceLines) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        RecordBuilder builder;
        c.fill(builder);
        RecordArena arena;
        // Each record is built twice, plainly and into an arena, and both must write the same
        // bytes.
        for (const Record &record : {builder.build(), builder.build(arena)}) {
            const QByteArray expected = referenceRecordLine(record);
            EXPECT_EQ(written([&](JsonLines &out) { out.writeRecord(record); }), expected);
        }
    }
}

TEST(JsonLinesTest, StringLinesAreTheBytesOfTheReferenceLines) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        RecordBuilder builder;
        c.fill(builder);
        const Record record = builder.build();
        for (const ColumnInfo &info : allColumns()) {
            // Every column's value is written alone, null ones included, and must match its
            // reference line.
            const QString value = record[info.column];
            EXPECT_EQ(written([&](JsonLines &out) { out.writeString(value); }), referenceStringLine(value));
        }
    }
}

// Many lines go through the buffer several times over: nothing is lost or doubled where it
// is handed to the stream.
TEST(JsonLinesTest, AListLongerThanTheBufferIsWrittenWhole) {
    std::vector<Record> records;
    for (const Case &c : cases()) {
        RecordBuilder builder;
        c.fill(builder);
        records.push_back(builder.build());
    }
    QByteArray expected;
    const QByteArray bytes = written([&](JsonLines &out) {
        // 40 rounds over all cases, each writing a record line and a string line.
        for (int round = 0; round < 40; ++round)
            for (const Record &record : records) {
                out.writeRecord(record);
                expected += referenceRecordLine(record);
                out.writeString(record[Column::wenben]);
                expected += referenceStringLine(record[Column::wenben]);
            }
    });
    // 3 << 20 is 3,145,728 bytes, so the comparison covers more than 3 MiB of output.
    ASSERT_GT(expected.size(), 3 << 20);
    EXPECT_EQ(bytes.size(), expected.size());
    // A plain equality check, so a mismatch does not print both multi-megabyte arrays.
    EXPECT_TRUE(bytes == expected);
}

} // namespace
