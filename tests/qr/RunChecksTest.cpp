// The checks a run makes before it touches anything, and the emptying of the output folder.
#include "RunFixture.h"

#include "qr/OutputFolder.h"
#include "qr/RunTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The message pieces for a colour or background picture smaller than the code.
QString colourWidth(int picture, int code) {
    // The expected width piece of a refusal for a colour picture, with the picture's width first
    // and then the code's, so colourWidth(299, 300) is the text for a picture one pixel too narrow
    // for a 300-pixel code.
    return run_text::pictureNarrower(run_text::kColourPictureChoice, run_text::kColourPictureName, picture,
                                     code);
}
// Same as colourWidth but for height; a picture too small both ways gets both pieces, width first.
QString colourHeight(int picture, int code) {
    return run_text::pictureLower(run_text::kColourPictureChoice, run_text::kColourPictureName, picture,
                                  code);
}
// The background picture's pieces, built from the background choice and name instead of the colour
// picture's.
QString backgroundWidth(int picture, int code) {
    return run_text::pictureNarrower(run_text::kBackgroundChoice, run_text::kBackgroundName, picture, code);
}
QString backgroundHeight(int picture, int code) {
    return run_text::pictureLower(run_text::kBackgroundChoice, run_text::kBackgroundName, picture, code);
}

// Every test here starts from a program folder whose output folder already holds one of the user's
// files, one text record, and pictures sized around the 300-pixel code that the default settings
// give, as the expected messages show.
class RunChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        // The user's file that no refused run may remove; untouched() reads it back after each
        // run.
        fixture.temp().write(QStringLiteral("二维码/留下.txt"), "keep");
        // One record, so a run that passes its checks has a picture to write.
        fixture.records.push_back(textRecord(QStringLiteral("内容"), QStringLiteral("001")));
        // Exactly the code's size in both directions, the boundary that must still pass.
        colour300 = fixture.savePicture(QStringLiteral("颜色 300.bmp"),
                                        gradient(300, 300, qRgb(0, 0, 90), qRgb(90, 0, 0)));
        // One pixel too narrow but tall enough, so only the width piece of the message appears.
        colour299 = fixture.savePicture(QStringLiteral("颜色 299.jpg"),
                                        gradient(299, 300, qRgb(0, 0, 90), qRgb(90, 0, 0)));
        // One pixel too low but wide enough; the suffix is upper case, and savePicture hands it on
        // with its dot.
        colourLow = fixture.savePicture(QStringLiteral("颜色 low.BMP"),
                                        gradient(300, 299, qRgb(0, 0, 90), qRgb(90, 0, 0)));
        // Smaller than 300 in both directions, 250 by 260, so a background that is not stretched
        // gets both pieces.
        background = fixture.savePicture(QStringLiteral("背景.jpg"),
                                         gradient(250, 260, qRgb(255, 255, 200), qRgb(200, 255, 255)));
        // Text under a picture suffix: read for its size it counts as 0 by 0, which one
        // colour-picture case expects, and as a logo it is refused with its path.
        fixture.temp().write(QStringLiteral("颜色.gif"), "not a picture kind");
        // A .jpg whose content cannot be read as a picture; the refusals for it must name the
        // file's folder.
        fixture.temp().write(QStringLiteral("坏的.jpg"), "\xFF\xD8\xFF\xE0 broken");
    }
    // True while the user's file still holds its text, which shows the run stopped before emptying
    // the folder.
    bool untouched() const { return fixture.temp().read(QStringLiteral("二维码/留下.txt")) == "keep"; }

    RunFixture fixture;
    // Full paths returned by savePicture, all inside the fixture's temporary program folder.
    QString colour300, colour299, colourLow, background;
};

} // namespace

