// kodrix-cli styles and sheet on a temporary program folder, down to the printed codes.
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include "PrivateCups.h"
#include "cli/CliTexts.h"
#include "qr/QrDecode.h"
#include "report/ReportMessages.h"
#include "report/ui/PreviewTexts.h"
#include "styles/StyleMessages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// The type given to styles add for the three-across label sheets; labelCode below holds its
// layout.
const QString kLabelType = QStringLiteral("文本标签样式（A4每行三个）");

class CliStyles : public ::testing::Test {
  protected:
    // Copies every .fr3 and .dll from the built program folder into the temporary one, then writes
    // a fresh database there, so each test runs kodrix-cli on its own copy.
    void SetUp() override {
        const QDir built(builtProgramFolder());
        QStringList files = built.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.dll")}, QDir::Files);
        for (const QString &name : files)
            ASSERT_TRUE(QFile::copy(built.filePath(name), program.file(name))) << name.toStdString();
        ASSERT_TRUE(writeFreshDatabase(program.file(QStringLiteral("data.mdb"))));
    }

    // Runs the tool with this test's program and runtime folders and trims both outputs, so
    // expected messages compare without trailing newlines.
    CliRun cli(const QStringList &arguments) const {
        CliRun run = runCli(program.path(), runtime.path(), arguments);
        return {run.exitCode, run.out.trimmed(), run.err.trimmed()};
    }
    // A failing ASSERT here returns only from ok, not from the calling test; the message shows the
    // command and its error output.
    void ok(const QStringList &arguments) const {
        const CliRun run = cli(arguments);
        ASSERT_EQ(run.exitCode, 0) << arguments.join(u' ').toStdString() << ": " << run.err.toStdString();
    }

    // The pages of a PDF as pictures at `dpi`, through poppler's pdftoppm.
    QList<QImage> pages(const QString &pdf, int dpi) const {
        // pdftoppm writes one PNG per page, named from this prefix. They are read sorted by name,
        // which follows its page numbering, and removed so a later call does not pick them up
        // again.
        const QString prefix = program.file(QStringLiteral("page"));
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
        // The wait gives up after two minutes; a missing pdftoppm shows up as this failure.
        EXPECT_TRUE(pdftoppm.waitForFinished(120000)) << "pdftoppm (poppler-utils) is needed";
        EXPECT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
        QList<QImage> images;
        for (const QString &file :
             QDir(program.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name)) {
            images << QImage(program.file(file));
            QFile::remove(program.file(file));
        }
        return images;
    }

    // 30 text records, their codes generated, and the style 标签 of the three-across labels.
    QStringList labelsOf30Codes() const {
        QStringList lines;
        for (int n = 1; n <= 30; ++n)
            lines << QStringLiteral("Kodrix 样张 第%1号 https://example.com/q/%2")
                         .arg(n, 2, 10, QLatin1Char('0'))
                         .arg(n);
        program.write(QStringLiteral("codes.txt"), lines.join(u'\n').toUtf8());
        // import, generate and styles add run in that order: codes are generated from the imported
        // records, and a sheet needs both the pictures and the style.
        ok({QStringLiteral("import"), program.file(QStringLiteral("codes.txt"))});
        ok({QStringLiteral("generate")});
        ok({QStringLiteral("styles"), QStringLiteral("add"), QStringLiteral("标签"), kLabelType});
        return lines;
    }

    TempFolder program;
    TempFolder runtime;
};

