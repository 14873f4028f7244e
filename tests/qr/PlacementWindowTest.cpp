// The composition window and the generate command's flow on the offscreen platform.
#include "RunFixture.h"

#include "common/ui/Messages.h"
#include "qr/RunReport.h"
#include "qr/ui/GenerationFlow.h"
#include "qr/ui/PlacementWindow.h"
#include "qr/ui/RunReportDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Drives the placement window and the generation flow with synthetic events on the offscreen
// platform. Each placement request is answered by a callback queued on the window's waiting
// signal. That callback can run only inside an event loop that keeps turning while the user is
// awaited, since place returns only after it has acted. The Placement fixture records every
// user-facing message through MessageCapture. Flow adds a run fixture, live settings and a
// GenerationFlow parented to a shown window, and its run method blocks until ended is emitted.
// Tests then check positions, outcomes, the last message and the output folder.
QImage filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Sends the event straight to target without going through the queue. The changed button is always
// reported as the left one, while buttons gives the ones still held afterwards, so a release
// passes NoButton.
void mouse(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses on the code, moves the cursor by `by` and releases.
void dragCode(PlacementWindow &window, QPoint by) {
    QWidget *code = window.codeLabel();
    // Presses five pixels inside the label's top-left corner so the press lands on the code. The
    // pointer then moves through the halfway point before the end, so the window sees more than
    // one move during the drag.
    const QPoint start = code->mapToGlobal(QPoint(5, 5));
    mouse(code, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(code, QEvent::MouseMove, start + by / 2, Qt::LeftButton);
    mouse(code, QEvent::MouseMove, start + by, Qt::LeftButton);
    mouse(code, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}

// Asks `window` for a placement; `act` runs once it waits for the user.
std::optional<QPoint> ask(PlacementWindow &window, PlacementKind kind, const QImage &picture,
                          const QImage &code, const std::function<void()> &act) {
    // The connection is queued, so act is delivered only once place is already waiting in its
    // event loop, not from inside the emit.
    auto connection =
        QObject::connect(&window, &PlacementWindow::waiting, &window, act, Qt::QueuedConnection);
    const auto answer = window.place({kind, picture, code});
    // Disconnected at once so a later ask on the same window does not also run this act.
    QObject::disconnect(connection);
    return answer;
}

class Placement : public ::testing::Test {
  protected:
    QStringList messages;
    // Each message shown during a test is appended in order, so tests can check the last one or
    // the whole list.
    MessageCapture capture{[this](const QString &text) { messages << text; }};
};

} // namespace

TEST_F(Placement, DraggingKeepsTheCodeOnThePicture) {
    struct Case {
        const char *name;
        QSize picture;
        QPoint by;
        QPoint expected;
    };
    // The code is 100 × 100 and starts at (184, 144).
    const Case cases[] = {
        {"inside", {400, 300}, {10, -20}, {194, 124}},
        {"beyond the right and bottom edges: ends at them", {400, 300}, {500, 400}, {300, 200}},
        {"beyond the left and top edges: stops at 0", {400, 300}, {-500, -400}, {0, 0}},
        {"exactly to the corner", {400, 300}, {116, 56}, {300, 200}},
        {"code larger than the picture: top-left corner", {80, 60}, {30, 30}, {0, 0}},
        // The test screen is 800 × 600: the window shows this picture at a third of its size.
        {"picture three times the screen: the pointer's way counts thrice",
         {2400, 1800},
         {20, -10},
         {244, 114}},
        {"picture three times the screen: still ends at its edges", {2400, 1800}, {900, 900}, {2300, 1700}},
    };
    // The result is clamped so that x stays within 0..width − 100 and y within 0..height − 100.
    // For example, (184,144)+(10,−20) gives (194,124), while 184+500 is held at 400−100 = 300. At
    // 2400 × 1800 the drag (20,−10) becomes (60,−30) in picture pixels, giving (244,114), and the
    // far corner is (2300,1700).
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, because a window keeps the last position and would start the
        // next case from it.
        PlacementWindow window;
        const auto answer = ask(window, PlacementKind::Background, filled(c.picture, qRgb(200, 220, 250)),
                                filled({100, 100}, qRgb(0, 0, 0)), [&] {
                                    dragCode(window, c.by);
                                    // Return confirms the dragged position; the answer is read
                                    // only after this.
                                    QTest::keyClick(&window, Qt::Key_Return);
                                });
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expected);
    }
}

