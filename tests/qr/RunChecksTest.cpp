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
    return run_text::pictureNarrower(run_text::kColourPictureChoice, run_text::kColourPictureName, picture,
                                     code);
}
QString colourHeight(int picture, int code) {
    return run_text::pictureLower(run_text::kColourPictureChoice, run_text::kColourPictureName, picture,
                                  code);
}
QString backgroundWidth(int picture, int code) {
    return run_text::pictureNarrower(run_text::kBackgroundChoice, run_text::kBackgroundName, picture, code);
}
QString backgroundHeight(int picture, int code) {
    return run_text::pictureLower(run_text::kBackgroundChoice, run_text::kBackgroundName, picture, code);
}

class RunChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture.temp().write(QStringLiteral("二维码/留下.txt"), "keep");
        fixture.records.push_back(textRecord(QStringLiteral("内容"), QStringLiteral("001")));
        colour300 = fixture.savePicture(QStringLiteral("颜色 300.bmp"),
                                        gradient(300, 300, qRgb(0, 0, 90), qRgb(90, 0, 0)));
        colour299 = fixture.savePicture(QStringLiteral("颜色 299.jpg"),
                                        gradient(299, 300, qRgb(0, 0, 90), qRgb(90, 0, 0)));
        colourLow = fixture.savePicture(QStringLiteral("颜色 low.BMP"),
                                        gradient(300, 299, qRgb(0, 0, 90), qRgb(90, 0, 0)));
        background = fixture.savePicture(QStringLiteral("背景.jpg"),
                                         gradient(250, 260, qRgb(255, 255, 200), qRgb(200, 255, 255)));
        fixture.temp().write(QStringLiteral("颜色.png"), "not a picture kind");
        fixture.temp().write(QStringLiteral("坏的.jpg"), "\xFF\xD8\xFF\xE0 broken");
    }
    bool untouched() const { return fixture.temp().read(QStringLiteral("二维码/留下.txt")) == "keep"; }

    RunFixture fixture;
    QString colour300, colour299, colourLow, background;
};

} // namespace

TEST_F(RunChecks, RefusalsGiveTheirMessageAndTouchNothing) {
    const QString folder = fixture.temp().path();
    struct Case {
        const char *name;
        std::function<void(Settings &)> change;
        QString message;
    };
    const Case cases[] = {
        {"empty height", [](Settings &s) { s.height.clear(); }, run_text::kSizeNotWhole},
        {"letters in width", [](Settings &s) { s.width = QStringLiteral("12a"); }, run_text::kSizeNotWhole},
        {"negative width", [](Settings &s) { s.width = QStringLiteral("-5"); }, run_text::kSizeNotWhole},
        {"overflowing height", [](Settings &s) { s.height = QStringLiteral("99999999999"); },
         run_text::kSizeNotWhole},
        {"zero width", [](Settings &s) { s.width = QStringLiteral("0"); }, run_text::kSizeZero},
        {"empty folder", [](Settings &s) { s.savepath.clear(); }, run_text::kNoOutputFolder},
        {"png type", [](Settings &s) { s.picturetype = QStringLiteral(".PNG"); },
         run_text::kWrongPictureType},
        {"type without dot", [](Settings &s) { s.picturetype = QStringLiteral("JPG"); },
         run_text::kWrongPictureType},
        {"unlisted colour source", [](Settings &s) { s.codecolorfrom.clear(); },
         run_text::kWrongColourSource},
        {"colour picture empty", [](Settings &s) { s.codecolorfrom = kPictureColour; },
         run_text::kColourPictureEmpty + run_text::kCorrectThem},
        {"colour picture missing",
         [&](Settings &s) {
             s.codecolorfrom = kPictureColour;
             s.codecolorpicture = folder + QStringLiteral("没有.jpg");
         },
         run_text::kColourPictureMissing + folder + QStringLiteral("没有.jpg") + run_text::kCorrectThem},
        {"colour picture a pixel narrow",
         [&](Settings &s) {
             s.codecolorfrom = kPictureColour;
             s.codecolorpicture = colour299;
         },
         colourWidth(299, 300) + run_text::kCorrectThem},
        {"colour picture a pixel low",
         [&](Settings &s) {
             s.codecolorfrom = kPictureColour;
             s.codecolorpicture = colourLow;
         },
         colourHeight(299, 300) + run_text::kCorrectThem},
        {"colour picture of no picture kind",
         [&](Settings &s) {
             s.codecolorfrom = kPictureColour;
             s.codecolorpicture = folder + QStringLiteral("颜色.png");
         },
         colourWidth(0, 300) + colourHeight(0, 300) + run_text::kCorrectThem},
        {"background picture empty", [](Settings &s) { s.backcolorfrom = kPictureColour; },
         run_text::kBackgroundPictureEmpty + run_text::kCorrectThem},
        {"background smaller than the code",
         [&](Settings &s) {
             s.backcolorfrom = kPictureColour;
             s.backcolorpicture = background;
         },
         backgroundWidth(250, 300) + backgroundHeight(260, 300) + run_text::kCorrectThem},
        {"both pictures, pieces in order",
         [&](Settings &s) {
             s.width = QStringLiteral("280");
             s.codecolorfrom = kPictureColour;
             s.backcolorfrom = kPictureColour;
             s.backcolorpicture = background;
         },
         run_text::kColourPictureEmpty + backgroundWidth(250, 280) + backgroundHeight(260, 300) +
             run_text::kCorrectThem},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = fixture.settings;
        c.change(settings);
        RunRequest request = fixture.request();
        request.settings = settings;
        const auto run = runGeneration(request);
        ASSERT_FALSE(run.ok());
        EXPECT_EQ(run.error(), c.message);
        EXPECT_TRUE(untouched());
    }
}