// Where the code of label `index` lies on its page of the three-across label style:
// 63.5 x 38.1 mm labels, 66 mm apart, margins 7.25 mm and 15.15 mm, the code 30 mm square
// at (2, 4.05) mm in its label. A little white around it is taken too.
QImage labelCode(const QImage &page, int index, int dpi) {
    // dpi / 25.4 is pixels per millimetre. Rows wrap every seven, so index 21 is row 0, column 0
    // of the second page.
    const double mm = dpi / 25.4;
    const int column = index % 3;
    const int row = index / 3 % 7;
    // For index 4, column 1 and row 1 give left 7.25 + 66 + 2 − 1.5 = 73.75 mm and top 15.15 +
    // 38.1 + 4.05 − 1.5 = 55.8 mm. The 33 mm square leaves 1.5 mm of white on each side of the
    // code.
    const double left = 7.25 + column * 66.0 + 2 - 1.5;
    const double top = 15.15 + row * 38.1 + 4.05 - 1.5;
    return page.copy(QRectF(left * mm, top * mm, 33 * mm, 33 * mm).toRect());
}

} // namespace

TEST_F(CliStyles, SheetOf30CodesDecodesBackToEveryPayload) {
    const QStringList lines = labelsOf30Codes();
    // The style file is read before the sheet, so its bytes can be compared afterwards.
    const QByteArray style = program.read(QStringLiteral("样式文件/标签.fr3"));

    const QDir output(program.file(QStringLiteral("二维码/")));
    const QStringList pictures = output.entryList(QDir::Files, QDir::Name);
    // generate must have written one picture per imported line.
    ASSERT_EQ(pictures.size(), 30);
    const QString pdf = program.file(QStringLiteral("sheet.pdf"));
    const CliRun sheet = cli({QStringLiteral("sheet"), QStringLiteral("--style"), QStringLiteral("标签"),
                              QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err.toStdString();
    EXPECT_EQ(program.read(QStringLiteral("样式文件/标签.fr3")), style)
        << "a preview never changes the style file";

    constexpr int dpi = 200;
    const QList<QImage> printed = pages(pdf, dpi);
    // Seven rows of three give 21 labels a page, so 30 labels take two pages.
    ASSERT_EQ(printed.size(), 2); // 21 labels on a sheet
    for (int index = 0; index < 30; ++index) {
        SCOPED_TRACE(index);
        // Label index lies on page index / 21, and labelCode works out its row on that page
        // itself.
        auto decoded = decodeQrBytes(labelCode(printed[index / 21], index, dpi));
        ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
        EXPECT_EQ(*decoded, lines[index].toUtf8());
    }
    // The places after the last record stay empty.
    EXPECT_FALSE(decodeQrBytes(labelCode(printed[1], 30, dpi)).ok());

    // One record loses its picture: its label keeps its place and shows no code.
    ASSERT_TRUE(QFile::remove(output.filePath(pictures[0])));
    // pictures is sorted by name, so the first file is the one removed. Which record it belonged
    // to does not matter; exactly one label must lose its code, and the sheet must still succeed.
    const QString gapPdf = program.file(QStringLiteral("gap.pdf"));
    ok({QStringLiteral("sheet"), QStringLiteral("--style"), QStringLiteral("标签"), QStringLiteral("--pdf"),
        gapPdf});
    const QList<QImage> gap = pages(gapPdf, dpi);
    ASSERT_EQ(gap.size(), 2);
    int missing = 0;
    // A label counts as missing when its area decodes to nothing; exactly one may, so all the
    // other labels kept their places.
    for (int index = 0; index < 30; ++index)
        missing += decodeQrBytes(labelCode(gap[index / 21], index, dpi)).ok() ? 0 : 1;
    EXPECT_EQ(missing, 1);
}

TEST_F(CliStyles, CommandsGiveTheirMessages) {
    // Three bad styles are written straight into the style folder: one whose only page is named
    // Sheet, one that already holds a MasterData1 band, and one cut off inside an element.
    program.write(QStringLiteral("样式文件/无页面.fr3"),
                  "<TfrxReport><TfrxReportPage Name=\"Sheet\"/></TfrxReport>");
    program.write(QStringLiteral("样式文件/自带数据带.fr3"),
                  "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData "
                  "Name=\"MasterData1\"/></TfrxReportPage></TfrxReport>");
    program.write(QStringLiteral("样式文件/坏.fr3"), "<TfrxReport><TfrxReportPage");
    const QString styles = program.file(QStringLiteral("样式文件/"));
    const QString pdf = program.file(QStringLiteral("out.pdf"));
    auto sheet = [&](const QString &name) {
        return QStringList{QStringLiteral("sheet"), QStringLiteral("--style"), name, QStringLiteral("--pdf"),
                           pdf};
    };

    struct Case {
        QStringList arguments;
        int exitCode;
        QString err; // exact, or the start when it ends in "…"
    };
    // These run before any 二维码 folder exists. They cover an add, a duplicate add, a rename onto
    // 无页面 (whose file already exists), a rename to a name with a quote, unknown names, and a sheet
    // that must stop with kNotGenerated.
    const QList<Case> beforeGeneration = {
        {{QStringLiteral("styles"), QStringLiteral("add"), QStringLiteral("名片"),
          QStringLiteral("MECARD格式名片样式")},
         0,
         {}},
        {{QStringLiteral("styles"), QStringLiteral("add"), QStringLiteral("名片"),
          QStringLiteral("电话样式")},
         1,
         style_text::styleExists(QStringLiteral("名片"))},
        {{QStringLiteral("styles"), QStringLiteral("rename"), QStringLiteral("名片"),
          QStringLiteral("无页面")},
         1,
         style_text::kRenameFailed},
        {{QStringLiteral("styles"), QStringLiteral("rename"), QStringLiteral("名片"),
          QStringLiteral("O'Brien")},
         0,
         {}},
        {{QStringLiteral("styles"), QStringLiteral("delete"), QStringLiteral("没有")},
         1,
         style_text::noSuchStyle(QStringLiteral("没有"))},
        {{QStringLiteral("styles"), QStringLiteral("preview"), QStringLiteral("没有"),
          QStringLiteral("--pdf"), pdf},
         1,
         style_text::noSuchStyle(QStringLiteral("没有"))},
        {{QStringLiteral("styles"), QStringLiteral("preview"), QStringLiteral("O'Brien"),
          QStringLiteral("--pdf"), pdf},
         0,
         {}},
        {sheet(QStringLiteral("O'Brien")), 1, style_text::kNotGenerated},
    };
    const QList<Case> afterGeneration = {
        {sheet(QStringLiteral("没有")), 1, style_text::noSuchStyle(QStringLiteral("没有"))},
        {sheet(QStringLiteral("无页面")), 1, style_text::kNoPage1},
        {sheet(QStringLiteral("自带数据带")), 1, style_text::kHasMasterData1},
        {sheet(QStringLiteral("坏")), 1, style_text::kPreviewFailed + QStringLiteral("\n…")},
        {sheet(QStringLiteral("O'Brien")), 0, {}},
        {{QStringLiteral("styles"), QStringLiteral("delete"), QStringLiteral("O'Brien")}, 0, {}},
    };
    // An expected message ending in … is compared as a prefix with the … cut off; any other is
    // compared whole, so an empty one means no error output at all.
    auto run = [&](const QList<Case> &cases) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.arguments.join(u' ').toStdString());
            const CliRun result = cli(c.arguments);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
            if (c.err.endsWith(u'…'))
                EXPECT_TRUE(result.err.startsWith(c.err.chopped(1))) << result.err.toStdString();
            else
                EXPECT_EQ(result.err, c.err);
        }
    };
    run(beforeGeneration);
    // Only the 二维码 folder is created, with no pictures in it, and that is enough for the O'Brien
    // sheet in the second list to succeed.
    ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("二维码"))));
    run(afterGeneration);

    EXPECT_FALSE(QFile::exists(styles + QStringLiteral("O'Brien.fr3")));
    const CliRun listed = cli({QStringLiteral("styles")});
    EXPECT_EQ(listed.exitCode, 0);
    // 名片 became O'Brien and O'Brien was then deleted, so only the three hand-written files remain,
    // one line each in the trimmed listing.
    EXPECT_EQ(listed.out.count(u'\n') + 1, 3) << listed.out.toStdString();
}

