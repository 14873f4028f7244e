// The settings and generate commands as the main window's hot areas start them.
#include "DesktopFixture.h"

#include "app/ui/MainWindow.h"
#include "common/ui/Messages.h"
#include "qr/GenerationController.h"
#include "qr/RunTexts.h"
#include "qr/ui/GenerationFlow.h"
#include "settings/ui/SettingsDialog.h"
#include "store/RecordSet.h"
#include "store/ui/RecordGrid.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

class WindowCommands : public ::testing::Test {
  protected:
    WindowCommands()
        : fixture({recordWith(
                       {{Column::wenben, QStringLiteral("第一条")}, {Column::filename, QStringLiteral("1")}}),
                   recordWith({{Column::wenben, QStringLiteral("第二条")},
                               {Column::filename, QStringLiteral("2")}})}) {
        // The encoder modules are copied from the build folder into the program folder so that
        // generation can run there.
        for (const char *module : {"PtQREncode.dll", "PtImageRW.dll"})
            QFile::copy(builtProgramFolder() + QString::fromLatin1(module),
                        fixture.folder.file(QString::fromLatin1(module)));
        window = std::make_unique<MainWindow>(fixture.workspace, fixture.settings);
        window->show();
    }
    void click(const char *hotArea) { QTest::mouseClick(window->hotAreas().area(hotArea), Qt::LeftButton); }

    DesktopFixture fixture;
    QStringList messages;
    MessageCapture capture{[this](const QString &text) { messages << text; }};
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(WindowCommands, TheSettingsAreaOpensTheDialogOverTheLiveSettings) {
    SettingsDialog &dialog = window->settingsDialog();
    bool shown = false;
    // shown is true after the click only if this callback ran while the dialog was open. The
    // callback also edits the height and then presses Escape.
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        dialog.controls().height->setText(QStringLiteral("240"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    click("softsetLabel");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dialog.isVisible());
    // The height typed in the dialog stays in the settings even though Escape closed it.
    EXPECT_EQ(fixture.settings.values().height, 240) << "edits are live, also after Escape";
}

TEST_F(WindowCommands, BothGenerateAreasMakeThePicturesOfTheList) {
    for (const char *area : {"makeLabel", "Label2"}) {
        SCOPED_TRACE(area);
        messages.clear();
        QEventLoop loop;
        // The connection is made before the click, so an end that comes while waiting quits the
        // loop.
        auto connection =
            QObject::connect(&window->generation(), &GenerationFlow::ended, &loop, &QEventLoop::quit);
        click(area);
        // The loop runs only while generation is still running, and the 60-second timer caps the
        // wait.
        if (window->generation().isRunning()) {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QObject::disconnect(connection);
        const QString folder = fixture.settings.values().savepath;
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("1.JPG")));
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("2.JPG")));
        // Exactly one message: the completion message.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("批量生成完毕，已经保存在：") + folder))
            << messages[0].toStdString();
        // The read-back text filled with 2 and 2 is expected for the two records.
        EXPECT_TRUE(messages[0].contains(run_text::kReadBackExact.arg(2).arg(2)));
        EXPECT_EQ(fixture.workspace.records()->currentRow(), 1) << "the list stands at its last record";
        EXPECT_EQ(window->recordGrid().currentIndex().row(), 1);
    }
}