TEST_F(RunChecks, UnreadablePicturesAreRefusedWithTheReadersReason) {
    const QString broken = fixture.temp().file(QStringLiteral("坏的.jpg"));
    const std::function<void(Settings &)> changes[] = {
        [&](Settings &s) { s.selectlogo = broken; },
        [&](Settings &s) {
            s.codecolorfrom = kPictureColour;
            s.codecolorpicture = broken;
        },
        [&](Settings &s) {
            s.backcolorfrom = kPictureColour;
            s.backcolorpicture = broken;
            s.backstretch = true;
        },
        [&](Settings &s) { s.selectlogo = fixture.temp().file(QStringLiteral("颜色.png")); },
    };
    for (const auto &change : changes) {
        RunRequest request = fixture.request();
        change(request.settings);
        const auto run = runGeneration(request);
        ASSERT_FALSE(run.ok());
        EXPECT_TRUE(run.error().contains(fixture.temp().path())) << run.error().toStdString();
        EXPECT_TRUE(untouched());
    }
}

TEST_F(RunChecks, PicturesLargeEnoughPass) {
    fixture.records.clear();
    const std::function<void(Settings &)> changes[] = {
        [&](Settings &s) {
            s.codecolorfrom = kPictureColour;
            s.codecolorpicture = colour300;
        }, // exactly the code's size
        [&](Settings &s) {
            s.backcolorfrom = kPictureColour;
            s.backcolorpicture = background;
            s.backstretch = true;
        },
        [&](Settings &s) {
            s.backcolorfrom = kPictureColour;
            s.backcolorpicture = fixture.temp().file(QStringLiteral("无.jpg"));
        },
        [&](Settings &s) { s.picturetype = QStringLiteral(".bmp"); },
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

TEST_F(RunChecks, AnEmptyListRemovesThePicturesAndKeepsEverythingElse) {
    fixture.records.clear();
    fixture.temp().write(QStringLiteral("二维码/子目录/.隐藏"), "x");
    fixture.temp().write(QStringLiteral("二维码/旧.JPG"), "x");
    fixture.temp().write(QStringLiteral("二维码/笔记.txt"), "x");
    const auto run = runGeneration(fixture.request());
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_TRUE(run->complete());
    EXPECT_EQ(
        QDir(fixture.outputFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{QStringLiteral("子目录"), QStringLiteral("留下.txt"), QStringLiteral("笔记.txt")}));
    EXPECT_TRUE(untouched());
    EXPECT_EQ(run->leftAlone, 3);
    EXPECT_TRUE(run->completionMessage().contains(run_text::kOthersKept.arg(3)))
        << run->completionMessage().toStdString();
}

TEST_F(RunChecks, FoldersThatHoldTheProgramAreRefused) {
    const QString program = fixture.temp().path();
    const QString link = fixture.temp().file(QStringLiteral("二维码/到程序目录"));
    ASSERT_TRUE(QFile::link(program, link));
    for (const QString &folder : {program, program + QStringLiteral("../"), link + QLatin1Char('/')}) {
        RunRequest request = fixture.request();
        request.settings.savepath = folder;
        const auto run = runGeneration(request);
        ASSERT_FALSE(run.ok()) << folder.toStdString();
        EXPECT_EQ(run.error(), run_text::kFolderRefused.arg(folder, run_text::kProgramFolder));
        EXPECT_TRUE(untouched());
        EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("PtQREncode.dll")));
    }
}

