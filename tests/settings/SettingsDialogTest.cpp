// The settings dialog on the offscreen platform, with its system dialogs answered by a fake.
#include "settings/ui/SettingsDialog.h"

#include "common/ui/ClickArea.h"
#include "common/ui/Messages.h"
#include "picture/PictureFiles.h"
#include "picture/PictureTexts.h"
#include "settings/SettingsFile.h"
#include "settings/ui/DigitKeyFilter.h"
#include "settings/ui/SettingsChoosers.h"
#include "settings/ui/SettingsTexts.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;
namespace text = settings_text;

namespace {

// Stands in for the system dialogs: each answer is preset by the test, and nullopt plays a
// cancelled dialog. The colour shown and the folder opened are recorded for checks.
struct FakeChoosers final : SettingsChoosers {
    std::optional<QString> folderAnswer, pictureAnswer;
    std::optional<QColor> colourAnswer;
    QColor colourShown;
    QString opened;
    std::optional<QString> folder(QWidget *) override { return folderAnswer; }
    std::optional<QString> picture(QWidget *, const QString &) override { return pictureAnswer; }
    std::optional<QColor> colour(QWidget *, const QColor &current) override {
        colourShown = current;
        return colourAnswer;
    }
    void openFolder(const QString &folder) override { opened = folder; }
};

// Counts the events of one type that reach the object it watches.
class EventCounter final : public QObject {
  public:
    // The counter must outlive the filter's use, because only the pointer is kept.
    EventCounter(QEvent::Type type, int *count) : type_(type), count_(count) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == type_)
            ++*count_;
        // Returning false passes every event on, so counting does not change how the watched
        // widget behaves.
        return false;
    }

  private:
    QEvent::Type type_;
    int *count_;
};

class Dialog : public ::testing::Test {
  public:
    // Loads `ini` (when given) as the program does and opens the dialog over it.
    void open(const QByteArray &ini = {}) {
        // When no ini is given, no file is written, so the settings load as if none existed.
        if (!ini.isEmpty())
            temp.write(QStringLiteral("softpara.ini"), ini);
        // live is built before the dialog, which is given *live. Members are destroyed in reverse
        // order, so dialog goes before live.
        live = std::make_unique<LiveSettings>(loadSettingsFile(program()).settings);
        auto fake = std::make_unique<FakeChoosers>();
        // The raw pointer stays usable only while dialog, which now owns the fake, is alive.
        choosers = fake.get();
        dialog = std::make_unique<SettingsDialog>(*live, program(), nullptr, std::move(fake));
        dialog->show();
    }
    ProgramFolder program() const { return ProgramFolder(temp.path()); }
    const SettingsDialog::Controls &c() const { return dialog->controls(); }
    // A press and release at a point of the dialog as the window system reports them, at
    // `time` (ms): two within the double-click time become a double-click there.
    void windowClick(QPoint at, int time) {
        QWindow *window = dialog->windowHandle();
        const QPointF global = window->mapToGlobal(at);
        // The timestamp goes through the window system's own double-click detection, which QTest's
        // widget-level clicks skip. Press and release carry the same time.
        qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                            time);
        qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                            time);
        // Delivers the events posted by the window handling before the caller checks anything.
        QCoreApplication::processEvents();
    }
    // A double-click on a control as the window system makes it: two presses on it.
    void doubleClick(QWidget *control) {
        // Aims 3 pixels inside the control's corner, mapped into dialog coordinates, because the
        // click goes to the window.
        QTest::mouseDClick(dialog->windowHandle(), Qt::LeftButton, {},
                           control->mapTo(dialog.get(), QPoint(3, 3)));
    }
    QString picture(const QString &name, QSize size) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(200, 30, 30));
        // Splits the name at its last dot, so "logo.bmp" becomes base "logo" and suffix ".bmp", as
        // savepic takes them separately.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // A failed save fails the test, but the path is still returned.
        EXPECT_TRUE(savepic(temp.path(), name.left(dot), image, name.mid(dot)).ok());
        return temp.file(name);
    }
    static void click(ClickArea *area) { QTest::mouseClick(area, Qt::LeftButton); }

    TempFolder temp;
    QStringList messages;
    // Messages the dialog would show are collected in order, so tests can compare them.
    MessageCapture capture{[this](const QString &text) { messages << text; }};
    std::unique_ptr<LiveSettings> live;
    FakeChoosers *choosers = nullptr;
    std::unique_ptr<SettingsDialog> dialog;
};

} // namespace

