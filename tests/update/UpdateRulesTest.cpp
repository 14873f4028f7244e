// The update's pure rules: release numbers, size texts, the release file, addresses and
// the forms in which a digest and a signature are accepted.
#include "ReleaseKeys.h"
#include "UpdateFixture.h"
#include "common/TextDecoding.h"
#include "update/ReleaseNumber.h"
#include "update/ReleaseSignature.h"
#include "update/SizeText.h"
#include "update/UpdateConfig.h"
#include "update/UpdateMessages.h"
#include "update/UrlProbe.h"

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::update;

// Numbers compare as decimals, not as dotted parts: "3.10" equals "3.1" and "3.09" is below it.
// Blanks, leading zeros, a missing leading digit, a trailing dot and a minus sign are accepted.
// Empty text, a comma, letters, a second dot or a lone "." or "-" give no order at all.
TEST(ReleaseNumber, ComparesAsDecimalNumbers) {
    struct Case {
        const char16_t *left;
        const char16_t *right;
        // -1, 0 or 1 when left is below, equal to or above right; nothing when a number cannot be
        // read.
        std::optional<int> order;
    };
    const Case cases[] = {
        {u"3.10", u"3.1", 0},   {u"3.2", u"3.1", 1},   {u"10", u"3.1", 1},   {u"3.09", u"3.1", -1},
        {u"3.1", u"3.1", 0},    {u" 3.2 ", u"3.1", 1}, {u"03.1", u"3.1", 0}, {u".5", u"0.5", 0},
        {u"3.", u"3", 0},       {u"-1", u"3.1", -1},   {u"-2", u"-1", -1},   {u"-0", u"0", 0},
        {u"2.999", u"3.1", -1}, {u"", u"3.1", {}},     {u"3,2", u"3.1", {}}, {u"3.2a", u"3.1", {}},
        {u"1.2.3", u"3.1", {}}, {u".", u"3.1", {}},    {u"-", u"3.1", {}},
    };
    for (const Case &c : cases) {
        const QString left = QString::fromUtf16(c.left);
        EXPECT_EQ(compareReleaseNumbers(left, QString::fromUtf16(c.right)), c.order) << left.toStdString();
    }
}