// Each case changes one setting of the defaults, and the run must fail with exactly the given
// message; the user's file must survive every case, so all these checks come before the folder is
// touched.
TEST_F(RunChecks, RefusalsGiveTheirMessageAndTouchNothing) {
    // Ends with a separator, since file names are appended to it directly.
    const QString folder = fixture.temp().path();
    // A named case, the change it makes to a copy of the settings, and the full refusal text it
    // must produce.
    struct Case {
        const char *name;
        std::function<void(Settings &)> change;
        QString message;
    };
    const Case cases[] = {
        {"empty height", [](Settings &s) { s.height.reset(); }, run_text::kSizeNotWhole},
        {"letters in width", [](Settings &s) { s.width = sizeFromText(QStringLiteral("12a")); },
         run_text::kSizeNotWhole},
        {"negative width", [](Settings &s) { s.width = sizeFromText(QStringLiteral("-5")); },
         run_text::kSizeNotWhole},
        {"overflowing height", [](Settings &s) { s.height = sizeFromText(QStringLiteral("99999999999")); },
         run_text::kSizeNotWhole},
        {"zero width", [](Settings &s) { s.width = 0; }, run_text::kSizeZero},
        {"empty folder", [](Settings &s) { s.savepath.clear(); }, run_text::kNoOutputFolder},
        {"gif type", [](Settings &s) { s.picturetype = pictureTypeFromSuffix(QStringLiteral(".GIF")); },
         run_text::kWrongPictureType},
        {"type without dot",
         [](Settings &s) { s.picturetype = pictureTypeFromSuffix(QStringLiteral("JPG")); },
         run_text::kWrongPictureType},
        {"svg coloured by a picture",
         [&](Settings &s) {
             // The picture is one pixel narrow, yet only the SVG message comes back: the SVG check
             // is made first and takes the place of the picture checks.
             s.picturetype = PictureType::Svg;
             s.codecolorfrom = ColourSource::Picture;
             s.codecolorpicture = colour299;
         },
         run_text::kSvgUniformColoursOnly},
        {"svg on a background picture",
         [&](Settings &s) {
             // No background picture is named, yet the SVG message is given rather than the
             // empty-picture one.
             s.picturetype = PictureType::Svg;
             s.backcolorfrom = ColourSource::Picture;
         },
         run_text::kSvgUniformColoursOnly},
        {"unlisted colour source", [](Settings &s) { s.codecolorfrom.reset(); },
         run_text::kWrongColourSource},
        {"colour picture empty", [](Settings &s) { s.codecolorfrom = ColourSource::Picture; },
         run_text::kColourPictureEmpty + run_text::kCorrectThem},
        {"colour picture missing",
         [&](Settings &s) {
             // The message carries the path exactly as it was given, followed by the closing
             // sentence.
             s.codecolorfrom = ColourSource::Picture;
             s.codecolorpicture = folder + QStringLiteral("没有.jpg");
         },
         run_text::kColourPictureMissing + folder + QStringLiteral("没有.jpg") + run_text::kCorrectThem},
        {"colour picture a pixel narrow",
         [&](Settings &s) {
             // 299 against the code's 300 in width only, so the message has the width piece alone.
             s.codecolorfrom = ColourSource::Picture;
             s.codecolorpicture = colour299;
         },
         colourWidth(299, 300) + run_text::kCorrectThem},
        {"colour picture a pixel low",
         [&](Settings &s) {
             // 300 by 299, so the height piece comes alone.
             s.codecolorfrom = ColourSource::Picture;
             s.codecolorpicture = colourLow;
         },
         colourHeight(299, 300) + run_text::kCorrectThem},
        {"colour picture of no picture kind",
         [&](Settings &s) {
             // A file that is no picture has the size 0 by 0 here, so both pieces appear with 0 as
             // the picture's size.
             s.codecolorfrom = ColourSource::Picture;
             s.codecolorpicture = folder + QStringLiteral("颜色.gif");
         },
         colourWidth(0, 300) + colourHeight(0, 300) + run_text::kCorrectThem},
        {"background picture empty", [](Settings &s) { s.backcolorfrom = ColourSource::Picture; },
         run_text::kBackgroundPictureEmpty + run_text::kCorrectThem},
        {"background smaller than the code",
         [&](Settings &s) {
             // Without stretching, a 250 by 260 background is checked against the 300 by 300 code
             // on both sides.
             s.backcolorfrom = ColourSource::Picture;
             s.backcolorpicture = background;
         },
         backgroundWidth(250, 300) + backgroundHeight(260, 300) + run_text::kCorrectThem},
        {"both pictures, pieces in order",
         [&](Settings &s) {
             // Narrowing the code to 280 makes the background's width piece read 250 against 280,
             // while height stays 260 against 300; the colour picture's problem comes first, the
             // background's next, and the closing sentence only once at the end.
             s.width = 280;
             s.codecolorfrom = ColourSource::Picture;
             s.backcolorfrom = ColourSource::Picture;
             s.backcolorpicture = background;
         },
         run_text::kColourPictureEmpty + backgroundWidth(250, 280) + backgroundHeight(260, 300) +
             run_text::kCorrectThem},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the defaults, so no case carries the change of the one before it.
        Settings settings = fixture.settings;
        c.change(settings);
        // The request is built from the fixture's own settings, then given the changed copy in
        // their place.
        RunRequest request = fixture.request();
        request.settings = settings;
        const auto run = runGeneration(request);
        ASSERT_FALSE(run.ok());
        EXPECT_EQ(run.error(), c.message);
        // A refused run must not have emptied the output folder.
        EXPECT_TRUE(untouched());
    }
}

