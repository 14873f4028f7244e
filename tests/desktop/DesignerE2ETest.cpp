// The style designer of the real program on a real X server, driven with the pointer and the
// keyboard as a user does: insert a code picture and a name field, drag the field away, save,
// close; then the saved style and the sheet PDF the command-line tool prints from it.
// Needs Xvfb, xdotool and poppler-utils (./dev installs them). With KODRIX_SCREENSHOT_DIR set,
// it saves the designer as the program shows it there (designer-in-program.png).
#include "support/CliRunner.h"
#include "support/InstalledProgram.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include "qr/QrDecode.h"
#include "report/Fr3Reader.h"
#include "report/ObjectStyle.h"
#include "report/ui/DesignerTexts.h"
#include "styles/SheetBinding.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kodrix;
using namespace kodrix::test;
using report::kPixelsPerMm;

namespace {

constexpr int kWaitMs = 20000;
constexpr double kPointsPerMm = 72 / 25.4;
const QString kStyle = QStringLiteral("名片");
// The designer's tools from the left; the test finds each by its place in this row.
namespace t = report::designer_text;
const QStringList kTools = {t::kSave,       t::kUndo,        t::kRedo,       t::kPreview,
                            t::kInsertCode, t::kInsertField, t::kInsertMemo, t::kInsertPicture,
                            t::kInsertLine, t::kInsertShape, t::kDelete,     t::kCopy,
                            t::kPaste,      t::kToFront,     t::kToBack,     t::kAlign,
                            t::kFitWidth,   t::kFitPage,     t::kZoomIn,     t::kZoomOut};
// The colour of the designer's selection handles.
const QColor kSelectionColour(30, 100, 230);

// The horizontal centres of the labels in a row of text-only tools: runs of columns with ink,
// split where a few columns stay blank. Thin runs (separators, menu marks) are left out.
QList<int> labelCentres(const QImage &row) {
    QList<int> centres;
    int start = -1;
    int last = -1;
    auto close = [&] {
        if (start >= 0 && last - start >= 8)
            centres << (start + last) / 2;
    };
    for (int x = 0; x < row.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < row.height() && !ink; ++y)
            ink = qGray(row.pixel(x, y)) < 200;
        if (!ink)
            continue;
        if (last < 0 || x - last > 5) {
            close();
            start = x;
        }
        last = x;
    }
    close();
    return centres;
}

// The box around the pixels of one colour (the selected object with its handles).
QRect boxOf(const QImage &picture, const QColor &colour) {
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The first node, depth first, that `pick` accepts.
const report::Node *findNode(const report::Node &node,
                             const std::function<bool(const report::Node &)> &pick) {
    if (pick(node))
        return &node;
    for (const report::Node &child : node.children())
        if (const report::Node *found = findNode(child, pick))
            return found;
    return nullptr;
}

// An object's rectangle on the printed page in millimetres: its place in the style plus the
// page margins (the sheet's first record is printed at the top of the printable area).
QRectF pageRectMm(const report::Node &object, const report::PageSetup &page) {
    auto mm = [&](const char *name) {
        return report::numberAttribute(object, QString::fromLatin1(name), 0) / kPixelsPerMm;
    };
    return {page.leftMarginMm + mm("Left"), page.topMarginMm + mm("Top"), mm("Width"), mm("Height")};
}

class DesignerSession : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const QString tool = missingTool({QStringLiteral("Xvfb"), QStringLiteral("xdotool"),
                                              QStringLiteral("pdftotext"), QStringLiteral("pdftoppm")});
            !tool.isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed (./dev test installs it)";
        ASSERT_FALSE(x.name.isEmpty()) << "Xvfb did not start";
        env = displayEnvironment(x.name);

        // A program folder with two name cards' records, their pictures and one style.
        installProgram(folder, builtProgramWith({}));
        const QDir built(builtProgramFolder());
        for (const QString &name :
             built.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.dll")}, QDir::Files)) {
            QFile::remove(folder.file(name));
            ASSERT_TRUE(QFile::copy(built.filePath(name), folder.file(name))) << name.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(
            cli({QStringLiteral("import"), QStringLiteral(KODRIX_SOURCE_DIR "/data/examples/mecard.xls")}));
        ASSERT_NO_FATAL_FAILURE(cli({QStringLiteral("generate")}));
        ASSERT_NO_FATAL_FAILURE(
            cli({QStringLiteral("styles"), QStringLiteral("add"), kStyle, QStringLiteral("文本样式")}));

        program = startProgram(folder.file(QStringLiteral("Kodrix")), runtime.path(), env);
        QByteArray seen;
        ASSERT_TRUE(waitForError(*program, "main window shown", seen, kWaitMs)) << seen.toStdString();
        mainWindow = waitForWindow(QStringLiteral("Velquen二维码生成软件"));
        ASSERT_FALSE(mainWindow.isEmpty());
    }
    void TearDown() override {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
    }

    void cli(const QStringList &arguments) {
        const CliRun run = runCli(folder.path(), runtime.path(), arguments);
        ASSERT_EQ(run.exitCode, 0) << arguments.join(u' ').toStdString() << ": " << run.err.toStdString();
    }
    QString xdotool(const QStringList &arguments) {
        return runTool(QStringLiteral("xdotool"), arguments, env);
    }
    void click(QPoint at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }
    // Polls until `done` holds or the wait is over.
    static bool poll(const std::function<bool()> &done) {
        QDeadlineTimer deadline(kWaitMs);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(100);
        }
        return true;
    }
    // The first visible window whose name starts with `name`, or empty.
    QString findWindow(const QString &name) {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("^") + QRegularExpression::escape(name)})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .value(0);
    }
    QString waitForWindow(const QString &name) {
        QString found;
        poll([&] { return !(found = findWindow(name)).isEmpty(); });
        return found;
    }
    int visibleWindows() {
        return int(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--pid"), QString::number(program->processId())})
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                       .size());
    }
    // What the screen shows in `rect`, kept as `name` in the test's folder.
    QImage grab(const QRect &rect, const QString &file) {
        QProcess grabber;
        grabber.setProcessEnvironment(env);
        grabber.start(QStringLiteral(KODRIX_SCREEN_GRAB),
                      {file, QString::number(rect.x()), QString::number(rect.y()),
                       QString::number(rect.width()), QString::number(rect.height())});
        grabber.waitForFinished(kWaitMs);
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    // The selected object's box on the screen, once the designer paints it.
    QRect waitForSelection(const QRect &canvas, const QRect &notThis = {}) {
        QRect box;
        poll([&] {
            box = boxOf(grab(canvas, folder.file(QStringLiteral("canvas.png"))), kSelectionColour);
            return box.width() > 10 && box != notThis;
        });
        return box.translated(canvas.topLeft());
    }

    XServer x;
    TempFolder folder;
    TempFolder runtime;
    QProcessEnvironment env;
    std::unique_ptr<QProcess> program;
    QString mainWindow;
};

} // namespace