TEST_F(CliStyles, ToolFollowsCommandLineConventions) {
    const CliRun help = cli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty());
    for (const char *option :
         {"--program-folder DIR", "--version", "styles add NAME TYPE", "styles rename OLD NEW",
          "styles delete NAME", "styles preview NAME --pdf OUT.pdf", "sheet --style NAME --pdf OUT.pdf",
          "generate [--colour-at X,Y] [--background-at X,Y]", "import FILE"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(option))) << option;

    const CliRun version = cli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("kodrix-cli 3.1"));

    // An unknown command exits with 2, not 1; its message comes first on standard error, and
    // nothing goes to standard output.
    const CliRun unknown = cli({QStringLiteral("printall")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.startsWith(cli::text::unknownCommand(QStringLiteral("printall")) + u'\n'))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty());

    // The folder is given once; a second one is no command.
    const CliRun twice = cli({QStringLiteral("--program-folder"), program.path(), QStringLiteral("list")});
    // A repeated --program-folder is taken as the command name, so it is refused the same way as
    // printall.
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_TRUE(twice.err.startsWith(cli::text::unknownCommand(QStringLiteral("--program-folder")) + u'\n'))
        << twice.err.toStdString();
}

// The sheet printed through a print server of the test's own with a PDF printer, by the road
// the preview's 打印 takes; every code of the printed file reads back to its record.
TEST_F(CliStyles, SheetPrintedThroughAPrintServerDecodesBackToEveryPayload) {
    // geteuid is 0 only for root; without root the test is skipped, not failed.
    if (geteuid() != 0)
        GTEST_SKIP() << "starts its own cupsd and adds a printer to it, which needs root";
    PrivateCups cups;
    ASSERT_TRUE(cups.failure().isEmpty()) << cups.failure().toStdString();
    const QString printer = QStringLiteral("KodrixPDF");
    // addPdfPrinter returns an empty string on success and the problem text otherwise.
    ASSERT_EQ(cups.addPdfPrinter(printer), QString());
    const QStringList lines = labelsOf30Codes();
    const QDir out(cupsPdfOutputFolder());
    // print notes the PDFs already in the output folder and runs the sheet with CUPS_SERVER set to
    // the private server. It waits for the server to go idle and takes the one new PDF. That file
    // is copied into the program folder and removed from the output, so the next call again finds
    // exactly one new file.
    auto print = [&](const QStringList &options) {
        const QStringList before = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        const CliRun run = runCli(
            program.path(), runtime.path(),
            QStringList{QStringLiteral("sheet"), QStringLiteral("--style"), QStringLiteral("标签"),
                        QStringLiteral("--print")} +
                options,
            [&](QProcessEnvironment &env) { env.insert(QStringLiteral("CUPS_SERVER"), cups.server()); });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The job goes through the server's filters and the backend: wait for its file.
        EXPECT_TRUE(cups.waitUntilIdle(120)) << cups.errorLog().toStdString();
        QStringList made = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString &name : before)
            made.removeAll(name);
        EXPECT_EQ(made.size(), 1) << "printed files in " << out.path().toStdString() << "\n"
                                  << cups.errorLog().toStdString();
        // If no file appeared, printed is empty, the copy fails and pages returns nothing, so the
        // caller's size check reports it.
        const QString printed = made.isEmpty() ? QString() : out.filePath(made.front());
        const QString kept = program.file(QStringLiteral("printed.pdf"));
        QFile::remove(kept);
        QFile::copy(printed, kept);
        QFile::remove(printed);
        return pages(kept, 200);
    };

    // The printer name follows --print directly.
    const QList<QImage> printed = print({printer});
    ASSERT_EQ(printed.size(), 2);
    for (int index = 0; index < 30; ++index) {
        SCOPED_TRACE(index);
        auto decoded = decodeQrBytes(labelCode(printed[index / 21], index, 200));
        ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
        EXPECT_EQ(*decoded, lines[index].toUtf8());
    }
    // The default printer, and only the second page.
    const QList<QImage> second = print({QStringLiteral("--pages"), QStringLiteral("2-2")});
    ASSERT_EQ(second.size(), 1);
    // The only page printed is the second, which starts with record 21, so index 21 leads
    // labelCode to row 0, column 0.
    auto decoded = decodeQrBytes(labelCode(second[0], 21, 200));
    ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
    EXPECT_EQ(*decoded, lines[21].toUtf8());

    const CliRun unknown =
        runCli(program.path(), runtime.path(),
               {QStringLiteral("sheet"), QStringLiteral("--style"), QStringLiteral("标签"),
                QStringLiteral("--print"), QStringLiteral("没有这台")},
               [&](QProcessEnvironment &env) { env.insert(QStringLiteral("CUPS_SERVER"), cups.server()); });
    // A printer the server does not know gives exit code 1 and the preview's noSuchPrinter
    // message.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err.trimmed(), report::preview_text::noSuchPrinter(QStringLiteral("没有这台")));
}

