/*
 * Tests the settings file kept in a program folder as `softpara.ini`. The tests cover loading,
 * where any key that is missing or bad falls back to its default and may add a warning, and saving
 * the whole settings through `saveSettingsFile`. The content type is written separately through
 * `saveContentType`, and both must be saved for a full round trip. The tests also check files
 * written in GBK with mixed-case names and CRLF line endings, and key-by-key checks through
 * `applySetting`. A failed save must leave the old file byte for byte, with no temporary file left
 * over.
 */
#include "settings/SettingsFile.h"
#include "settings/ColorText.h"

#include "common/TextDecoding.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The warnings from loading are dropped here, so tests that count warnings call `loadSettingsFile`
// directly.
Settings loadFrom(const TempFolder &folder) {
    return loadSettingsFile(ProgramFolder(folder.path())).settings;
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, which the failed-save test rules out
    // before comparing contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeIni(const TempFolder &folder, const QByteArray &bytes) {
    // The bytes are written as given, with no re-encoding, so each test controls the exact
    // encoding, section names and line endings the loader sees.
    folder.write(QStringLiteral("softpara.ini"), bytes);
}

} // namespace

TEST(SettingsFile, MissingFileGivesTheDefaults) {
    TempFolder folder;
    const Settings settings = loadFrom(folder);
    // The default save path is the folder's path with `二维码/` appended directly to it.
    EXPECT_EQ(settings.savepath, folder.path() + QStringLiteral("二维码/"));
    EXPECT_EQ(settings.height, 300);
    EXPECT_EQ(settings.width, 300);
    EXPECT_EQ(settings.picturetype, PictureType::Jpeg);
    EXPECT_EQ(settings.codecolorfrom, ColourSource::Uniform);
    EXPECT_EQ(settings.backcolorfrom, ColourSource::Uniform);
    EXPECT_EQ(settings.codecolor, QColor(Qt::black));
    EXPECT_EQ(settings.backcolor, QColor(Qt::white));
    EXPECT_TRUE(settings.selectlogo.isEmpty() && settings.codecolorpicture.isEmpty() &&
                settings.backcolorpicture.isEmpty());
    EXPECT_FALSE(settings.logotransparent || settings.backstretch || settings.codewhitetransparent);
    EXPECT_TRUE(settings.verifypictures);
    EXPECT_EQ(settings.doctype, ContentType::SingleText);
    // Loading a file that is not there must not create it.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("softpara.ini")))) << "loading writes nothing";
}

TEST(SettingsFile, DefaultsSaveAndLoadBackUnchanged) {
    TempFolder folder;
    const ProgramFolder program(folder.path());
    const Settings defaults = Settings::defaults(program);
    ASSERT_TRUE(saveSettingsFile(defaults, program).ok());
    const QString text = QString::fromUtf8(folder.read(QStringLiteral("softpara.ini")));
    // Colours are saved as nine digits, three per channel, so black is `000000000`. Booleans are
    // saved as 0 or 1. An empty logo still writes its key, and each line ends in CRLF.
    for (const char *line : {"codecolor=000000000", "backcolor=255255255", "logotransparent=0",
                             "backstretch=0", "codewhitetransparent=0", "selectlogo=\r\n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
    // The content type is written only by `saveContentType`, so a plain save leaves any stored one
    // untouched.
    EXPECT_FALSE(text.contains(QStringLiteral("doctype"))) << "saving leaves the content type alone";
    EXPECT_EQ(loadFrom(folder), defaults);
    // A successful save leaves no `.tmp` file beside the settings file.
    EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Files).contains(QStringLiteral("softpara.ini.tmp")));
}