TEST_F(Dialog, ShowsTheFileEditsLiveAndOkSavesWhatItShows) {
    // Keys missing from this file (codecolorfrom, backcolor, savepath) must show their defaults.
    open("[softset]\r\nheight=120\r\npicturetype=.bmp\r\ncodecolor=255128000\r\nbackcolorfrom=图片颜色\r\n"
         "backstretch=1\r\nverifypictures=0\r\n");
    EXPECT_EQ(c().height->text(), QStringLiteral("120"));
    // The pick list shows the suffix in upper case, even though the file has it in lower case.
    EXPECT_EQ(c().picturetype->currentText(), QStringLiteral(".BMP"));
    EXPECT_EQ(c().codeSwatch->swatch(), QColor(255, 128, 0));
    EXPECT_EQ(c().backSwatch->swatch(), QColor(Qt::white));
    EXPECT_EQ(c().codecolorfrom->currentText(), QStringLiteral("统一颜色"));
    EXPECT_EQ(c().backcolorfrom->currentText(), QStringLiteral("图片颜色"));
    EXPECT_TRUE(c().backstretch->isChecked());
    EXPECT_FALSE(c().verifypictures->isChecked());
    // The default save folder lies under the program folder and ends in a slash.
    EXPECT_EQ(c().savepath->text(), temp.path() + QStringLiteral("二维码/"));

    // Every edit is live at once, before OK.
    c().width->selectAll();
    // Typing after selectAll replaces the whole text instead of appending to it.
    QTest::keyClicks(c().width, QStringLiteral("480"));
    // Index 1 of this list is ColourSource::Picture, as the next check expects.
    c().codecolorfrom->setCurrentIndex(1);
    c().logotransparent->setChecked(true);
    c().verifypictures->setChecked(true);
    EXPECT_EQ(live->values().width, 480);
    EXPECT_EQ(live->values().codecolorfrom, ColourSource::Picture);
    EXPECT_TRUE(live->values().logotransparent);
    EXPECT_TRUE(live->values().verifypictures);

    click(c().ok);
    EXPECT_EQ(messages, QStringList{text::kSaved});
    EXPECT_TRUE(dialog->isVisible()) << "OK keeps the dialog open";
    // Saving and reloading gives back exactly the live values.
    EXPECT_EQ(loadSettingsFile(program()).settings, live->values());
}

TEST_F(Dialog, AnUnlistedPictureTypeShowsNoSelectionAndSavesEmpty) {
    open("[softset]\r\npicturetype=.gif\r\n");
    // -1 means no current item; saving then writes an empty value.
    EXPECT_EQ(c().picturetype->currentIndex(), -1);
    click(c().ok);
    EXPECT_TRUE(QString::fromUtf8(temp.read(QStringLiteral("softpara.ini")))
                    .contains(QStringLiteral("picturetype=\r\n")));
}

TEST_F(Dialog, CancelEscapeAndCloseOnlyHide) {
    // Each way runs against a freshly opened dialog. No ini is passed, so the file check below
    // tests only that pass.
    const std::pair<const char *, std::function<void(Dialog &)>> ways[] = {
        {"cancel", [](Dialog &t) { click(t.c().cancel); }},
        {"close", [](Dialog &t) { click(t.c().close); }},
        {"escape", [](Dialog &t) { QTest::keyClick(t.c().height, Qt::Key_Escape); }},
    };
    for (const auto &[name, hide] : ways) {
        SCOPED_TRACE(name);
        open();
        c().height->setFocus();
        c().height->selectAll();
        QTest::keyClicks(c().height, QStringLiteral("500"));
        // Escape goes to the height field and must travel from there to the dialog.
        hide(*this);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(live->values().height, 500) << "nothing is reverted";
        EXPECT_FALSE(QFile::exists(temp.file(QStringLiteral("softpara.ini")))) << "nothing is saved";
    }
}