// A logo, a colour picture, a stretched background and a .gif logo that cannot be read are each
// refused, with a message that includes the file's path.
TEST_F(RunChecks, UnreadablePicturesAreRefusedWithTheReadersReason) {
    // Full path of the file whose content is not a readable picture.
    const QString broken = fixture.temp().file(QStringLiteral("坏的.jpg"));
    const std::function<void(Settings &)> changes[] = {
        [&](Settings &s) { s.selectlogo = broken; },
        [&](Settings &s) {
            s.codecolorfrom = ColourSource::Picture;
            s.codecolorpicture = broken;
        },
        [&](Settings &s) {
            s.backcolorfrom = ColourSource::Picture;
            s.backcolorpicture = broken;
            // With stretching, the background's size is not compared with the code's (a stretched
            // 250 by 260 background passes in the next test), so this refusal can only come from
            // reading the file.
            s.backstretch = true;
        },
        [&](Settings &s) { s.selectlogo = fixture.temp().file(QStringLiteral("颜色.gif")); },
    };
    for (const auto &change : changes) {
        RunRequest request = fixture.request();
        change(request.settings);
        const auto run = runGeneration(request);
        ASSERT_FALSE(run.ok());
        // The file lies under the temporary folder, so a message containing that folder names the
        // file; the rest of the wording comes from the picture reader.
        EXPECT_TRUE(run.error().contains(fixture.temp().path())) << run.error().toStdString();
        EXPECT_TRUE(untouched());
    }
}

// Settings at the edge of the checks must let a run go through and report where it saved.
TEST_F(RunChecks, PicturesLargeEnoughPass) {
    // With no records, each run only makes its checks and empties the folder; it writes no code
    // pictures.
    fixture.records.clear();
    const std::function<void(Settings &)> changes[] = {
        [&](Settings &s) {
            // 300 by 300 equals the code, and equal is enough.
            s.codecolorfrom = ColourSource::Picture;
            s.codecolorpicture = colour300;
        }, // exactly the code's size
        [&](Settings &s) {
            // A background smaller than the code passes when it is stretched.
            s.backcolorfrom = ColourSource::Picture;
            s.backcolorpicture = background;
            s.backstretch = true;
        },
        [&](Settings &s) {
            s.backcolorfrom = ColourSource::Picture;
            s.backcolorpicture = fixture.temp().file(QStringLiteral("无.jpg"));
        },
        [&](Settings &s) { s.picturetype = PictureType::Bitmap; },
    };
    for (const auto &change : changes) {
        RunRequest request = fixture.request();
        change(request.settings);
        const auto run = runGeneration(request);
        ASSERT_TRUE(run.ok()) << run.error().toStdString();
        // The first line; the second tells of the file the user keeps in the folder.
        EXPECT_EQ(run->completionMessage().section(QLatin1Char('\n'), 0, 0),
                  run_text::kDoneSavedIn + fixture.outputFolder());
    }
}