TEST_F(Placement, EnterConfirmsClosingCancelsAndThePositionIsKept) {
    PlacementWindow window;
    const QImage picture = filled({400, 300}, qRgb(250, 240, 200));
    const QImage code = filled({90, 90}, qRgb(0, 0, 0));
    EXPECT_EQ(window.windowTitle(), run_text::kPlacementCaption);
    EXPECT_EQ(window.codeLabel()->cursor().shape(), Qt::PointingHandCursor);

    auto confirmed = ask(window, PlacementKind::Colour, picture, code, [&] {
        EXPECT_EQ(window.pictureLabel()->size(), QSize(400, 300)) << "the picture at its natural size";
        // In the 400 × 300 picture the 90 × 90 code also starts at (184,144), and the drag (−20,6)
        // takes it to (164,150).
        EXPECT_EQ(window.codePosition(), QPoint(184, 144)) << "the first time";
        dragCode(window, {-20, 6});
        QTest::keyClick(&window, Qt::Key_Enter);
    });
    EXPECT_EQ(confirmed, QPoint(164, 150));
    EXPECT_EQ(messages, QStringList{run_text::kColourPrompt});

    // Asked again, the same window starts from the confirmed (164,150). Closing it instead of
    // pressing a key makes place return no value, and the prompt shown follows the kind that was
    // asked for.
    auto cancelled = ask(window, PlacementKind::Background, picture, code, [&] {
        EXPECT_EQ(window.codePosition(), QPoint(164, 150)) << "where the code was left";
        window.close();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(messages.last(), run_text::kBackgroundPrompt);
}

namespace {

// The generate command over a fixture's records, waiting for its end.
class Flow : public Placement {
  protected:
    // The record callback fills the request with the record count and an accessor that indexes
    // fixture.records by row. The records must therefore stay alive and in place while a run reads
    // them.
    Flow() : live(fixture.settings) {
        window.show();
        flow = std::make_unique<GenerationFlow>(
            GenerationFlow::Sources{&live,
                                    fixture.programFolder(),
                                    [this](RunRequest &request) {
                                        request.recordCount = static_cast<int>(fixture.records.size());
                                        request.recordAt = [this](int row) -> const Record & {
                                            return fixture.records[static_cast<size_t>(row)];
                                        };
                                    },
                                    {}},
            &window);
    }
    // Starts the command; returns the outcome once the closing report has been shown.
    std::optional<RunOutcome> run() {
        std::optional<RunOutcome> outcome;
        QEventLoop loop;
        // ended stores the outcome and quits the local loop. The loop is the connection's context,
        // so the connection goes away when run returns.
        QObject::connect(flow.get(), &GenerationFlow::ended, &loop, [&](const RunOutcome &o) {
            outcome = o;
            loop.quit();
        });
        flow->start();
        // If start leaves the flow stopped, the loop is skipped, and outcome has a value only if
        // ended fired during start. Otherwise the progress dialog must already be visible, and a
        // 60-second timer bounds a stalled run, which then returns an empty outcome.
        if (flow->isRunning()) {
            EXPECT_TRUE(flow->progressDialog() && flow->progressDialog()->isVisible());
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return outcome;
    }
    // Declared before live because live is built from fixture.settings, and members are
    // constructed in declaration order.
    RunFixture fixture;
    LiveSettings live;
    QWidget window;
    std::unique_ptr<GenerationFlow> flow;
};

} // namespace

TEST_F(Flow, PlacedOnceThenMadeAndReadBackWithTheClosingMessage) {
    for (int i = 0; i < 6; ++i)
        fixture.records.push_back(textRecord(QStringLiteral("记录%1").arg(i), QString::number(i)));
    live.edit([&](Settings &s) {
        s.backcolorfrom = ColourSource::Picture;
        s.backcolorpicture =
            fixture.savePicture(QStringLiteral("背景.jpg"), filled({500, 420}, qRgb(255, 250, 220)));
    });
    // Counts placement requests and accepts each one at its default position with Return. Six
    // records sharing one background picture must cause a single request.
    int asked = 0;
    QObject::connect(
        flow->placementWindow(), &PlacementWindow::waiting, flow->placementWindow(),
        [&] {
            ++asked;
            QTest::keyClick(flow->placementWindow(), Qt::Key_Return);
        },
        Qt::QueuedConnection);

    const auto outcome = run();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(asked, 1) << "asked once per run";
    EXPECT_EQ(outcome->run.made, 6);
    ASSERT_TRUE(outcome->readBack);
    EXPECT_EQ(outcome->readBack->exact, 6);
    ASSERT_FALSE(messages.isEmpty());
    // The last message must start with the run's completion text and carry the read-back line for
    // 6 of 6.
    EXPECT_TRUE(messages.last().startsWith(outcome->run.completionMessage()))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(run_text::kReadBackExact.arg(6).arg(6)))
        << messages.last().toStdString();
}

TEST_F(Flow, ClosingThePlacementWindowCancelsAndLeavesTheFolderAlone) {
    // A file already in the output folder must survive a run cancelled at placement untouched.
    fixture.temp().write(QStringLiteral("二维码/旧.JPG"), "old");
    fixture.records = {textRecord(QStringLiteral("一"), QStringLiteral("1"))};
    live.edit([&](Settings &s) {
        s.codecolorfrom = ColourSource::Picture;
        s.codecolorpicture =
            fixture.savePicture(QStringLiteral("颜色.bmp"), filled({400, 400}, qRgb(200, 0, 0)));
    });
    QObject::connect(
        flow->placementWindow(), &PlacementWindow::waiting, flow->placementWindow(),
        [&] { flow->placementWindow()->close(); }, Qt::QueuedConnection);
    EXPECT_FALSE(run());
    EXPECT_EQ(messages.last(), run_text::kCancelledBeforeStart);
    EXPECT_EQ(fixture.output(QStringLiteral("旧.JPG")), "old");
    EXPECT_FALSE(QFileInfo::exists(fixture.outputFolder() + QStringLiteral("1.JPG")));
}

TEST_F(Flow, RecordsWithoutAPictureAreListedInAScrollableReport) {
    // The second record gets no picture and must appear in the report as row 2 with its text and
    // an empty last field.
    fixture.records = {textRecord(QStringLiteral("好"), QStringLiteral("ok")),
                       textRecord(QStringLiteral("坏"), QStringLiteral("../escape"))};
    live.edit([](Settings &s) { s.verifypictures = false; });
    QString shown;
    // Each visible RunReportDialog among the top-level widgets has its text saved and is then
    // accepted to close it. The 20 ms poll below keeps looking while run waits.
    auto closeReport = [&shown] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *report = qobject_cast<RunReportDialog *>(top); report && report->isVisible()) {
                shown = report->textField()->toPlainText();
                report->accept();
            }
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, closeReport);
    poll.start(20);
    const auto outcome = run();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->readBack) << "the check is off in the settings";
    EXPECT_TRUE(shown.startsWith(outcome->run.completionMessage())) << shown.toStdString();
    EXPECT_TRUE(shown.contains(run_text::kRecordLine.arg(2).arg(QStringLiteral("../escape"), QString())));
    EXPECT_FALSE(shown.contains(run_text::kReadBackExact.arg(1).arg(1))) << "no read-back line";
}