// kodrix-cli hands the style, sheet and picture commands to kodrix-cli-full beside it; copied
// alone, it says what is missing.
TEST_F(CliStyles, ToolCopiedAloneNamesTheMissingFullTool) {
    // Only kodrix-cli is copied into an empty folder, so kodrix-cli-full is absent beside it, and
    // the error must name the full path where that tool was looked for.
    TempFolder alone;
    const QString tool = alone.file(QStringLiteral("kodrix-cli"));
    ASSERT_TRUE(QFile::copy(builtProgramFolder() + QStringLiteral("kodrix-cli"), tool));
    QProcess process;
    // The tool is started directly, without runCli, so only the folder given here is passed.
    process.start(tool, {QStringLiteral("--program-folder"), program.path(), QStringLiteral("styles")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString error = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(error.contains(alone.file(QStringLiteral("kodrix-cli-full")))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("请重新安装本软件"))) << error.toStdString();
}

TEST_F(CliStyles, ColouredCodesKeepTheirColoursOnTheSheet) {
    // Two lines give two records, so only labels 0 and 1 are checked below.
    program.write(QStringLiteral("codes.txt"), QByteArray("红色二维码\nhttps://example.com/red"));
    ok({QStringLiteral("import"), program.file(QStringLiteral("codes.txt"))});
    // The checks below expect the darkest code pixel near red 200 with little green and the
    // lightest near blue 180, matching these two settings.
    ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("codecolor"),
        QStringLiteral("200000000")});
    ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("backcolor"),
        QStringLiteral("255255180")});
    ok({QStringLiteral("generate")});
    ok({QStringLiteral("styles"), QStringLiteral("add"), QStringLiteral("标签"), kLabelType});
    const QString pdf = program.file(QStringLiteral("sheet.pdf"));
    ok({QStringLiteral("sheet"), QStringLiteral("--style"), QStringLiteral("标签"), QStringLiteral("--pdf"),
        pdf});

    constexpr int dpi = 150;
    const QList<QImage> printed = pages(pdf, dpi);
    ASSERT_EQ(printed.size(), 1);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const QImage code = labelCode(printed[0], index, dpi).convertToFormat(QImage::Format_RGB32);
        // The middle of the code: its modules and its ground, no paper around them.
        const QImage inner = code.copy(
            code.rect().adjusted(code.width() / 4, code.height() / 4, -code.width() / 4, -code.height() / 4));
        // darkest starts white and lightest black, so the first pixel replaces both. Pixels are
        // ranked by grey level, and then their channels are checked.
        QRgb darkest = qRgb(255, 255, 255), lightest = qRgb(0, 0, 0);
        for (int y = 0; y < inner.height(); ++y)
            for (int x = 0; x < inner.width(); ++x) {
                const QRgb p = inner.pixel(x, y);
                if (qGray(p) < qGray(darkest))
                    darkest = p;
                if (qGray(p) > qGray(lightest))
                    lightest = p;
            }
        // The tolerance of 24 leaves room for colour shifts from rendering the PDF back to pixels.
        EXPECT_NEAR(qRed(darkest), 200, 24);
        EXPECT_LT(qGreen(darkest), 40);
        EXPECT_NEAR(qBlue(lightest), 180, 24);
        EXPECT_TRUE(decodeQrBytes(code).ok());
    }
}