// A second run removes the pictures the first run listed and no others, and it does not write over
// a user's file that shares a record's name.
TEST_F(RunChecks, ARunRemovesOnlyThePicturesItWrote) {
    // The first run writes 001.JPG and lists it; then the user puts pictures of their own in.
    ASSERT_TRUE(runGeneration(fixture.request()).ok());
    const QString folder = fixture.outputFolder();
    // The folder's picture list holds exactly what the first run wrote.
    EXPECT_EQ(readPictureList(folder), QStringList{QStringLiteral("001.JPG")});
    // The user's files: a picture with the program's suffix, one of another kind, one named like
    // the next record's output, and a picture inside a subfolder.
    fixture.temp().write(QStringLiteral("二维码/假期.JPG"), "holiday");
    fixture.temp().write(QStringLiteral("二维码/假期.png"), "holiday");
    fixture.temp().write(QStringLiteral("二维码/002.JPG"), "the user's, with a record's name");
    fixture.temp().write(QStringLiteral("二维码/子目录/旧.JPG"), "x");
    // Records 002 and 003 join 001, so the second run wants to write 002.JPG where the user's file
    // is.
    fixture.records.push_back(textRecord(QStringLiteral("第二条"), QStringLiteral("002")));
    fixture.records.push_back(textRecord(QStringLiteral("第三条"), QStringLiteral("003")));

    const auto run = runGeneration(fixture.request());
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    // 001.JPG is written again, 003.JPG is new, and all of the user's entries are still there, the
    // list file among them.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{kPictureListName, QStringLiteral("001.JPG"), QStringLiteral("002.JPG"),
                           QStringLiteral("003.JPG"), QStringLiteral("假期.JPG"), QStringLiteral("假期.png"),
                           QStringLiteral("子目录"), QStringLiteral("留下.txt")}));
    EXPECT_EQ(fixture.temp().read(QStringLiteral("二维码/假期.JPG")), "holiday");
    // A record never writes over a file the program did not write; it says why instead.
    EXPECT_EQ(fixture.temp().read(QStringLiteral("二维码/002.JPG")), "the user's, with a record's name");
    // Only the clash with the user's 002.JPG fails; row 2 is the second record, so failure rows
    // count from one while the fixture's recordAt indexes from zero.
    ASSERT_EQ(run->failures.size(), 1u);
    EXPECT_EQ(run->failures[0].row, 2);
    EXPECT_EQ(run->failures[0].reason, run_text::kNotOursExists.arg(QStringLiteral("002.JPG")));
    // The new list names only what this run wrote, so the user's 002.JPG is not removed by the run
    // after this one either.
    EXPECT_EQ(readPictureList(folder), (QStringList{QStringLiteral("001.JPG"), QStringLiteral("003.JPG")}));

    EXPECT_EQ(run->deleted, 1); // the first run's 001.JPG
    // The five entries left alone are 假期.JPG, 假期.png, 002.JPG, 子目录 and 留下.txt; the list file is
    // not counted.
    EXPECT_EQ(run->leftAlone, 5);
    // One line for where the pictures went, one for the count removed and one for the count kept.
    EXPECT_EQ(run->completionMessage(), QStringLiteral("批量生成完毕，已经保存在：") + folder +
                                            QLatin1Char('\n') + run_text::kLastRunDeleted.arg(1) +
                                            QLatin1Char('\n') + run_text::kOthersKept.arg(5));
}

// With no records, a run still removes the last run's picture and writes an empty list.
TEST_F(RunChecks, AnEmptyListRemovesThePicturesOfTheLastRunAndKeepsEverythingElse) {
    ASSERT_TRUE(runGeneration(fixture.request()).ok());
    fixture.records.clear();
    // A hidden file inside a subfolder: the subfolder is kept as a whole and counted once.
    fixture.temp().write(QStringLiteral("二维码/子目录/.隐藏"), "x");
    fixture.temp().write(QStringLiteral("二维码/笔记.txt"), "x");
    const auto run = runGeneration(fixture.request());
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_TRUE(run->complete());
    // Only 001.JPG is gone; the list file, the subfolder and the two text files remain.
    EXPECT_EQ(QDir(fixture.outputFolder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{kPictureListName, QStringLiteral("子目录"), QStringLiteral("留下.txt"),
                           QStringLiteral("笔记.txt")}));
    EXPECT_TRUE(readPictureList(fixture.outputFolder()).isEmpty());
    EXPECT_TRUE(untouched());
    // deleted counts the first run's 001.JPG; leftAlone is 3, for 子目录, 留下.txt and 笔记.txt.
    EXPECT_EQ(run->deleted, 1);
    EXPECT_EQ(run->leftAlone, 3);
}

// An output folder that is the program folder or holds it is refused, whether it is named
// directly, through '..' or through a link, and nothing is removed.
TEST_F(RunChecks, FoldersThatHoldTheProgramAreRefused) {
    const QString program = fixture.temp().path();
    const QString link = fixture.temp().file(QStringLiteral("二维码/到程序目录"));
    // The link sits inside the output folder and points back at the program folder, so the output
    // folder leads back to the program folder through it.
    ASSERT_TRUE(QFile::link(program, link));
    for (const QString &folder : {program, program + QStringLiteral("../"), link + QLatin1Char('/')}) {
        RunRequest request = fixture.request();
        request.settings.savepath = folder;
        const auto run = runGeneration(request);
        ASSERT_FALSE(run.ok()) << folder.toStdString();
        // The message repeats the folder as it was given, not the resolved path.
        EXPECT_EQ(run.error(), run_text::kFolderRefused.arg(folder, run_text::kProgramFolder));
        EXPECT_TRUE(untouched());
        // The encoder module the fixture copied in must still be there after each refusal.
        EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("PtQREncode.dll")));
    }
}