TEST_F(Flow, TheProgressDialogCountsAndItsCancelStopsBetweenRecords) {
    // 3000 records keep the run going long enough for progress to be reported before it finishes.
    for (int i = 0; i < 3000; ++i)
        fixture.records.push_back(textRecord(QString::number(i), QString::number(i)));
    QString label;
    QObject::connect(&flow->controller(), &GenerationController::progress, &window, [&] {
        QProgressDialog *progress = flow->progressDialog();
        // Only the first progress signal acts: label stays empty until then, so the button is
        // clicked exactly once.
        if (!progress || !label.isEmpty())
            return;
        label = progress->labelText();
        // The dialog's only push button is found by type and clicked, which cancels the run.
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    const auto outcome = run();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(label.startsWith(run_text::kMaking + QStringLiteral("（"))) << label.toStdString();
    EXPECT_TRUE(label.endsWith(QStringLiteral("/3000）"))) << label.toStdString();
    EXPECT_TRUE(outcome->run.cancelled);
    // Cancelling between records leaves fewer than 3000 made and no read-back, and the flow drops
    // its progress dialog afterwards.
    EXPECT_LT(outcome->run.made, 3000);
    EXPECT_FALSE(outcome->readBack);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(run_text::kMakingCancelled)) << messages.last().toStdString();
    EXPECT_EQ(flow->progressDialog(), nullptr);
}