// SVG codes go onto the sheet as vectors: the PDF holds no picture at all, and its codes read
// back when the page is rendered at 150 dpi. `verify` reads the SVG files back too.
TEST_F(CliStyles, SvgCodesStayVectorsOnTheSheet) {
    // The lines mix Chinese, a URL and punctuation including a backslash and a double quote, and
    // each must decode back byte for byte.
    const QStringList lines = {QStringLiteral("矢量二维码 一"), QStringLiteral("https://example.com/svg/2"),
                               QStringLiteral("矢量 three ;:,\\\""), QStringLiteral("第四个")};
    program.write(QStringLiteral("codes.txt"), lines.join(u'\n').toUtf8());
    ok({QStringLiteral("import"), program.file(QStringLiteral("codes.txt"))});
    ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("picturetype"),
        QStringLiteral(".SVG")});
    ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("codecolor"),
        QStringLiteral("000000120")});
    ok({QStringLiteral("generate")});
    const CliRun verify = cli({QStringLiteral("verify")});
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString() << verify.err.toStdString();
    // verify reads the four SVG files back and prints a tally, here 4 passed, 0 failed.
    EXPECT_TRUE(verify.out.contains(QStringLiteral("4 passed, 0 failed"))) << verify.out.toStdString();

    ok({QStringLiteral("styles"), QStringLiteral("add"), QStringLiteral("标签"), kLabelType});
    const QString pdf = program.file(QStringLiteral("sheet.pdf"));
    ok({QStringLiteral("sheet"), QStringLiteral("--style"), QStringLiteral("标签"), QStringLiteral("--pdf"),
        pdf});
    const QByteArray bytes = program.read(QStringLiteral("sheet.pdf"));
    ASSERT_FALSE(bytes.isEmpty());
    // fromLatin1 turns each byte into one character so the expression can scan the raw PDF; any
    // /Subtype /Image would mean a raster picture was embedded.
    EXPECT_FALSE(
        QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))))
        << "no picture XObject: the codes are paths";

    constexpr int dpi = 150;
    const QList<QImage> printed = pages(pdf, dpi);
    ASSERT_EQ(printed.size(), 1);
    for (int index = 0; index < lines.size(); ++index) {
        SCOPED_TRACE(index);
        auto decoded = decodeQrBytes(labelCode(printed[0], index, dpi));
        ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
        EXPECT_EQ(*decoded, lines[index].toUtf8());
    }
}