TEST_F(Dialog, SizeFieldsTakeTypedDigitsOnlyButPastedTextStill) {
    struct Key {
        int key;
        const char *typed;
        bool passes;
    };
    // Only ASCII digits, editing keys and keys with no text pass. Letters, minus, space, Return,
    // Ctrl+V and the full-width digit (key 0) are refused.
    const Key keys[] = {
        {Qt::Key_5, "5", true},          {Qt::Key_A, "a", false},       {Qt::Key_Minus, "-", false},
        {Qt::Key_Space, " ", false},     {Qt::Key_Return, "\r", false}, {Qt::Key_V, "\x16", false}, // Ctrl+V
        {Qt::Key_Backspace, "\b", true}, {Qt::Key_Left, "", true},      {Qt::Key_Delete, "\x7f", true},
        {Qt::Key_Escape, "\x1b", true},  {Qt::Key_Tab, "\t", true},     {0, "１", false}, // full-width digit
    };
    for (const Key &k : keys)
        EXPECT_EQ(keyPassesDigitFilter(k.key, QString::fromUtf8(k.typed)), k.passes) << k.typed;

    open();
    for (QLineEdit *field : {c().height, c().width}) {
        field->clear();
        // The letters, minus and space are dropped, leaving 123.
        QTest::keyClicks(field, QStringLiteral("1a-2 3"));
        EXPECT_EQ(field->text(), QStringLiteral("123"));
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("x9"));
        // Pasting skips the key filter, so "x9" reaches the field.
        field->paste();
        EXPECT_EQ(field->text(), QStringLiteral("12x9"));
    }
    // Text that is not a number leaves the value unset in the live settings.
    EXPECT_EQ(live->values().height, std::nullopt) << "the run refuses what arrives by pasting";
}

TEST_F(Dialog, ChoosersSetTheirValues) {
    open();
    // The chosen folder has no trailing slash; the dialog adds one to both the value and the
    // field.
    choosers->folderAnswer = QStringLiteral("/srv/codes");
    click(c().chooseFolder);
    EXPECT_EQ(live->values().savepath, QStringLiteral("/srv/codes/"));
    EXPECT_EQ(c().savepath->text(), QStringLiteral("/srv/codes/"));
    choosers->folderAnswer.reset();
    click(c().chooseFolder);
    EXPECT_EQ(live->values().savepath, QStringLiteral("/srv/codes/")) << "cancelled: unchanged";

    const QString logo = picture(QStringLiteral("logo.bmp"), QSize(40, 30));
    choosers->pictureAnswer = logo;
    click(c().chooseLogo);
    EXPECT_EQ(live->values().selectlogo, logo);
    EXPECT_FALSE(c().logoPreview->pixmap().isNull());
    const QString background = picture(QStringLiteral("back.png"), QSize(50, 20));
    choosers->pictureAnswer = background;
    click(c().chooseBackPicture);
    EXPECT_EQ(live->values().backcolorpicture, background) << "a PNG picture is taken";
    // The preview pixmap keeps the picture's own size here.
    EXPECT_EQ(c().backPicturePreview->pixmap().size(), QSize(50, 20));
    EXPECT_TRUE(messages.isEmpty());

    live->edit([](Settings &s) { s.codecolor = QColor(10, 20, 30); });
    choosers->colourAnswer = QColor(1, 2, 3);
    click(c().codeSwatch);
    // The colour chooser is opened with the current colour.
    EXPECT_EQ(choosers->colourShown, QColor(10, 20, 30)) << "the chooser starts from the current colour";
    EXPECT_EQ(live->values().codecolor, QColor(1, 2, 3));
    EXPECT_EQ(c().codeSwatch->swatch(), QColor(1, 2, 3));
    choosers->colourAnswer.reset();
    // A cancelled colour chooser leaves backcolor at its default white.
    click(c().backSwatch);
    EXPECT_EQ(live->values().backcolor, QColor(Qt::white));

    // Double-clicking the logo field clears the path; the preview keeps the last logo.
    doubleClick(c().selectlogo);
    EXPECT_TRUE(live->values().selectlogo.isEmpty());
    EXPECT_FALSE(c().logoPreview->pixmap().isNull());
}