TEST(SettingsFile, ValuesAsTheFileHoldsThem) {
    struct Case {
        const char *line;
        const char *key;
        const char *expectedText; // settingText after loading
    };
    // Each line sits alone in `[softset]`, so every other key keeps its default. Worked cases:
    // `300` keeps its low eight bits as 300 − 256 = 44, giving `044`. Digits past the ninth are
    // ignored. Picture types are upper-cased, and unknown ones give no type. Any nonzero integer,
    // even −1, reads as 1. `0300` reads as 300. A save path gains a trailing slash.
    const Case cases[] = {
        {"codecolor=255128000", "codecolor", "255128000"},
        {"codecolor=300000000", "codecolor", "044000000"}, // each group keeps its low eight bits
        {"codecolor=255128000999", "codecolor", "255128000"},
        {"picturetype=.bmp", "picturetype", ".BMP"},
        {"picturetype=.png", "picturetype", ".PNG"},
        {"picturetype=.Svg", "picturetype", ".SVG"},
        {"picturetype=.gif", "picturetype", ""},
        {"codecolorfrom=图片颜色", "codecolorfrom", "图片颜色"},
        {"backcolorfrom=别的", "backcolorfrom", ""},
        {"logotransparent=7", "logotransparent", "1"},
        {"backstretch=-1", "backstretch", "1"},
        {"backstretch=yes", "backstretch", "0"}, // not an integer: the default
        {"height=abc", "height", ""},            // no size: the run refuses it
        {"height=0300", "height", "300"},
        {"width=99999999999", "width", ""}, // too large to hold: no size either
        {"savepath=", "savepath", ""},      // the main window fills it in later
        {"savepath=/srv/二维码", "savepath", "/srv/二维码/"},
        {"verifypictures=0", "verifypictures", "0"},
        {"height=400", "verifypictures", "1"}, // a file from before the read-back check: on
    };
    // A fresh folder for each case keeps one case's file from reaching the next.
    for (const Case &c : cases) {
        TempFolder folder;
        writeIni(folder, QByteArray("[softset]\n") + c.line + "\n");
        EXPECT_EQ(settingText(loadFrom(folder), QString::fromLatin1(c.key)),
                  QString::fromUtf8(c.expectedText))
            << c.line;
    }
}

// Two bad colours, one with a non-digit and one too short, each fall back to the default and add
// one warning. Reading still goes on to `backstretch` and to the `[tempdata]` section after them.
TEST(SettingsFile, BadColourFallsBackAndTheKeysAfterItStillLoad) {
    TempFolder folder;
    writeIni(folder,
             "[softset]\ncodecolor=12x456789\nbackcolor=0102\nbackstretch=1\n[tempdata]\ndoctype=电话\n");
    const LoadedSettings loaded = loadSettingsFile(ProgramFolder(folder.path()));
    EXPECT_EQ(loaded.settings.codecolor, QColor(Qt::black));
    EXPECT_EQ(loaded.settings.backcolor, QColor(Qt::white));
    EXPECT_TRUE(loaded.settings.backstretch);
    EXPECT_EQ(loaded.settings.doctype, ContentType::Phone);
    EXPECT_EQ(loaded.warnings.size(), 2);
}

// A content type the file names wrongly leaves the default in force and says so; it never
// reaches the payloads as an unknown name.
TEST(SettingsFile, UnknownContentTypeFallsBackWithAWarning) {
    TempFolder folder;
    writeIni(folder, "[tempdata]\ndoctype=wifi配置\n");
    const LoadedSettings loaded = loadSettingsFile(ProgramFolder(folder.path()));
    EXPECT_EQ(loaded.settings.doctype, ContentType::SingleText);
    ASSERT_EQ(loaded.warnings.size(), 1);
    // The warning quotes the value the file held.
    EXPECT_TRUE(loaded.warnings[0].contains(QStringLiteral("wifi配置")));
}