TEST(OutputFolderCheck, RootAndHomeAreRefusedOthersPass) {
    TempFolder program;
    const ProgramFolder folder(program.path());
    EXPECT_FALSE(checkOutputFolder(QStringLiteral("/"), folder).ok());
    EXPECT_FALSE(checkOutputFolder(QStringLiteral("/tmp/../"), folder).ok());
    EXPECT_FALSE(checkOutputFolder(QDir::homePath() + QLatin1Char('/'), folder).ok());
    EXPECT_FALSE(checkOutputFolder(QDir::homePath() + QStringLiteral("/.."), folder).ok());
    EXPECT_TRUE(checkOutputFolder(program.file(QStringLiteral("二维码/")), folder).ok()); // not there yet
    QDir().mkpath(program.file(QStringLiteral("输出/")));
    EXPECT_TRUE(checkOutputFolder(program.file(QStringLiteral("输出/")), folder).ok());
}

// Only pictures the run could have made go; whatever else the folder holds is the user's.
TEST(EmptyOutputFolder, RemovesOnlyPicturesDirectlyInTheFolder) {
    TempFolder outside;
    outside.write(QStringLiteral("目标/保留.JPG"), "target");
    outside.write(QStringLiteral("单个文件.jpg"), "file");
    TempFolder output;
    struct Entry {
        const char *name;
        bool removed;
    };
    const Entry files[] = {
        {"a.JPG", true},      {"b.jpg", true},        {"c.Bmp", true},     {"d.png", false},
        {".JPG", true},       {"报告.doc", false},    {".hidden", false},  {"e.jpeg", false},
        {"f.JPG.txt", false}, {"子/孙/g.BMP", false}, {"子/h.JPG", false},
    };
    for (const Entry &f : files)
        output.write(QString::fromUtf8(f.name), "x");
    QFile::setPermissions(output.file(QStringLiteral("a.JPG")), QFileDevice::ReadOwner);
    ASSERT_TRUE(QDir().mkpath(output.file(QStringLiteral("目录.JPG"))));
    ASSERT_TRUE(QFile::link(outside.file(QStringLiteral("目标")), output.file(QStringLiteral("链接目录"))));
    ASSERT_TRUE(
        QFile::link(outside.file(QStringLiteral("单个文件.jpg")), output.file(QStringLiteral("链接.jpg"))));
    ASSERT_TRUE(QFile::link(outside.file(QStringLiteral("不存在")), output.file(QStringLiteral("断链.BMP"))));

    const Result<int> emptied = emptyOutputFolder(output.path());
    ASSERT_TRUE(emptied.ok());
    for (const Entry &f : files)
        EXPECT_EQ(QFileInfo::exists(output.file(QString::fromUtf8(f.name))), !f.removed) << f.name;
    for (const char *kept : {"目录.JPG", "链接目录", "链接.jpg"})
        EXPECT_TRUE(QFileInfo(output.file(QString::fromUtf8(kept))).exists()) << kept;
    EXPECT_TRUE(QFileInfo(output.file(QStringLiteral("断链.BMP"))).isSymLink());
    // d.png 报告.doc .hidden e.jpeg f.JPG.txt 子 目录.JPG 链接目录 链接.jpg 断链.BMP
    EXPECT_EQ(*emptied, 10);
    EXPECT_EQ(outside.read(QStringLiteral("目标/保留.JPG")), "target");
    EXPECT_EQ(outside.read(QStringLiteral("单个文件.jpg")), "file");
}

TEST(EmptyOutputFolder, CreatesAMissingFolderWithItsParents) {
    TempFolder root;
    const QString folder = root.file(QStringLiteral("一/二/三/"));
    ASSERT_TRUE(emptyOutputFolder(folder).ok());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    root.write(QStringLiteral("文件"), "x");
    EXPECT_FALSE(emptyOutputFolder(root.file(QStringLiteral("文件/"))).ok());
}