// Names that are paths and PDFs over the program's own files: refused, with nothing changed.
TEST_F(CliStyles, NamesAreNeverPathsAndPdfsNeverReplaceTheProgramsFiles) {
    // 名片 is made from 电话样式 and the 二维码 folder is created, so the plain sheet at the end has what
    // it needs.
    ok({QStringLiteral("styles"), QStringLiteral("add"), QStringLiteral("名片"), QStringLiteral("电话样式")});
    ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("二维码"))));
    // 链接.pdf is a symbolic link to data.mdb. A PDF written through it would overwrite the
    // database, so it must be refused even though its name ends in .pdf.
    ASSERT_TRUE(
        QFile::link(program.file(QStringLiteral("data.mdb")), program.file(QStringLiteral("链接.pdf"))));
    // The database changes with every start (the style table is read again); the others never.
    const QStringList guarded = {QStringLiteral("文本样式.fr3"), QStringLiteral("电话样式.fr3"),
                                 QStringLiteral("样式文件/名片.fr3"), QStringLiteral("PtQREncode.dll")};
    // Each guarded file's bytes are kept for comparison after all the refused commands.
    QList<QByteArray> before;
    for (const QString &file : guarded)
        before << program.read(file);

    const QString pdf = program.file(QStringLiteral("样张.pdf"));
    auto styles = [](std::initializer_list<QString> rest) {
        return QStringList{QStringLiteral("styles")} + QStringList(rest);
    };
    auto sheetTo = [](const QString &out) {
        return QStringList{QStringLiteral("sheet"), QStringLiteral("--style"), QStringLiteral("名片"),
                           QStringLiteral("--pdf"), out};
    };
    auto previewTo = [](const QString &out) {
        return QStringList{QStringLiteral("styles"), QStringLiteral("preview"), QStringLiteral("名片"),
                           QStringLiteral("--pdf"), out};
    };
    const QString up = QStringLiteral("../文本样式");
    struct Case {
        QStringList arguments;
        QString err;
    };
    // Names with .. segments or a leading dot fail with badStyleName, and an empty name fails with
    // kEmptyStyleName. PDF targets that are program files are refused by full path, including one
    // spelled through 二维码/.. and one reached through the link. /dev/null exists but is not a
    // regular file, so it gets the report's own message.
    const QList<Case> cases = {
        {styles({QStringLiteral("delete"), up}), style_text::badStyleName(up)},
        {styles({QStringLiteral("delete"), QStringLiteral("../../x")}),
         style_text::badStyleName(QStringLiteral("../../x"))},
        {styles({QStringLiteral("rename"), QStringLiteral("../电话样式"), QStringLiteral("stolen")}),
         style_text::badStyleName(QStringLiteral("../电话样式"))},
        {styles({QStringLiteral("rename"), QStringLiteral("名片"), QStringLiteral("../名片")}),
         style_text::badStyleName(QStringLiteral("../名片"))},
        {styles({QStringLiteral("add"), QStringLiteral(".名片"), QStringLiteral("电话样式")}),
         style_text::badStyleName(QStringLiteral(".名片"))},
        {styles({QStringLiteral("add"), QString(), QStringLiteral("电话样式")}), style_text::kEmptyStyleName},
        {styles({QStringLiteral("preview"), up, QStringLiteral("--pdf"), pdf}), style_text::badStyleName(up)},
        {{QStringLiteral("sheet"), QStringLiteral("--style"), up, QStringLiteral("--pdf"), pdf},
         style_text::badStyleName(up)},
        {sheetTo(program.file(QStringLiteral("data.mdb"))),
         style_text::pdfTargetIsProgramFile(program.file(QStringLiteral("data.mdb")))},
        {sheetTo(program.file(QStringLiteral("样式文件/名片.fr3"))),
         style_text::pdfTargetIsProgramFile(program.file(QStringLiteral("样式文件/名片.fr3")))},
        {sheetTo(program.file(QStringLiteral("二维码/../电话样式.fr3"))),
         style_text::pdfTargetIsProgramFile(program.file(QStringLiteral("二维码/../电话样式.fr3")))},
        {sheetTo(program.file(QStringLiteral("链接.pdf"))),
         style_text::pdfTargetIsProgramFile(program.file(QStringLiteral("链接.pdf")))},
        {previewTo(program.file(QStringLiteral("PtQREncode.dll"))),
         style_text::pdfTargetIsProgramFile(program.file(QStringLiteral("PtQREncode.dll")))},
        {sheetTo(QStringLiteral("/dev/null")),
         report::pdfTargetNotRegularMessage(QStringLiteral("/dev/null"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = cli(c.arguments);
        // Every case must fail with exit code 1 and exactly its own message.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
    }
    for (int i = 0; i < guarded.size(); ++i)
        EXPECT_EQ(program.read(guarded[i]), before[i]) << guarded[i].toStdString();
    EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("链接.pdf"))).isSymLink());
    // data.mdb must still start with the SQLite header, so nothing was written through the link.
    EXPECT_TRUE(program.read(QStringLiteral("data.mdb")).startsWith("SQLite format 3"));
    const CliRun listed = cli({QStringLiteral("styles")});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.contains(QStringLiteral("名片"))) << listed.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("样式文件/stolen.fr3"))));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists() &&
                !QFileInfo(QStringLiteral("/dev/null")).isFile());
    // The same commands with a plain name and a PDF beside the program still work.
    ok(sheetTo(pdf));
    EXPECT_TRUE(QFileInfo(pdf).isFile());
}