// Every choice of every key goes through the file and comes back as the same value.
TEST(SettingsFile, EveryChoiceRoundTripsThroughTheFile) {
    // Each edit changes one field of the defaults. There is one edit per picture type, per colour
    // source for both the code and the background, and per content type. Further edits cover the
    // empty optionals, which must also come back empty.
    std::vector<std::function<void(Settings &)>> edits;
    for (PictureType type : kPictureTypes)
        edits.push_back([type](Settings &s) { s.picturetype = type; });
    for (ColourSource source : kColourSources) {
        edits.push_back([source](Settings &s) { s.codecolorfrom = source; });
        edits.push_back([source](Settings &s) { s.backcolorfrom = source; });
    }
    for (const ContentTypeInfo &info : allContentTypes())
        edits.push_back([type = info.type](Settings &s) { s.doctype = type; });
    edits.push_back([](Settings &s) { s.height = std::nullopt; });
    edits.push_back([](Settings &s) { s.width = 1; });
    edits.push_back([](Settings &s) { s.picturetype = std::nullopt; });
    edits.push_back([](Settings &s) { s.backcolorfrom = std::nullopt; });
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Failures are tagged with the edit's index, since the edits carry no names.
        SCOPED_TRACE(i);
        TempFolder folder;
        const ProgramFolder program(folder.path());
        Settings settings = Settings::defaults(program);
        edits[i](settings);
        ASSERT_TRUE(saveSettingsFile(settings, program).ok());
        // This second save is needed because `saveSettingsFile` leaves `doctype` out. Without it,
        // the content-type edits would load back as the default and fail to compare equal.
        ASSERT_TRUE(saveContentType(settings.doctype, program).ok());
        EXPECT_EQ(loadFrom(folder), settings);
    }
}

TEST(SettingsFile, WindowsGbkFileLoadsAndIsRewrittenInUtf8KeepingOtherKeys) {
    TempFolder folder;
    // The file uses upper- and mixed-case section and key names, CRLF endings and GBK-encoded
    // values. It also has a `[user]` section the settings do not use.
    writeIni(folder, "[SOFTSET]\r\nSavePath=" + toGbk(QStringLiteral("D:\\二维码\\")) +
                         "\r\nHEIGHT=480\r\n"
                         "[tempdata]\r\ndoctype=" +
                         toGbk(QStringLiteral("名片--VCARD")) +
                         "\r\n[user]\r\nkeep=" + toGbk(QStringLiteral("保留")) + "\r\n");
    const ProgramFolder program(folder.path());
    Settings settings = loadFrom(folder);
    // A path that already ends in a backslash is kept exactly as the file wrote it.
    EXPECT_EQ(settings.savepath, QStringLiteral("D:\\二维码\\"));
    EXPECT_EQ(settings.height, 480);
    EXPECT_EQ(settings.doctype, ContentType::Vcard);

    settings.width = 640;
    ASSERT_TRUE(saveSettingsFile(settings, program).ok());
    const QByteArray saved = folder.read(QStringLiteral("softpara.ini"));
    EXPECT_TRUE(isValidUtf8(saved));
    // Rewriting converts the whole file to UTF-8, including the unrelated `[user]` key, which
    // survives the save.
    EXPECT_TRUE(saved.contains(QStringLiteral("keep=保留").toUtf8()));
    EXPECT_EQ(loadFrom(folder), settings);
}

TEST(SettingsFile, ContentTypeIsWrittenAloneAndAtOnce) {
    TempFolder folder;
    const ProgramFolder program(folder.path());
    writeIni(folder, "[softset]\nheight=123\n");
    // This writes the content type alone, so the height already in the file must still load as
    // 123.
    ASSERT_TRUE(saveContentType(ContentType::Phone, program).ok());
    const Settings settings = loadFrom(folder);
    EXPECT_EQ(settings.doctype, ContentType::Phone);
    EXPECT_EQ(settings.height, 123);
}

TEST(SettingsFile, UnwritableFolderIsReported) {
    TempFolder folder;
    // The path names a folder inside the temp folder that is never created, so the save has
    // nowhere to write.
    const ProgramFolder missing(folder.file(QStringLiteral("no such folder")));
    const Status saved = saveSettingsFile(Settings::defaults(missing), missing);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().contains(QStringLiteral("softpara.ini")));
}

