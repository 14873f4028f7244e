// The mask choice of PtQREncode.dll (modules/MaskChoice.cpp, compiled in here) against
// libqrencode itself: every mask, and the mask chosen, must give libqrencode's own symbol
// byte for byte (colour and module flags, format and version information included).
#include "MaskChoice.h"

#include "qr/EncoderBinding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <qrencode.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Exported by libqrencode but not declared in its header.
extern "C" QRcode *QRcode_encodeMask(QRinput *input, int mask);

namespace kodrix {
namespace {

struct CodeFree {
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using Code = std::unique_ptr<QRcode, CodeFree>;

Code encodeWithMask(const std::string &bytes, int version, QRecLevel level, int mask) {
    QRinput *input = QRinput_new2(version, level);
    if (!input)
        return nullptr;
    Code code;
    if (QRinput_append(input, QR_MODE_8, static_cast<int>(bytes.size()),
                       reinterpret_cast<const unsigned char *>(bytes.data())) == 0)
        code.reset(QRcode_encodeMask(input, mask));
    QRinput_free(input);
    return code;
}

Code encodeChoosingMask(const std::string &bytes, int version, QRecLevel level) {
    return Code(QRcode_encodeData(static_cast<int>(bytes.size()),
                                  reinterpret_cast<const unsigned char *>(bytes.data()), version, level));
}

std::vector<unsigned char> modulesOf(const QRcode &code) {
    return {code.data, code.data + static_cast<std::size_t>(code.width) * code.width};
}

// The mask named by the format information along row 8 and down column 8, or -1.
int maskOf(const QRcode &code, QRecLevel level) {
    const int w = code.width;
    unsigned word = 0;
    for (int bit = 0; bit < 8; ++bit)
        word |= (code.data[8 * w + w - 1 - bit] & 1u) << bit;
    for (int bit = 8; bit < 15; ++bit)
        word |= (code.data[(w - 7 + bit - 8) * w + 8] & 1u) << bit;
    for (int mask = 0; mask < pt::kMaskCount; ++mask)
        if (pt::formatWord(level, mask) == word)
            return mask;
    return -1;
}

// Index of the first module where the two symbols differ, or -1.
long firstDifference(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
    if (a.size() != b.size())
        return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return -1;
}

std::string repeatedTo(const std::string &unit, std::size_t size) {
    std::string bytes;
    while (bytes.size() < size)
        bytes += unit;
    return bytes.substr(0, size);
}

// Deterministic bytes of every value.
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char &c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// The most bytes version 40 holds in 8-bit mode, by level L, M, Q, H.
constexpr std::size_t kCapacity[4] = {2953, 2331, 1663, 1273};

const std::string kVcard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;三;;;\r\nFN:张三\r\nORG:上海示例贸易有限公司;市场部\r\n"
    "TITLE:区域销售经理\r\nTEL;TYPE=CELL:13800138000\r\nTEL;TYPE=WORK,VOICE:021-55556666\r\n"
    "EMAIL;TYPE=INTERNET:zhangsan@example.com\r\nADR;TYPE=WORK:;;浦东新区世纪大道100号;上海;;200120;中国\r\n"
    "URL:https://www.example.com/zhangsan\r\nNOTE:周一至周五 9:00-18:00\r\nEND:VCARD\r\n";

struct Input {
    std::string what;
    std::string bytes;
    int version; // smallest version, 0 = the smallest that fits
};

// Inputs of every kind the run sees, for one level.
std::vector<Input> inputsFor(QRecLevel level) {
    std::vector<Input> inputs = {
        {"short ASCII", "Hello, Kodrix 123", 0},
        {"one byte", "x", 0},
        {"Chinese UTF-8", "批量生成二维码：张三，电话13800138000，地址：北京市海淀区", 0},
        {"vCard", kVcard, 0},
        {"short text in at least version 10", "abc", 10},
        {"near capacity", repeatedTo("名片 BEGIN:VCARD;N:张三;TEL:13800138000\r\n", kCapacity[level] - 3), 0},
        {"at capacity", noise(kCapacity[level], 7), 0},
        {"long runs of one byte", std::string(300, '\xFF'), 0},
    };
    // Every symbol size, with data of every byte value.
    for (std::size_t size = 1; size < kCapacity[level]; size += 41)
        inputs.push_back({"noise of " + std::to_string(size) + " bytes",
                          noise(size, static_cast<std::uint32_t>(size)), 0});
    return inputs;
}

constexpr QRecLevel kLevels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};

TEST(MaskChoice, EveryMaskGivesLibqrencodesSymbolForThatMask) {
    for (const QRecLevel level : kLevels)
        for (const Input &input : inputsFor(level)) {
            SCOPED_TRACE(testing::Message() << input.what << ", level " << level);
            const Code masked0 = encodeWithMask(input.bytes, input.version, level, 0);
            ASSERT_TRUE(masked0);
            for (int mask = 0; mask < pt::kMaskCount; ++mask) {
                SCOPED_TRACE(testing::Message() << "mask " << mask);
                const Code expected = encodeWithMask(input.bytes, input.version, level, mask);
                ASSERT_TRUE(expected);
                std::vector<unsigned char> ours = modulesOf(*masked0);
                ASSERT_TRUE(pt::remask(ours.data(), masked0->width, level, mask));
                const long at = firstDifference(ours, modulesOf(*expected));
                EXPECT_EQ(at, -1) << "module " << at % expected->width << "," << at / expected->width
                                  << " of a " << expected->width << "-wide symbol";
            }
        }
}

TEST(MaskChoice, ChoosesTheMaskLibqrencodeChooses) {
    for (const QRecLevel level : {QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H})
        for (const Input &input : inputsFor(level)) {
            SCOPED_TRACE(testing::Message() << input.what << ", level " << level);
            const Code expected = encodeChoosingMask(input.bytes, input.version, level);
            const Code masked0 = encodeWithMask(input.bytes, input.version, level, 0);
            ASSERT_TRUE(expected && masked0);
            ASSERT_EQ(masked0->version, expected->version);
            std::vector<unsigned char> ours = modulesOf(*masked0);
            int penalties[pt::kMaskCount];
            ASSERT_TRUE(pt::maskPenalties(ours.data(), masked0->width, level, penalties));
            const int chosen = pt::applyBestMask(ours.data(), masked0->width, level);
            testing::Message scores;
            for (int penalty : penalties)
                scores << penalty << " ";
            ASSERT_EQ(chosen, maskOf(*expected, level)) << "penalties by mask: " << scores;
            EXPECT_EQ(firstDifference(ours, modulesOf(*expected)), -1);

            // The penalty counted on the finished symbol is the one the choice saw.
            EXPECT_EQ(pt::symbolPenalty(ours.data(), masked0->width), penalties[chosen]);
        }
}

// Symbols whose rows are all the same line: each column is then one run as long as the
// symbol is wide, and every pair of equal neighbours in the line makes a 2 x 2 block
// with each row below it. The totals are counted by hand.
TEST(MaskChoice, PenaltyOfHandCountedSymbols) {
    const struct {
        const char *what;
        const char *line; // 1 = dark
        int penalty;
    } cases[] = {
        // Line: runs of 6 and 5 (4 + 3). Columns 11 x 9, blocks 9 x 10 x 3. Dark 6/11 is
        // 54.5 %: libqrencode rounds it to 55 % before taking 5 % steps (10); its choices
        // differ from a floor of the share on some symbols.
        {"dark share rounded to a whole percent", "11111100000", 11 * 7 + 11 * 9 + 9 * 10 * 3 + 10},
        // Line: finder-like at the left end (40). Columns 11 x 9, blocks 5 x 10 x 3,
        // dark 5/11 -> 45 % (10).
        {"finder-like pattern at the edge", "10111010000", 11 * 40 + 11 * 9 + 5 * 10 * 3 + 10},
        // Line: 1:1:3:1:1 with three light on each side before dark: not counted.
        // Columns 15 x 13, blocks 6 x 14 x 3, dark 47 %.
        {"finder-like pattern hemmed in", "100010111010001", 15 * 13 + 6 * 14 * 3},
        // Four light before it: counted. Columns 16 x 14, blocks 7 x 15 x 3, dark 44 % (10).
        {"finder-like pattern with four light before", "1000010111010001",
         16 * 40 + 16 * 14 + 7 * 15 * 3 + 10},
        // Line: 2:2:6:2:2 from the left end (40), runs of 6 and 8 (4 + 6).
        // Columns 22 x 20, blocks 16 x 21 x 3, dark 45 % (10).
        {"finder-like pattern twice the size", "1100111111001100000000",
         22 * 50 + 22 * 20 + 16 * 21 * 3 + 10},
        // 2:2:6:2:2 with one light before and seven light after, then dark: runs only
        // (4 + 5). Columns 24 x 22, blocks 15 x 23 x 3, dark 50 %.
        {"finder-like pattern twice the size, too little light", "101100111111001100000001",
         24 * 9 + 24 * 22 + 15 * 23 * 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = c.line;
        const int width = static_cast<int>(line.size());
        std::vector<unsigned char> modules;
        for (int y = 0; y < width; ++y)
            for (char module : line)
                modules.push_back(module == '1' ? 1 : 0);
        EXPECT_EQ(pt::symbolPenalty(modules.data(), width), c.penalty);
    }
}

TEST(MaskChoice, LeavesSymbolsItCannotReadAlone) {
    const Code masked3 = encodeWithMask(kVcard, 0, QR_ECLEVEL_Q, 3);
    const Code masked0 = encodeWithMask(kVcard, 0, QR_ECLEVEL_Q, 0);
    ASSERT_TRUE(masked3 && masked0);
    const struct {
        const char *what;
        const QRcode &code;
        int width;
        QRecLevel level;
    } cases[] = {
        {"another mask", *masked3, masked3->width, QR_ECLEVEL_Q},
        {"another level", *masked0, masked0->width, QR_ECLEVEL_H},
        {"not a symbol width", *masked0, masked0->width - 1, QR_ECLEVEL_Q},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> modules = modulesOf(c.code);
        EXPECT_EQ(pt::applyBestMask(modules.data(), c.width, c.level), -1);
        EXPECT_FALSE(pt::remask(modules.data(), c.width, c.level, 5));
        EXPECT_EQ(modules, modulesOf(c.code));
    }
}

// The built module, through the binding: its pictures are libqrencode's own symbols.
TEST(MaskChoice, EncoderModulePicturesAreLibqrencodesSymbols) {
    Result<EncoderModules> modules = EncoderModules::load(ProgramFolder(test::builtProgramFolder()));
    ASSERT_TRUE(modules.ok()) << modules.error().toStdString();
    constexpr int kQuietZone = 4;
    for (std::uint16_t option2 = 0; option2 <= 2; ++option2) {
        const auto level = static_cast<QRecLevel>(QR_ECLEVEL_M + option2);
        for (const Input &input : inputsFor(level)) {
            if (input.version != 0)
                continue;
            SCOPED_TRACE(testing::Message() << input.what << ", option2 " << option2);
            // The binding refuses zero bytes (the modules take zero-terminated texts).
            std::string bytes = input.bytes;
            std::replace(bytes.begin(), bytes.end(), '\0', '\x01');
            const Code expected = encodeChoosingMask(bytes, 0, level);
            ASSERT_TRUE(expected);
            const Result<QImage> picture =
                modules->encodeToPicture(QByteArray::fromStdString(bytes), 0, option2, 0);
            ASSERT_TRUE(picture.ok()) << picture.error().toStdString();
            const int side = expected->width + 2 * kQuietZone;
            ASSERT_EQ(picture->size(), QSize(side, side));
            int wrong = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const int mx = x - kQuietZone, my = y - kQuietZone;
                    const bool inside = mx >= 0 && my >= 0 && mx < expected->width && my < expected->width;
                    const bool dark = inside && (expected->data[my * expected->width + mx] & 1);
                    wrong += picture->pixel(x, y) != (dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
                }
            EXPECT_EQ(wrong, 0) << "pixels unlike libqrencode's symbol";
        }
    }
}

} // namespace
} // namespace kodrix
