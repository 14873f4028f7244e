/*
 * Checks IniFile parsing and serialization. Section and key lookups ignore case, and a key is
 * found only in its own section. Edits rewrite a value in place while keeping comments, line
 * endings and the key's spelling. New keys join the end of their section and new sections go at
 * the end of the file. Over-long values are cut, and GBK-encoded files are decoded.
 */
#include "settings/IniFile.h"

#include "common/TextDecoding.h"

#include <gtest/gtest.h>

using namespace kodrix;

TEST(IniFile, KeysAndSectionsIgnoreCaseAndUnknownLinesSurvive) {
    IniFile ini = IniFile::parse("; written by hand\r\n[SoftSet]\r\nHeight = 480 \r\n[other]\r\nx=1\r\n");
    EXPECT_EQ(ini.value(QStringLiteral("softset"), QStringLiteral("HEIGHT")), QStringLiteral("480"));
    // x is in [other], so the lookup in softset does not reach it.
    EXPECT_FALSE(ini.value(QStringLiteral("softset"), QStringLiteral("x")).has_value());

    ini.setValue(QStringLiteral("softset"), QStringLiteral("height"), QStringLiteral("500"));
    ini.setValue(QStringLiteral("softset"), QStringLiteral("width"), QStringLiteral("300"));
    ini.setValue(QStringLiteral("tempdata"), QStringLiteral("doctype"), QStringLiteral("电话"));
    // The original key spelling "Height" survives the lowercase edit, the padded "480 " line is
    // rewritten as key=value, and width goes into [SoftSet] ahead of [other].
    EXPECT_EQ(QString::fromUtf8(ini.serialize()),
              QStringLiteral("; written by hand\r\n[SoftSet]\r\nHeight=500\r\nwidth=300\r\n"
                             "[other]\r\nx=1\r\n[tempdata]\r\ndoctype=电话\r\n"));
}

TEST(IniFile, LongValuesAreCutAt2047Bytes) {
    const QByteArray line =
        "[a]\nk=" + QByteArray(3000, 'x') + "\nn=" + QString(1000, QChar(0x4E2D)).toUtf8() + "\n";
    IniFile ini = IniFile::parse(line);
    EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("k"))->size(), 2047);
    // Cut on a character boundary: 682 three-byte characters fit.
    EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("n"))->size(), 682);
}

TEST(IniFile, GbkFileFromAWindowsInstallIsRead) {
    // The value is stored in GBK bytes through toGbk rather than UTF-8, yet it must read back as
    // the same text.
    const QByteArray windows = "[softset]\r\nsavepath=" + toGbk(QStringLiteral("D:\\二维码\\")) + "\r\n";
    IniFile ini = IniFile::parse(windows);
    EXPECT_EQ(ini.value(QStringLiteral("softset"), QStringLiteral("savepath")),
              QStringLiteral("D:\\二维码\\"));
}