// Unlike loading, which coerces bad values, `applySetting` rejects them with a non-empty error.
// For example, `backstretch=2` is refused and the logo must be an existing file unless it is
// empty. Accepted values are stored in normal form, such as upper-cased picture types and save
// paths with a trailing slash.
TEST(Settings, ApplyMakesTheDialogsChecks) {
    struct Case {
        const char *key;
        const char *value;
        bool accepted;
        const char *stored;
    };
    const Case cases[] = {
        {"height", "500", true, "500"},
        {"height", "-5", false, ""},
        {"width", "3a", false, ""},
        {"picturetype", ".bmp", true, ".BMP"},
        {"picturetype", ".png", true, ".PNG"},
        {"picturetype", ".gif", false, ""},
        {"codecolorfrom", "图片颜色", true, "图片颜色"},
        {"codecolor", "255128000", true, "255128000"},
        {"codecolor", "red", false, ""},
        {"backstretch", "1", true, "1"},
        {"backstretch", "2", false, ""},
        {"savepath", "/tmp/输出", true, "/tmp/输出/"},
        {"selectlogo", "", true, ""},
        {"selectlogo", "/no/such/logo.jpg", false, ""},
        {"nosuchkey", "1", false, ""},
    };
    for (const Case &c : cases) {
        Settings settings;
        const Status status = applySetting(settings, QString::fromLatin1(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(status.ok(), c.accepted) << c.key << "=" << c.value;
        if (c.accepted)
            EXPECT_EQ(settingText(settings, QString::fromLatin1(c.key)), QString::fromUtf8(c.stored))
                << c.key;
        else
            EXPECT_FALSE(status.error().isEmpty());
    }
}

// Each channel becomes three zero-padded decimal digits. Text of the wrong length or with a
// non-digit gives no colour.
TEST(ColorText, ConvertsBothWays) {
    EXPECT_EQ(colorToRgbText(QColor(255, 128, 0)), QStringLiteral("255128000"));
    EXPECT_EQ(colorToRgbText(QColor(1, 2, 3)), QStringLiteral("001002003"));
    EXPECT_EQ(rgbTextToColor(QStringLiteral("255128000")), QColor(255, 128, 0));
    EXPECT_FALSE(rgbTextToColor(QStringLiteral("25512800")).has_value());
    EXPECT_FALSE(rgbTextToColor(QStringLiteral("abc000000")).has_value());
}

// A save on a file system that cannot take it keeps the old file whole and says why.
TEST(SettingsFile, FailedSaveKeepsTheOldFileAndReportsTheReason) {
    struct Case {
        const char *name;
        bool readOnly;
        const char *reason; // the system's words, in part
    };
    const Case cases[] = {{"full", false, "No space left"}, {"read-only", true, "Read-only file system"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk;
        KODRIX_REQUIRE_MOUNTED(disk);
        const ProgramFolder program(disk.path());
        Settings settings = Settings::defaults(program);
        settings.height = 111;
        ASSERT_TRUE(saveSettingsFile(settings, program).ok());
        // The first save succeeds with height 111. Its bytes are the reference that the failed
        // second save must leave in place.
        const QByteArray before = readAll(disk.file(QStringLiteral("softpara.ini")));
        ASSERT_FALSE(before.isEmpty());
        if (c.readOnly)
            ASSERT_TRUE(disk.makeReadOnly());
        else
            disk.fill();

        settings.height = 222;
        const Status saved = saveSettingsFile(settings, program);
        ASSERT_FALSE(saved.ok());
        // The error must carry the system's own reason, not just a failure flag.
        EXPECT_TRUE(saved.error().contains(QString::fromLatin1(c.reason))) << saved.error().toStdString();
        EXPECT_EQ(readAll(disk.file(QStringLiteral("softpara.ini"))), before);
        EXPECT_EQ(loadSettingsFile(program).settings.height, 111);
        // Hidden files are counted too, so a leftover temporary file of any name is caught. The
        // filled disk is expected to hold one more entry than the read-only one.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), c.readOnly ? 1 : 2)
            << "no temporary file is left behind";
    }
}