// Styles that would hold the layout for minutes: the sheet and the bare preview give up on
// their work limits, name the style and the object, and write nothing.
TEST_F(CliStyles, StylesPastTheWorkLimitsFailNamingStyleAndObject) {
    // Two records are imported and generated, so the sheet gets past kNotGenerated and reaches the
    // layout.
    program.write(QStringLiteral("codes.txt"), QByteArray("一\n二\n"));
    ok({QStringLiteral("import"), program.file(QStringLiteral("codes.txt"))});
    ok({QStringLiteral("generate")});
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
                            "<TfrxReport Version=\"4.5\"><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" "
                            "PaperHeight=\"297\">";
    const QByteArray tail = "</TfrxReportPage></TfrxReport>";
    struct Case {
        const char *style;
        QByteArray body;
        const char *object;
    };
    // Each body reaches a limit in its own way: 200000 characters wrapped in a memo 3 wide, 100000
    // opening brackets followed by 100000 closing ones in one text, and 20000 memo objects.
    const Case cases[] = {
        {"长文本",
         "<TfrxMemoView Name=\"Long\" Width=\"3\" Height=\"10\" WordWrap=\"True\" Text=\"" +
             QByteArray(200000, 'a') + "\"/>",
         "Long"},
        {"方括号",
         "<TfrxMemoView Name=\"Brackets\" Text=\"" + QByteArray(100000, '[') + QByteArray(100000, ']') +
             "\"/>",
         "Brackets"},
        {"很多对象", QByteArray("<TfrxMemoView Name=\"M\" Text=\"x\"/>").repeated(20000), "M"},
    };
    for (const Case &c : cases) {
        const QString style = QString::fromUtf8(c.style);
        // A listed style whose file is then replaced.
        ok({QStringLiteral("styles"), QStringLiteral("add"), style, QStringLiteral("文本样式")});
        // The file is overwritten after styles add, so the style stays listed while its content is
        // the heavy one.
        program.write(QStringLiteral("样式文件/") + style + QStringLiteral(".fr3"), head + c.body + tail);
        const QString pdf = program.file(QStringLiteral("out.pdf"));
        // The sheet and the bare preview must both refuse the same file.
        for (const QStringList &command : {QStringList{QStringLiteral("sheet"), QStringLiteral("--style"),
                                                       style, QStringLiteral("--pdf"), pdf},
                                           QStringList{QStringLiteral("styles"), QStringLiteral("preview"),
                                                       style, QStringLiteral("--pdf"), pdf}}) {
            const CliRun run = cli(command);
            EXPECT_EQ(run.exitCode, 1) << c.style << " " << command.first().toStdString();
            // The message must quote the style as 样式“name” and the object as 对象“name”, with the
            // Chinese quotation marks.
            EXPECT_TRUE(
                run.err.contains(QStringLiteral("样式“") + style + QStringLiteral("”")) &&
                run.err.contains(QStringLiteral("对象“") + QString::fromUtf8(c.object) + QStringLiteral("”")))
                << c.style << ": " << run.err.toStdString();
            // No PDF may be left behind, not even a partial one.
            EXPECT_FALSE(QFile::exists(pdf)) << c.style;
        }
    }
}