TEST_F(DesignerSession, InsertedAndMovedObjectsReachTheSavedStyleAndTheSheet) {
    // The style list shows the one style, selected; 修改样式 opens it in the designer.
    const QPoint origin = windowGeometry(mainWindow, env).topLeft();
    click(origin + QPoint(128 + 100, 352 + 35)); // its row in the style list
    click(origin + QPoint(11 + 55, 380 + 16));   // 修改样式
    const QString designer = waitForWindow(t::kTitle);
    ASSERT_FALSE(designer.isEmpty()) << "the designer did not open";
    const QRect window = windowGeometry(designer, env);
    ASSERT_GE(window.width(), 900);

    // Its tools, found in a picture of the toolbar row taken with the pointer away from it.
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()),
             QString::number(window.center().y())});
    QList<int> tools;
    poll([&] {
        tools = labelCentres(grab(QRect(window.x(), window.y() + 10, window.width(), 20),
                                  folder.file(QStringLiteral("toolbar.png"))));
        return tools.size() == kTools.size();
    });
    ASSERT_EQ(tools.size(), kTools.size())
        << "toolbar labels found at " << folder.file(QStringLiteral("toolbar.png")).toStdString();
    auto tool = [&](const QString &text) {
        return QPoint(window.x() + tools[kTools.indexOf(text)], window.y() + 20);
    };
    const QRect canvas(window.x() + 10, window.y() + 45, window.width() - 320, window.height() - 70);

    // A code picture, then the 姓名 field, chosen in the field menu with the arrow keys.
    click(tool(t::kInsertCode));
    const QRect pictureBox = waitForSelection(canvas);
    ASSERT_TRUE(pictureBox.isValid()) << "no code picture was selected";
    const int before = visibleWindows();
    click(tool(t::kInsertField));
    ASSERT_TRUE(poll([&] { return visibleWindows() > before; })) << "the field menu did not open";
    QThread::msleep(300); // the shown menu takes the keyboard; keys sent before would move the picture
    if (const QString dir = qEnvironmentVariable("KODRIX_SCREENSHOT_DIR"); !dir.isEmpty())
        grab(window, QDir(dir).filePath(QStringLiteral("designer-field-menu.png")));
    // The menu offers the card list's fields first, in its template's order.
    QStringList keys(fieldMenuDescriptions(ContentType::Mecard).indexOf(QStringLiteral("姓名")) + 1,
                     QStringLiteral("Down"));
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys +
            QStringList{QStringLiteral("Return")});
    const QRect memoBox = waitForSelection(canvas, pictureBox);
    ASSERT_TRUE(memoBox.isValid() && memoBox != pictureBox) << "no field memo was selected";

    // Drag the memo right and down by its middle, in small steps as a hand does.
    const QPoint grip = memoBox.center();
    const QPoint drop = grip + QPoint(300, 90);
    xdotool({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = grip + (drop - grip) * step / 10;
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(30);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const QRect movedBox = waitForSelection(canvas, memoBox);
    EXPECT_GT(movedBox.left(), memoBox.left() + 250) << "the memo follows the pointer";
    if (const QString dir = qEnvironmentVariable("KODRIX_SCREENSHOT_DIR"); !dir.isEmpty())
        grab(window, QDir(dir).filePath(QStringLiteral("designer-in-program.png")));

    // Ctrl+S saves (the title loses its mark); Escape closes the designer.
    const QString style = folder.file(QStringLiteral("样式文件/") + kStyle + QStringLiteral(".fr3"));
    const QByteArray original = folder.read(QStringLiteral("样式文件/") + kStyle + QStringLiteral(".fr3"));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(poll([&] {
        return !xdotool({QStringLiteral("getwindowname"), designer}).trimmed().endsWith(t::kUnsavedMark);
    })) << "Ctrl+S did not save";
    EXPECT_NE(folder.read(QStringLiteral("样式文件/") + kStyle + QStringLiteral(".fr3")), original);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(poll([&] { return findWindow(t::kTitle).isEmpty(); }))
        << "Escape did not close the saved designer";

    // Read back, the style holds both new objects; the memo is where the drag left it.
    auto saved = report::readFr3File(style);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    const report::Node *pageNode = saved->find(kSheetPageName);
    ASSERT_NE(pageNode, nullptr);
    const report::PageSetup page = report::pageSetup(*pageNode);
    const report::Node *memo = findNode(saved->root(), [](const report::Node &n) {
        return n.className() == QLatin1String("TfrxMemoView") &&
               n.attribute(QStringLiteral("Description")) == QStringLiteral("姓名");
    });
    const report::Node *code = findNode(saved->root(), [](const report::Node &n) {
        return n.className() == QLatin1String("TfrxPictureView") && n.name() != QLatin1String("Picture1") &&
               n.attribute(QStringLiteral("Description")) == QStringLiteral("二维码");
    });
    ASSERT_NE(memo, nullptr) << "the field memo was not saved";
    ASSERT_NE(code, nullptr) << "the code picture was not saved";
    const QRectF memoMm = pageRectMm(*memo, page);
    const QRectF codeMm = pageRectMm(*code, page);
    // Inserted in the view's middle beside the code (never on it), the memo then moved right and
    // down by what the pointer travelled (at about the width-fitting zoom).
    EXPECT_GT(memoMm.left() - page.leftMarginMm, 50) << memoMm.left();
    EXPECT_GT(memoMm.top() - page.topMarginMm, 20) << memoMm.top();
    EXPECT_TRUE(codeMm.isValid());

    // The program ends (the tool and the program never run at once); the sheet prints the
    // first record's name inside the moved memo, at its left edge.
    click(origin + QPoint(795 + 16, 20 + 16)); // 关闭
    ASSERT_TRUE(waitForEnd(*program, kWaitMs)) << "the close command did not end the program";
    const QString pdf = folder.file(QStringLiteral("sheet.pdf"));
    ASSERT_NO_FATAL_FAILURE(
        cli({QStringLiteral("sheet"), QStringLiteral("--style"), kStyle, QStringLiteral("--pdf"), pdf}));
    const QString words = runTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                   QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")},
                                  env);
    static const QRegularExpression word(QString::fromUtf8(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">张三</word>)re"));
    QList<QRectF> names;
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const auto m = it.next();
        names << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                        QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    ASSERT_EQ(names.size(), 1) << words.toStdString();
    const QRectF memoPt(memoMm.topLeft() * kPointsPerMm, memoMm.size() * kPointsPerMm);
    EXPECT_TRUE(memoPt.adjusted(-1, -1, 1, 1).contains(names.front()))
        << "张三 at (" << names.front().x() << ", " << names.front().y() << ") pt, the memo at ("
        << memoPt.x() << ", " << memoPt.y() << ") pt";
    EXPECT_NEAR(names.front().left(), memoPt.left(), 3) << "left-aligned text starts at the memo's left edge";

    // The inserted picture carries the first record's code.
    const QString prefix = folder.file(QStringLiteral("page"));
    constexpr int dpi = 200;
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
             pdf, prefix},
            env);
    const QImage printed(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(printed.isNull());
    const double dots = dpi / 25.4;
    const auto decoded =
        decodeQrBytes(printed.copy(QRectF(codeMm.topLeft() * dots, codeMm.size() * dots).toRect()));
    ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
    EXPECT_TRUE(QString::fromUtf8(*decoded).contains(QStringLiteral("张三"))) << decoded->toStdString();
}
