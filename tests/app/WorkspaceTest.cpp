/*
 * Exercises Workspace over a temporary program folder. prepareFolders fills in an empty output
 * path and makes the working folders, but not the output folder. openDatabase reads the style
 * files and the record list, or reports a missing or broken database and leaves no list.
 * missingRequiredFileMessages gives one message per absent file in a fixed order.
 * adoptListContentType makes the type stored with the list win over the settings and writes it
 * back to the settings file.
 */
#include "app/Workspace.h"
#include "app/AppMessages.h"
#include "app/RequiredFiles.h"
#include "settings/SettingsFile.h"
#include "store/ListContentType.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

TEST(Workspace, FirstShowingMakesTheWorkingFoldersButNotTheOutputFolder) {
    TempFolder folder;
    Workspace workspace{ProgramFolder(folder.path())};
    Settings settings;
    // An empty save path is filled with the program folder plus the output folder name, without
    // making that folder.
    settings.savepath.clear();
    workspace.prepareFolders(settings);
    EXPECT_EQ(settings.savepath, folder.path() + QStringLiteral("二维码/"));
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("样式文件"))).exists());
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("tempfile"))).exists());
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("二维码"))).exists());

    // A save path already set is kept as it is.
    settings.savepath = QStringLiteral("/elsewhere/");
    workspace.prepareFolders(settings);
    EXPECT_EQ(settings.savepath, QStringLiteral("/elsewhere/"));
}

TEST(Workspace, OpeningUpgradesListsStylesAndReadsTheList) {
    TempFolder folder;
    ASSERT_TRUE(writeFreshDatabase(folder.file(QStringLiteral("data.mdb"))));
    folder.write(QStringLiteral("样式文件/标签.fr3"), "<TfrxReport/>");
    Workspace workspace{ProgramFolder(folder.path())};
    ASSERT_TRUE(workspace.openDatabase().ok());
    ASSERT_EQ(workspace.styles().size(), 1);
    // A style's name is its file name without ".fr3".
    EXPECT_EQ(workspace.styles().front().name, QStringLiteral("标签"));
    EXPECT_TRUE(workspace.records()->isEmpty());
}

TEST(Workspace, BrokenDatabaseIsReportedAndLeavesEmptyLists) {
    struct Case {
        const char *name;
        QByteArray content; // empty: no file at all
        const char *expected;
    };
    const Case cases[] = {
        {"missing", {}, "data.mdb"},
        {"not a database", QByteArray(4096, 'x'), "not a database"},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        if (!c.content.isEmpty())
            folder.write(QStringLiteral("data.mdb"), c.content);
        Workspace workspace{ProgramFolder(folder.path())};
        const Status opened = workspace.openDatabase();
        ASSERT_FALSE(opened.ok()) << c.name;
        EXPECT_TRUE(opened.error().contains(QString::fromLatin1(c.expected))) << opened.error().toStdString();
        EXPECT_FALSE(workspace.isOpen());
        // A failed open leaves no record list at all, not an empty one.
        EXPECT_EQ(workspace.records(), nullptr);
    }
}

TEST(RequiredFiles, EveryMissingFileHasItsMessageInOrder) {
    TempFolder folder;
    // The three messages always come in this order: data.mdb, PtQREncode.dll, PtImageRW.dll.
    EXPECT_EQ(missingRequiredFileMessages(ProgramFolder(folder.path())),
              (QStringList{requiredFileMissingMessage(QStringLiteral("data.mdb")),
                           requiredFileMissingMessage(QStringLiteral("PtQREncode.dll")),
                           requiredFileMissingMessage(QStringLiteral("PtImageRW.dll"))}));
    folder.write(QStringLiteral("PtQREncode.dll"), "x");
    // Once one file exists, only the other two are reported.
    EXPECT_EQ(missingRequiredFileMessages(ProgramFolder(folder.path())).size(), 2);
}

// The type stored with the list is the one in force; the settings file is mended from it.
// A database that never stored one leaves the settings file's type as it is.
TEST(Workspace, TheListsStoredContentTypeWinsOverTheSettingsFile) {
    struct Case {
        const char *name;
        std::optional<ContentType> stored; // nothing: the database stores no type
        ContentType expected;
    };
    const Case cases[] = {
        {"stored type differs", ContentType::SingleText, ContentType::SingleText},
        {"older database", std::nullopt, ContentType::Phone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const ProgramFolder program(folder.path());
        ASSERT_TRUE(writeFreshDatabase(folder.file(QStringLiteral("data.mdb"))));
        // The settings file holds Phone first, so the first case's stored SingleText has to
        // override it.
        ASSERT_TRUE(saveContentType(ContentType::Phone, program).ok());
        if (c.stored) {
            auto database = Database::open(folder.file(QStringLiteral("data.mdb")));
            ASSERT_TRUE(database);
            ASSERT_TRUE(storeListContentType(**database, *c.stored).ok());
        }
        Workspace workspace{program};
        Settings settings = loadSettingsFile(program).settings;
        ASSERT_TRUE(workspace.openDatabase().ok());
        workspace.adoptListContentType(settings);
        EXPECT_EQ(settings.doctype, c.expected);
        // Loading the settings file again shows that the winning type was written back to it.
        EXPECT_EQ(loadSettingsFile(program).settings.doctype, c.expected);
    }
}