// checkOutputFolder on its own: the root, the home folder and paths that resolve to them or hold
// them are refused, while folders inside the program folder pass, whether they exist yet or not.
TEST(OutputFolderCheck, RootAndHomeAreRefusedOthersPass) {
    TempFolder program;
    const ProgramFolder folder(program.path());
    EXPECT_FALSE(checkOutputFolder(QStringLiteral("/"), folder).ok());
    // '/tmp/..' resolves to the root.
    EXPECT_FALSE(checkOutputFolder(QStringLiteral("/tmp/../"), folder).ok());
    EXPECT_FALSE(checkOutputFolder(QDir::homePath() + QLatin1Char('/'), folder).ok());
    // The parent of the home folder holds it.
    EXPECT_FALSE(checkOutputFolder(QDir::homePath() + QStringLiteral("/.."), folder).ok());
    EXPECT_TRUE(checkOutputFolder(program.file(QStringLiteral("二维码/")), folder).ok()); // not there yet
    QDir().mkpath(program.file(QStringLiteral("输出/")));
    // An existing folder of the same kind passes too.
    EXPECT_TRUE(checkOutputFolder(program.file(QStringLiteral("输出/")), folder).ok());
}

// Only the pictures the folder's list names go, and only regular files directly in the folder;
// whatever else the folder holds is the user's, pictures included.
TEST(EmptyOutputFolder, RemovesOnlyTheListedPictures) {
    // Things outside the output folder that the list reaches through a link or through '..'; none
    // of them may be changed.
    TempFolder outside;
    outside.write(QStringLiteral("目标/保留.JPG"), "target");
    outside.write(QStringLiteral("单个文件.jpg"), "file");
    outside.write(QStringLiteral("外面.JPG"), "outside");
    TempFolder output;
    // listed says whether the name goes into the picture list, and removed says whether the run
    // must delete it.
    struct Entry {
        const char *name;
        bool listed;
        bool removed;
    };
    // Removed: listed regular files with a picture suffix in any case, including one that is
    // read-only and names with a line break or a percent sign. Kept: unlisted files, a listed file
    // in a subfolder, and a listed name whose last suffix is not a picture's.
    const Entry files[] = {
        {"a.JPG", true, true},      {"b.bmp", true, true},      {"\n.JPG", true, true},
        {"%41.JPG", true, true},    {"假期.jpg", false, false}, {"d.png", true, true},
        {"报告.doc", false, false}, {".hidden", false, false},  {"子/g.JPG", true, false},
        {"f.Svg", true, true},      {"f.svg.txt", true, false},
    };
    // Listed names with no regular file directly behind them: one climbing out of the folder, a
    // folder, two links and a name with nothing behind it; all of them stay, and none counts as
    // stuck.
    QStringList listed = {QStringLiteral("../外面.JPG"), QStringLiteral("目录.JPG"),
                          QStringLiteral("链接目录"), QStringLiteral("链接.jpg"),
                          QStringLiteral("不存在.JPG")};
    // Each file is written, and when it is listed its name is added to the list exactly as
    // written.
    for (const Entry &f : files) {
        output.write(QString::fromUtf8(f.name), "x");
        if (f.listed)
            listed << QString::fromUtf8(f.name);
    }
    // The file itself is made read-only; it must still be removed.
    QFile::setPermissions(output.file(QStringLiteral("a.JPG")), QFileDevice::ReadOwner);
    ASSERT_TRUE(QDir().mkpath(output.file(QStringLiteral("目录.JPG"))));
    ASSERT_TRUE(QFile::link(outside.file(QStringLiteral("目标")), output.file(QStringLiteral("链接目录"))));
    ASSERT_TRUE(
        QFile::link(outside.file(QStringLiteral("单个文件.jpg")), output.file(QStringLiteral("链接.jpg"))));
    // The list is written last, after every entry it names has been made.
    ASSERT_TRUE(writePictureList(output.path(), listed).ok());

    const auto emptied = emptyOutputFolder(output.path(), PictureRemoval::Delete);
    ASSERT_TRUE(emptied.ok());
    for (const Entry &f : files)
        EXPECT_EQ(QFileInfo::exists(output.file(QString::fromUtf8(f.name))), !f.removed) << f.name;
    for (const char *kept : {"目录.JPG", "链接目录", "链接.jpg"})
        EXPECT_TRUE(QFileInfo(output.file(QString::fromUtf8(kept))).exists()) << kept;
    // a.JPG, b.bmp, the line-break name, the percent name, d.png and f.Svg make six.
    EXPECT_EQ(emptied->deleted, 6);
    EXPECT_EQ(emptied->trashed, 0);
    EXPECT_TRUE(emptied->stuck.isEmpty());
    // 假期.jpg 报告.doc .hidden f.svg.txt 子 目录.JPG 链接目录 链接.jpg
    EXPECT_EQ(emptied->others.size(), 8);
    // The link targets and the file reached through '..' keep their contents.
    EXPECT_EQ(outside.read(QStringLiteral("目标/保留.JPG")), "target");
    EXPECT_EQ(outside.read(QStringLiteral("单个文件.jpg")), "file");
    EXPECT_EQ(outside.read(QStringLiteral("外面.JPG")), "outside");

    // Without a list nothing in a folder is known to be ours: everything stays.
    output.write(QStringLiteral("e.JPG"), "x");
    // The list file is the only mark of the program's pictures; with it gone, e.JPG stays.
    ASSERT_TRUE(QFile::remove(output.file(kPictureListName)));
    const auto unlisted = emptyOutputFolder(output.path(), PictureRemoval::Delete);
    ASSERT_TRUE(unlisted.ok());
    EXPECT_EQ(unlisted->deleted, 0);
    EXPECT_TRUE(QFileInfo::exists(output.file(QStringLiteral("e.JPG"))));
}

