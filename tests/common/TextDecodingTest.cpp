/*
 * Decoding of raw bytes into text is checked in five groups: UTF-8 is taken when the bytes are
 * valid UTF-8 (a leading BOM dropped), and GBK otherwise; a strict GBK decode gives text only when
 * every byte sequence completes a character; a code page named in full decodes, while an unknown
 * name gives empty text; GBK encoding round-trips Chinese and turns a character it cannot hold
 * into one "?"; trimming removes only codes up to the space from both ends.
 */
#include "common/TextDecoding.h"

#include <gtest/gtest.h>

using namespace kodrix;

TEST(TextDecoding, Utf8WhenValidElseGbk) {
    struct Case {
        const char *name;
        QByteArray bytes;
        QString expected;
    };
    const QByteArray gbk("\xC4\xE3\xBA\xC3", 4); // 你好 in GBK, not valid UTF-8
    const Case cases[] = {
        {"ascii", "abc=1", QStringLiteral("abc=1")},
        {"utf8", QStringLiteral("你好😀").toUtf8(), QStringLiteral("你好😀")},
        {"utf8 with bom", "\xEF\xBB\xBF" + QStringLiteral("名片").toUtf8(), QStringLiteral("名片")},
        {"gbk", gbk, QStringLiteral("你好")},
        {"empty", QByteArray(), QString()},
    };
    // The empty case expects an empty text, not a failure, from no bytes at all.
    for (const Case &c : cases)
        EXPECT_EQ(decodeUtf8OrGbk(c.bytes), c.expected) << c.name;
}

// A lone 0x81 opens a two-byte GBK character, so at the end of the input it is incomplete and the
// whole decode gives nullopt, whether or not text comes before it; empty input gives an empty
// text, not nullopt.
TEST(TextDecoding, StrictGbkGivesTheTextOnlyWhenEveryCharacterIsGbk) {
    struct Case {
        const char *name;
        QByteArray bytes;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"valid GBK", QByteArray("\xC4\xE3\xBA\xC3 ok", 7), QStringLiteral("你好 ok")},
        {"truncated lead byte", QByteArray("\x81", 1), std::nullopt},
        {"lead byte before text", QByteArray("a\x81", 2), std::nullopt},
        {"empty", QByteArray(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fromGbkStrict(c.bytes), c.expected) << c.name;
}

// An unknown code page name is not an error: it decodes to an empty text, while CP1252 passes
// ASCII through unchanged.
TEST(TextDecoding, UnknownCodePageGivesAnEmptyText) {
    EXPECT_EQ(fromCodePage("abc", "NO-SUCH-CODE-PAGE"), QString());
    EXPECT_EQ(fromCodePage("abc", "CP1252"), QStringLiteral("abc"));
}

TEST(TextDecoding, GbkRoundTripKeepsChineseAndMarksLostCharacters) {
    EXPECT_EQ(fromGbk(toGbk(QStringLiteral("二维码 abc"))), QStringLiteral("二维码 abc"));
    // An emoji has no GBK form: it becomes one "?" and the text after it survives.
    EXPECT_EQ(fromGbk(toGbk(QStringLiteral("a😀b"))), QStringLiteral("a?b"));
}

// Tab, CR, LF, space and U+0001 all lie at or below U+0020 and are trimmed from both ends, so a
// string of only spaces becomes empty.
TEST(TextDecoding, TrimsOnlyCodesUpToSpace) {
    EXPECT_EQ(trimBlanksAndControls(QStringLiteral("\t\r\n 1.0 \x01")), QStringLiteral("1.0"));
    // A full-width space is text, not a blank.
    EXPECT_EQ(trimBlanksAndControls(QStringLiteral("\u3000名\u3000")), QStringLiteral("\u3000名\u3000"));
    EXPECT_EQ(trimBlanksAndControls(QStringLiteral("   ")), QString());
}
