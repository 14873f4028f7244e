// Where the program works: its own folder when it may write there, else a folder of the
// user's made and kept up to date from the installed files.
#include "app/ProgramPlace.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>

#include <unistd.h>

namespace kodrix::test {

namespace {

// An installation as a package lays it out: executables, modules, data files, the marker.
void writeInstallation(const TempFolder &installation, bool marker = true) {
    // The executable gets owner execute permission, so it looks like a real program file that the
    // user folder must not copy.
    installation.write(QStringLiteral("Kodrix"), "program");
    QFile::setPermissions(installation.file(QStringLiteral("Kodrix")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    installation.write(QStringLiteral("PtQREncode.dll"), "encoder");
    installation.write(QStringLiteral("data.mdb"), "empty database");
    installation.write(QStringLiteral("单项文本模板.xls"), "template 1");
    installation.write(QStringLiteral("文本样式.fr3"), "style template 1");
    installation.write(QStringLiteral("操作说明.doc"), "manual 1");
    // Without the marker, a writable folder is taken as portable.
    if (marker)
        installation.write(kInstalledMarkerName, {});
}

// Hidden and system entries are listed and sorted by name, so a stray marker or extra file shows
// up in a comparison.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                  QDir::Name);
}

} // namespace

TEST(ProgramPlace, AWritableFolderWithoutTheMarkerIsPortableAndLeftAlone) {
    TempFolder own, home;
    writeInstallation(own, /*marker=*/false);
    // The listing before and after prepareProgramPlace shows that a portable folder is left
    // exactly as it was.
    const QStringList before = entries(own.path());
    const ProgramPlace place = locateProgramFolder(own.path(), home.path());
    EXPECT_EQ(place.mode, FolderMode::Portable);
    EXPECT_EQ(place.folder.path(), own.path());
    EXPECT_TRUE(prepareProgramPlace(place));
    EXPECT_EQ(entries(own.path()), before);
    EXPECT_TRUE(entries(home.path()).isEmpty());
}

TEST(ProgramPlace, AnInstalledProgramWorksInTheUsersDataFolder) {
    struct Case {
        const char *name;
        bool marker;
        bool readOnly;
    };
    // Two ways a folder counts as installed: it carries the marker, or it has no marker but cannot
    // be written.
    const Case cases[] = {{"package marker", true, false}, {"read-only folder", false, true}};
    for (const Case &c : cases) {
        // Root ignores the permission bits, so the folder would not really be read-only.
        if (c.readOnly && ::geteuid() == 0) {
            std::cerr << "skipped: " << c.name << " (root writes into read-only folders)\n";
            continue;
        }
        TempFolder own, home;
        writeInstallation(own, c.marker);
        if (c.readOnly)
            QFile::setPermissions(own.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The data home is the temp path plus "share", so the user folder expected below is that
        // path plus "Kodrix/".
        const ProgramPlace place = locateProgramFolder(own.path(), home.path() + QStringLiteral("share"));
        // Only locateProgramFolder needs to see the read-only folder, so write permission comes
        // back straight after it.
        QFile::setPermissions(own.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(place.mode, FolderMode::Installed) << c.name;
        EXPECT_EQ(place.folder.path(), home.path() + QStringLiteral("share/Kodrix/")) << c.name;
        EXPECT_EQ(place.installation.path(), own.path()) << c.name;
    }
}

TEST(ProgramPlace, TheUserFolderIsMadeOnceAndKeptUpToDateWithoutTouchingTheUsersFiles) {
    TempFolder own, home;
    writeInstallation(own);
    const ProgramPlace place = locateProgramFolder(own.path(), home.path());
    ASSERT_TRUE(prepareProgramPlace(place));
    const ProgramFolder &user = place.folder;
    // Sorted by name, the user folder holds the data files and the module, but not the Kodrix
    // executable or the marker.
    EXPECT_EQ(entries(user.path()),
              (QStringList{QStringLiteral("PtQREncode.dll"), QStringLiteral("data.mdb"),
                           QStringLiteral("单项文本模板.xls"), QStringLiteral("操作说明.doc"),
                           QStringLiteral("文本样式.fr3")}))
        << "no executable and no marker";
    // The module is a link to the installed file, not a copy.
    EXPECT_EQ(QFileInfo(user.file(u"PtQREncode.dll")).symLinkTarget(),
              own.file(QStringLiteral("PtQREncode.dll")));
    // The database is a writable file of the user's own.
    EXPECT_TRUE(QFileInfo(user.file(u"data.mdb")).isWritable());

    // The user works; then a new package brings other data files.
    {
        QFile records(user.file(u"data.mdb"));
        ASSERT_TRUE(records.open(QIODevice::WriteOnly));
        records.write("the user's records");
    }
    QDir().mkpath(user.file(u"样式文件"));
    {
        QFile style(user.file(u"样式文件/我的样式.fr3"));
        ASSERT_TRUE(style.open(QIODevice::WriteOnly));
        style.write("the user's style");
    }
    // These writes stand in for a new package: a changed template, a new style file and a
    // different empty database.
    own.write(QStringLiteral("单项文本模板.xls"), "template 2");
    own.write(QStringLiteral("短信样式.fr3"), "new style template");
    own.write(QStringLiteral("data.mdb"), "another empty database");

    // The second prepare keeps the user's database and style file, brings the changed template and
    // the new file across, and leaves the unchanged manual as it was.
    ASSERT_TRUE(prepareProgramPlace(place));
    auto read = [&](const char16_t *name) {
        QFile file(user.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(read(u"data.mdb"), "the user's records");
    EXPECT_EQ(read(u"样式文件/我的样式.fr3"), "the user's style");
    EXPECT_EQ(read(u"单项文本模板.xls"), "template 2");
    EXPECT_EQ(read(u"短信样式.fr3"), "new style template");
    EXPECT_EQ(read(u"操作说明.doc"), "manual 1");
}

TEST(ProgramPlace, AUserFolderThatCannotBeMadeIsReported) {
    TempFolder own, home;
    writeInstallation(own);
    // A plain file where the data home folder should be means the user folder cannot be made.
    home.write(QStringLiteral("blocked"), "a file where the data folder should be");
    const ProgramPlace place = locateProgramFolder(own.path(), home.file(QStringLiteral("blocked")));
    const Status prepared = prepareProgramPlace(place);
    ASSERT_FALSE(prepared);
    // The error names the user folder it could not make.
    EXPECT_TRUE(prepared.error().contains(place.folder.path())) << prepared.error().toStdString();
}

} // namespace kodrix::test
