// Where a sheet's PDF may go: never over the program's own files, never over a non-file.
#include "styles/PdfTarget.h"
#include "report/Layout.h"
#include "report/PdfOutput.h"
#include "report/ReportMessages.h"
#include "styles/StyleMessages.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kodrix;
using namespace kodrix::test;

// Two separate folders are needed: one plays the program's folder, the other holds links, a FIFO
// and a directory that sit outside it but reach into it or are not regular files.
TEST(PdfTarget, TheProgramsOwnFilesAndNonFilesAreRefused) {
    TempFolder program;
    TempFolder elsewhere;
    // The cases below expect the existing top-level PDF and a new PDF in 二维码 to be allowed, but
    // any path under 样式文件, even a new PDF, to be refused.
    for (const char *name : {"data.mdb", "softpara.ini", "文本样式.fr3", "PtQREncode.dll", "Kodrix",
                             "旧的.pdf", "样式文件/名片.fr3", "二维码/001.JPG"})
        program.write(QString::fromUtf8(name), "program's own");
    elsewhere.write(QStringLiteral("data.mdb"), "someone else's");
    // A link outside the program folder that points at its data.mdb; the case below expects it
    // refused as the program's file, so the target is judged by what the path leads to, not by
    // where the link sits.
    ASSERT_TRUE(
        QFile::link(program.file(QStringLiteral("data.mdb")), elsewhere.file(QStringLiteral("link.pdf"))));
    // Links the whole program folder, so its files are reached through a path that does not start
    // with the program folder.
    ASSERT_TRUE(QFile::link(program.path(), elsewhere.file(QStringLiteral("folder-link"))));
    // The FIFO must still exist and still not be a regular file when the test ends.
    ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere.file(QStringLiteral("fifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(elsewhere.file(QStringLiteral("folder.pdf"))));

    // Each outcome is compared with one exact message built from the path as the case gives it.
    enum class Expect { Allowed, ProgramFile, NotAFile };
    struct Case {
        QString path;
        Expect expect;
    };
    const QList<Case> cases = {
        {program.file(QStringLiteral("data.mdb")), Expect::ProgramFile},
        {program.file(QStringLiteral("softpara.ini")), Expect::ProgramFile},
        {program.file(QStringLiteral("文本样式.fr3")), Expect::ProgramFile},
        {program.file(QStringLiteral("PtQREncode.dll")), Expect::ProgramFile},
        {program.file(QStringLiteral("Kodrix")), Expect::ProgramFile},
        {program.file(QStringLiteral("stup")),
         Expect::ProgramFile}, // not there yet, still the program's name
        {program.file(QStringLiteral("样式文件/名片.fr3")), Expect::ProgramFile},
        {program.file(QStringLiteral("样式文件/新.pdf")), Expect::ProgramFile},
        {program.file(QStringLiteral("二维码/../data.mdb")), Expect::ProgramFile},
        {elsewhere.file(QStringLiteral("link.pdf")), Expect::ProgramFile},
        {elsewhere.file(QStringLiteral("folder-link/softpara.ini")), Expect::ProgramFile},
        {elsewhere.file(QStringLiteral("folder-link/样式文件/x.pdf")), Expect::ProgramFile},
        {QStringLiteral("/dev/null"), Expect::NotAFile},
        {elsewhere.file(QStringLiteral("fifo")), Expect::NotAFile},
        {elsewhere.file(QStringLiteral("folder.pdf")), Expect::NotAFile},
        {program.file(QStringLiteral("样张.pdf")), Expect::Allowed},
        {program.file(QStringLiteral("旧的.pdf")), Expect::Allowed},
        {program.file(QStringLiteral("二维码/样张.pdf")), Expect::Allowed},
        {elsewhere.file(QStringLiteral("data.mdb")), Expect::Allowed},
        {elsewhere.file(QStringLiteral("样张")), Expect::Allowed},
    };
    const ProgramFolder folder(program.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Status checked = checkPdfTarget(folder, c.path);
        switch (c.expect) {
        case Expect::Allowed:
            EXPECT_TRUE(checked.ok()) << checked.error().toStdString();
            break;
        case Expect::ProgramFile:
            // The message names c.path as written, not the path a link resolves to.
            EXPECT_EQ(checked.error(), style_text::pdfTargetIsProgramFile(c.path));
            break;
        case Expect::NotAFile:
            EXPECT_EQ(checked.error(), report::pdfTargetNotRegularMessage(c.path));
            // The PDF writer refuses it on its own too, before replacing anything.
            EXPECT_EQ(report::writePdf(report::PreparedReport{}, c.path).error(),
                      report::pdfTargetNotRegularMessage(c.path));
            break;
        }
    }
    // Nothing was overwritten while checking, and writePdf with an empty report did not replace
    // the FIFO.
    EXPECT_EQ(program.read(QStringLiteral("data.mdb")), "program's own");
    EXPECT_TRUE(QFileInfo(elsewhere.file(QStringLiteral("fifo"))).exists());
    EXPECT_FALSE(QFileInfo(elsewhere.file(QStringLiteral("fifo"))).isFile());
}