// Kilobytes are bytes / 1024 rounded half to even, so 512 gives 0.5 → 0, 1536 gives 1.5 → 2 and
// 2560 gives 2.5 → 2. 1000.5 KB still shows "1000 KB", while one byte more switches to megabytes
// with two decimals: 1024513 / 1048576 ≈ 0.977 → "0.98 MB".
TEST(SizeText, RoundsHalvesToEvenAndSwitchesToMegabytesAbove1000KB) {
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 KB"},
        {511, "0 KB"},
        {512, "0 KB"}, // 0.5 -> 0
        {513, "1 KB"},
        {1536, "2 KB"}, // 1.5 -> 2
        {2560, "2 KB"}, // 2.5 -> 2
        {500 * 1024, "500 KB"},
        {1000 * 1024, "1000 KB"},
        {1000 * 1024 + 512, "1000 KB"}, // 1000.5 -> 1000
        {1000 * 1024 + 513, "0.98 MB"},
        {1001 * 1024, "0.98 MB"},
        {1024 * 1024, "1.00 MB"},
        {200LL * 1024 * 1024, "200.00 MB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatSize(bytes), QString::fromLatin1(text)) << bytes;
}

// The same text in UTF-8 and in GBK must parse to the same fields, so reading does not depend on
// the encoding.
TEST(ReleaseFile, ReadsUtf8AndGbkWithDefaults) {
    const QString text =
        QStringLiteral("[软件信息]\r\n最新版本=3.2\r\n最低版本=3.0\r\n版本更新人=张工\r\n"
                       "最新版本日期=2026-12-01\r\n下载地址=http://h/stup\r\n更新说明=修正打印\\n加快导入\r\n"
                       "SHA256=ab\r\n签名=cd\r\n");
    for (const QByteArray &bytes : {text.toUtf8(), toGbk(text)}) {
        const ReleaseInfo info = parseReleaseFile(bytes).value();
        // The file has no product-name key, so this value comes from a default.
        EXPECT_EQ(info.productName, QStringLiteral("Velquen二维码生成软件"));
        EXPECT_EQ(info.latestRelease, QStringLiteral("3.2"));
        EXPECT_EQ(info.minimumRelease, QStringLiteral("3.0"));
        EXPECT_EQ(info.publisher, QStringLiteral("张工"));
        EXPECT_EQ(info.releaseDate, QStringLiteral("2026-12-01"));
        EXPECT_EQ(info.downloadAddress, QStringLiteral("http://h/stup"));
        // A literal backslash and n in the file become a real line break in the notes.
        EXPECT_EQ(info.notes, QStringLiteral("修正打印\n加快导入"));
        EXPECT_EQ(info.sha256, QStringLiteral("ab"));
        EXPECT_EQ(info.signature, QStringLiteral("cd"));
        // The prompt joins publisher, date, product name, release number and notes into one text.
        EXPECT_EQ(messages::promptText(info),
                  QStringLiteral("张工于2026-12-01发布了Velquen二维码生成软件的3.2版本,"
                                 "是否升级？\n更新信息：修正打印\n加快导入"));
        EXPECT_EQ(messages::promptCaption(info), QStringLiteral("Velquen二维码生成软件升级提示"));
    }
    // Parsing still succeeds when the release section is missing; keys outside it are ignored.
    const ReleaseInfo other = parseReleaseFile("[other]\r\n最新版本=9\r\n").value();
    EXPECT_TRUE(other.latestRelease.isEmpty()) << "only the release section counts";
    // right(6) is the line break followed by the five-character notes label.
    EXPECT_EQ(messages::promptText(other).right(6), QStringLiteral("\n更新信息："))
        << "without notes, the label alone";
}

TEST(UpdateAddresses, ChannelCodeNamesTheProbeAndTheReleaseFile) {
    // A doubled trailing slash collapses to one, so paths can be appended directly to the base.
    const QString base = normalizedBaseAddress(QStringLiteral("https://host:8443/x//"));
    EXPECT_EQ(base, QStringLiteral("https://host:8443/x/"));
    struct Case {
        Channel selector;
        const char *probe;
        const char *release;
    };
    // The default channel probes and reads the same file; the other channel probes one name and
    // reads another.
    const Case cases[] = {
        {Channel::Own, "soft/ewm/version.ini", "soft/ewm/version.ini"},
        {Channel::Tervik1, "soft/ewm/versiontk1.ini", "soft/ewm/tk1version.ini"},
    };
    for (const Case &c : cases) {
        const QString code = channelCode(c.selector);
        EXPECT_EQ(probeAddress(base, code), base + QLatin1String(c.probe));
        EXPECT_EQ(releaseFileAddress(base, code), base + QLatin1String(c.release));
    }
    // The built-in key is 32 bytes long, the length that a 31-byte key below fails to match.
    EXPECT_EQ(builtInPublicKey().size(), 32);
}

TEST(UrlProbe, SchemeIsAddedOnlyWhenTheLowerCasedAddressHasNone) {
    const std::pair<const char *, const char *> cases[] = {
        {"127.0.0.1/soft/ewm/version.ini", "http://127.0.0.1/soft/ewm/version.ini"},
        {"http://h/v.ini", "http://h/v.ini"},
        {"https://h/v.ini", "https://h/v.ini"},
        {"HTTP://h/v.ini", "HTTP://h/v.ini"},
        {"Https://h/v.ini", "Https://h/v.ini"},
    };
    for (const auto &[address, expected] : cases)
        EXPECT_EQ(UrlProbe::withScheme(QString::fromLatin1(address)), QString::fromLatin1(expected));
}

// The digest must be exactly 64 hex digits, in either case, with surrounding blanks trimmed. The
// signature must be strict Base64 of a full-length signature, and the public key must have the
// right length. A missing digest or signature gives its own error rather than a mismatch.
TEST(ReleaseSignature, DigestAndSignatureTextsAreReadStrictly) {
    const test::ReleaseKey key;
    const QByteArray executable = "\x7f"
                                  "ELF new release";
    const QString hex = QString::fromLatin1(sha256(executable).toHex());
    const QString signature = QString::fromLatin1(key.sign(executable).toBase64());
    struct Case {
        const char *name;
        QString sha;
        QString signature;
        QByteArray publicKey;
        QString error; // empty: accepted
    };
    const Case cases[] = {
        {"as written by sha256sum and base64", hex, signature, key.publicKey(), {}},
        {"upper-case digest, blanks around",
         QStringLiteral(" ") + hex.toUpper(),
         signature + QStringLiteral(" "),
         key.publicKey(),
         {}},
        {"digest cut short", hex.left(63), signature, key.publicKey(), messages::kHashMismatch},
        {"digest with a non-hex digit", hex.left(63) + QStringLiteral("g"), signature, key.publicKey(),
         messages::kHashMismatch},
        {"signature not Base64", hex, QStringLiteral("!!") + signature, key.publicKey(),
         messages::kBadSignature},
        {"signature cut short", hex, QString::fromLatin1(key.sign(executable).left(63).toBase64()),
         key.publicKey(), messages::kBadSignature},
        {"public key of the wrong length", hex, signature, key.publicKey().left(31), messages::kBadSignature},
        {"no digest", {}, signature, key.publicKey(), messages::kNoVerification},
        {"no signature", hex, {}, key.publicKey(), messages::kNoVerification},
    };
    for (const Case &c : cases) {
        // A fresh ReleaseInfo per case, with only the two texts under test filled in.
        ReleaseInfo info;
        info.sha256 = c.sha;
        info.signature = c.signature;
        const Status status = verifyRelease(executable, info, c.publicKey);
        // ok() and an empty error go together, so a passing status carries no message.
        EXPECT_EQ(status.ok(), c.error.isEmpty()) << c.name;
        EXPECT_EQ(status.error(), c.error) << c.name;
    }
}