// Two quick presses make a double-click wherever the first one was: a press on the face just
// beside the logo field and then one click into the field is no double-click on the field.
TEST_F(Dialog, OnlyADoubleClickOnTheLogoFieldClearsIt) {
    open();
    // Only the path matters here; the file does not need to exist.
    live->edit([&](Settings &s) { s.selectlogo = temp.file(QStringLiteral("logo.jpg")); });
    int doubleClicks = 0;
    EventCounter counter(QEvent::MouseButtonDblClick, &doubleClicks);
    c().selectlogo->installEventFilter(&counter);

    const QPoint inField = c().selectlogo->mapTo(dialog.get(), QPoint(3, c().selectlogo->height() / 2));
    // A first press 5 pixels left of the field, then a press 100 ms later inside it. The window
    // system pairs them into a double-click, yet the value must not be cleared.
    windowClick(inField - QPoint(5, 0), 1000);
    windowClick(inField, 1100);
    EXPECT_EQ(doubleClicks, 1) << "the window system made a double-click of the two";
    EXPECT_EQ(live->values().selectlogo, temp.file(QStringLiteral("logo.jpg")));

    // 5000 ms is far past the 1100 ms press, so this is a lone click.
    windowClick(inField, 5000);
    EXPECT_EQ(live->values().selectlogo, temp.file(QStringLiteral("logo.jpg"))) << "a single click";
    // 9000 ms is 4000 ms after the last press. Only this pair counts as a double-click, and both
    // presses are in the field.
    windowClick(inField, 9000);
    windowClick(inField, 9100);
    EXPECT_TRUE(live->values().selectlogo.isEmpty()) << "a double-click on the field clears it";
}

TEST_F(Dialog, DoubleClickOpensTheFolderOrSaysItIsMissing) {
    open();
    // A missing folder is reported with kFolderMissing and nothing is opened.
    live->edit([&](Settings &s) { s.savepath = temp.file(QStringLiteral("nowhere/")); });
    doubleClick(c().savepath);
    EXPECT_EQ(messages, QStringList{text::kFolderMissing});
    EXPECT_TRUE(choosers->opened.isEmpty());

    live->edit([&](Settings &s) { s.savepath = temp.path(); });
    doubleClick(c().savepath);
    EXPECT_EQ(choosers->opened, temp.path());
    // Opening an existing folder adds no message.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Dialog, ShowingRefreshesThePreviewsFromTheCurrentPaths) {
    open();
    // While the dialog is hidden, fields follow the settings but previews are not reloaded.
    dialog->hide();
    const QString colour = picture(QStringLiteral("colour.jpg"), QSize(60, 50));
    live->edit([&](Settings &s) { s.codecolorpicture = colour; }); // set elsewhere, e.g. a loaded file
    EXPECT_EQ(c().codecolorpicture->text(), colour) << "the fields follow the live settings";
    EXPECT_TRUE(c().codePicturePreview->pixmap().isNull());
    dialog->show();
    EXPECT_EQ(c().codePicturePreview->pixmap().size(), QSize(60, 50));
    // The preview widget stays 25 by 25, while its pixmap keeps the picture's size.
    EXPECT_EQ(c().codePicturePreview->size(), QSize(25, 25));
}

// A picture the run could not use is named when it is chosen, and again when the settings are
// saved with it (a settings file may name one): the path chosen before stays, nothing is saved.
TEST_F(Dialog, AnUnusablePictureIsRefusedWhenChosenAndWhenSaved) {
    open();
    // A usable logo, plus a background coloured from a picture, so that backcolorpicture is
    // checked on save.
    const QString kept = picture(QStringLiteral("kept.png"), QSize(20, 20));
    live->edit([&](Settings &s) {
        s.selectlogo = kept;
        s.backcolorfrom = ColourSource::Picture;
    });
    temp.write(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\nnot really"));
    temp.write(QStringLiteral("drawing.gif"), QByteArray("GIF89a"));
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {temp.file(QStringLiteral("drawing.gif")),
         picture_text::kSidePictureKind.arg(temp.file(QStringLiteral("drawing.gif")))},
        {temp.file(QStringLiteral("broken.png")),
         picture_text::kNotAPicture.arg(temp.file(QStringLiteral("broken.png")))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        messages.clear();
        choosers->pictureAnswer = c.file;
        click(this->c().chooseLogo);
        EXPECT_EQ(messages, QStringList{c.message});
        // A refused choice keeps the logo chosen before.
        EXPECT_EQ(live->values().selectlogo, kept);

        messages.clear();
        // Removing the file each pass means the existence check below shows only this save.
        QFile::remove(temp.file(QStringLiteral("softpara.ini")));
        // Set directly, as a loaded file could, without going through the chooser.
        live->edit([&](Settings &s) { s.backcolorpicture = c.file; });
        click(this->c().ok);
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("softpara.ini")))) << "nothing saved";
    }

    // A picture the settings do not use is not in the way.
    messages.clear();
    // With a uniform background, the leftover unusable backcolorpicture no longer blocks the save.
    live->edit([](Settings &s) { s.backcolorfrom = ColourSource::Uniform; });
    click(c().ok);
    EXPECT_EQ(messages, QStringList{text::kSaved});
}