// In trash mode a listed picture goes to the user's trash under XDG_DATA_HOME, where it can be
// restored, and unlisted pictures stay.
TEST(EmptyOutputFolder, ThePicturesOfTheLastRunGoToTheTrash) {
    // A data folder that does not exist yet: Qt's trash alone would then put the picture in
    // "files/" of the working folder.
    TempFolder home;
    // An empty working folder, made current below, so the end of the test can show that nothing
    // was written relative to it.
    TempFolder working;
    TempFolder output;
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QString savedWorking = QDir::currentPath();
    // Points the data folder at a path that does not exist yet, so the trash has to create it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.file(QStringLiteral("新/data"))));
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    output.write(QStringLiteral("001.JPG"), "ours");
    output.write(QStringLiteral("假期.JPG"), "theirs");
    ASSERT_TRUE(writePictureList(output.path(), {QStringLiteral("001.JPG")}).ok());
    const auto emptied = emptyOutputFolder(output.path(), PictureRemoval::Trash);
    // Restored before any assertion on the result, so a failing check below still leaves the
    // environment and working folder as they were.
    qputenv("XDG_DATA_HOME", savedData);
    QDir::setCurrent(savedWorking);
    ASSERT_TRUE(emptied.ok());
    EXPECT_EQ(emptied->trashed, 1);
    EXPECT_EQ(emptied->deleted, 0);
    EXPECT_FALSE(QFileInfo::exists(output.file(QStringLiteral("001.JPG"))));
    // Trash/files under the data folder is where the freedesktop trash keeps removed files.
    EXPECT_EQ(home.read(QStringLiteral("新/data/Trash/files/001.JPG")), "ours") << "it can be taken back";
    EXPECT_EQ(output.read(QStringLiteral("假期.JPG")), "theirs");
    EXPECT_TRUE(QDir(working.path()).isEmpty()) << "nothing lands in the working folder";
}

// A missing output folder is made together with all its missing parents; a path through an
// existing file fails.
TEST(EmptyOutputFolder, CreatesAMissingFolderWithItsParents) {
    TempFolder root;
    const QString folder = root.file(QStringLiteral("一/二/三/"));
    ASSERT_TRUE(emptyOutputFolder(folder, PictureRemoval::Delete).ok());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A plain file stands at the path asked for as a folder, so the call fails.
    root.write(QStringLiteral("文件"), "x");
    EXPECT_FALSE(emptyOutputFolder(root.file(QStringLiteral("文件/")), PictureRemoval::Delete).ok());
}