TEST_F(Dialog, SaysSvgTakesUniformColoursOnlyWhileAPictureColoursTheCode) {
    open();
    using S = ColourSource;
    const struct {
        PictureType type;
        S code, background;
        bool noted;
    } cases[] = {
        {PictureType::Svg, S::Uniform, S::Uniform, false},
        {PictureType::Svg, S::Picture, S::Uniform, true},
        {PictureType::Svg, S::Uniform, S::Picture, true},
        {PictureType::Png, S::Picture, S::Picture, false},
    };
    for (const auto &c : cases) {
        live->edit([&](Settings &s) {
            s.picturetype = c.type;
            s.codecolorfrom = c.code;
            s.backcolorfrom = c.background;
        });
        // isVisible is meaningful here only because open() showed the dialog.
        EXPECT_EQ(this->c().svgNote->isVisible(), c.noted) << pictureTypeSuffix(c.type).toStdString();
    }
    EXPECT_EQ(c().svgNote->text(), kSvgUniformColoursOnly);
}

TEST_F(Dialog, AFailedSaveIsReportedAndNotShownAsSaved) {
    open();
    // A folder named like the settings file makes the write fail.
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("softpara.ini"))); // cannot be written as a file
    click(c().ok);
    ASSERT_EQ(messages.size(), 1);
    // Some non-empty error text is reported instead of kSaved.
    EXPECT_NE(messages[0], text::kSaved);
    EXPECT_FALSE(messages[0].isEmpty());
}

// Every choice of the pick lists shows under its name and, picked in the dialog, is the value in
// force; the file then holds that name.
TEST_F(Dialog, EveryChoiceOfThePickListsRoundTripsThroughTheDialog) {
    open();
    for (PictureType type : kPictureTypes) {
        live->edit([type](Settings &s) { s.picturetype = type; });
        EXPECT_EQ(c().picturetype->currentText(), pictureTypeSuffix(type));
    }
    struct List {
        QComboBox *box;
        // A pointer to member lets one loop drive both colour lists.
        std::optional<ColourSource> Settings::*member;
    };
    for (const List &list : {List{c().codecolorfrom, &Settings::codecolorfrom},
                             List{c().backcolorfrom, &Settings::backcolorfrom}}) {
        for (ColourSource source : kColourSources) {
            live->edit([&](Settings &s) { s.*list.member = source; });
            EXPECT_EQ(list.box->currentText(), colourSourceName(source));
        }
    }
    for (int i = 0; i < c().picturetype->count(); ++i) {
        c().picturetype->setCurrentIndex(i);
        // Index i of the list must map to kPictureTypes[i], so the list order must match that
        // array.
        EXPECT_EQ(live->values().picturetype, kPictureTypes[i]);
        // Cycles through the colour sources by taking i modulo their count.
        const int source = i % static_cast<int>(std::size(kColourSources));
        c().codecolorfrom->setCurrentIndex(source);
        EXPECT_EQ(live->values().codecolorfrom, kColourSources[source]);
        c().backcolorfrom->setCurrentIndex(source);
        EXPECT_EQ(live->values().backcolorfrom, kColourSources[source]);
        // A different width on each pass makes every save distinct from the last.
        c().width->setText(QString::number(100 + i));
        EXPECT_EQ(live->values().width, 100 + i);

        // Saving directly skips the dialog's picture checks and its messages.
        ASSERT_TRUE(saveSettingsFile(live->values(), program()).ok());
        EXPECT_EQ(loadSettingsFile(program()).settings, live->values());
    }
}
