// The run as a window drives it: checks and placements on the caller's thread, the pictures
// and their read-back on workers, with progress and cancel.
#include "RunFixture.h"

#include "qr/GenerationController.h"
#include "qr/ReadBack.h"
#include "qr/RunReport.h"
#include "qr/RunTexts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Placement provider that declines every request and remembers the thread it was asked on, so a
// test can see where the controller asks for placements.
class NoPlacement final : public PlacementProvider {
  public:
    // Returning no point is what the start below reports as Start::Cancelled, so this provider
    // cancels any run that needs a placement.
    std::optional<QPoint> place(const PlacementRequest &) override {
        askedOn = QThread::currentThread();
        return std::nullopt;
    }
    // Stays null until place is called, so a null value also shows that no placement was asked.
    QThread *askedOn = nullptr;
};

// What the controller's signals delivered during one run; outcome stays empty if finished never
// arrived.
struct Observed {
    std::optional<RunOutcome> outcome;
    std::vector<std::pair<GenerationController::Phase, int>> reports; // phase and done
    // Indexed by static_cast<int>(phase), one slot per phase; -1 marks a phase that sent no
    // report.
    int lastTotal[2] = {-1, -1};
};

// Starts a run and lets the event loop turn until it ends.
Observed runToEnd(GenerationController &controller, RunRequest request, bool readBack,
                  bool cancelAtOnce = false) {
    Observed seen;
    QEventLoop loop;
    // Both connections use the loop as their context, so they end when the loop goes out of scope
    // at return; the lambdas capture locals by reference and must not outlive them.
    QObject::connect(&controller, &GenerationController::progress, &loop,
                     [&](GenerationController::Phase phase, int done, int total) {
                         seen.reports.emplace_back(phase, done);
                         seen.lastTotal[static_cast<int>(phase)] = total;
                         // Cancelling at the first report makes the run stop as soon as it has
                         // begun reporting.
                         if (cancelAtOnce)
                             controller.cancel();
                     });
    QObject::connect(&controller, &GenerationController::finished, &loop, [&](const RunOutcome &outcome) {
        seen.outcome = outcome;
        loop.quit();
    });
    // A refused start fails the expectation with its error text; only a Running start waits, so a
    // start that returns Cancelled leaves outcome empty.
    auto started = controller.start(std::move(request), readBack);
    EXPECT_TRUE(started.ok()) << started.error().toStdString();
    if (started && *started == GenerationController::Start::Running) {
        // Bounds the wait at 60 seconds; a run that never finishes then leaves outcome empty and
        // the caller's ASSERT fails instead of the test hanging.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents(); // queued progress reports still on their way
    return seen;
}

class Controller : public ::testing::Test {
  protected:
    // Appends count text records whose payload is prefix plus the index and whose file name is the
    // index, e.g. count 2 gives "码0" named "0" and "码1" named "1".
    void addTexts(int count, const QString &prefix = QStringLiteral("码")) {
        for (int i = 0; i < count; ++i)
            fixture.records.push_back(textRecord(prefix + QString::number(i), QString::number(i)));
    }
    RunFixture fixture;
    GenerationController controller;
};

} // namespace

TEST_F(Controller, MakesThePicturesThenReadsThemBack) {
    addTexts(12);
    // The empty payload makes 13 rows with 12 pictures: totals count every row, made counts only
    // rows with a payload.
    fixture.records.push_back(textRecord(QString(), QStringLiteral("空"))); // no payload, no picture
    const Observed seen = runToEnd(controller, fixture.request(), true);
    ASSERT_TRUE(seen.outcome);
    EXPECT_TRUE(seen.outcome->run.complete());
    EXPECT_EQ(seen.outcome->run.made, 12);
    ASSERT_TRUE(seen.outcome->readBack);
    EXPECT_EQ(seen.outcome->readBack->checked, 12);
    EXPECT_EQ(seen.outcome->readBack->exact, 12);
    EXPECT_TRUE(seen.outcome->readBack->failures.empty());
    // Both phases report, each ending with every row done.
    EXPECT_EQ(seen.lastTotal[0], 13);
    EXPECT_EQ(seen.lastTotal[1], 13);
    ASSERT_FALSE(seen.reports.empty());
    // The read-back phase reports last, and its final report has all 13 rows done, the empty row
    // included.
    EXPECT_EQ(seen.reports.back(), std::make_pair(GenerationController::Phase::ReadingBack, 13));
    EXPECT_FALSE(controller.isRunning());
}

TEST_F(Controller, ReadBackIsLeftOutWhenTurnedOffOrCancelled) {
    addTexts(3000);
    // 3000 rows keep the run busy long enough for the cancel from the first progress report to
    // land before it ends.
    const Observed cancelled = runToEnd(controller, fixture.request(nullptr, 1), true, true);
    ASSERT_TRUE(cancelled.outcome);
    EXPECT_TRUE(cancelled.outcome->run.cancelled);
    EXPECT_LT(cancelled.outcome->run.made, 3000);
    EXPECT_FALSE(cancelled.outcome->readBack) << "a cancelled run's pictures are not read back";

    // Reuses the first three records for a second, uncancelled run with read-back turned off.
    fixture.records.resize(3);
    const Observed off = runToEnd(controller, fixture.request(), false);
    ASSERT_TRUE(off.outcome);
    EXPECT_TRUE(off.outcome->run.complete());
    EXPECT_FALSE(off.outcome->readBack);
}

TEST_F(Controller, RefusedOrCancelledBeforeStartLeavesTheFolderAlone) {
    // A picture already in the output folder, which must still be there after the refused and the
    // cancelled start.
    fixture.temp().write(QStringLiteral("二维码/旧.JPG"), "old");
    addTexts(2);

    // A height taken from non-numeric text is refused by start itself with kSizeNotWhole, before
    // any picture or placement.
    fixture.settings.height = sizeFromText(QStringLiteral("abc"));
    auto refused = controller.start(fixture.request(), true);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), run_text::kSizeNotWhole);

    fixture.settings.height = 300;
    // A background taken from a picture needs a placement, which NoPlacement declines.
    fixture.settings.backcolorfrom = ColourSource::Picture;
    fixture.settings.backcolorpicture = fixture.savePicture(
        QStringLiteral("背景.jpg"), gradient(320, 300, qRgb(255, 255, 230), qRgb(230, 255, 255)));
    NoPlacement placement;
    auto cancelled = controller.start(fixture.request(&placement), true);
    ASSERT_TRUE(cancelled.ok()) << cancelled.error().toStdString();
    // The placement is asked inside start, so the cancel comes back as start's own result rather
    // than through finished.
    EXPECT_EQ(*cancelled, GenerationController::Start::Cancelled);
    EXPECT_EQ(placement.askedOn, QThread::currentThread()) << "placements are asked on the caller's thread";
    EXPECT_EQ(fixture.output(QStringLiteral("旧.JPG")), "old");
    EXPECT_FALSE(controller.isRunning());
}

// The read-back of the window and of `verify`, over every picture type the run writes.
TEST(ReadBack, FindsMissingAndWrongPicturesAndChecksOnlyTheLastOfOneName) {
    for (const PictureType type : kPictureTypes) {
        const QString ending = pictureTypeSuffix(type);
        SCOPED_TRACE(ending.toStdString());
        RunFixture fixture;
        fixture.settings.picturetype = type;
        // Rows 1 to 5 are named a, b, c, a, d; row 4 reuses "a", so row 1's picture is replaced by
        // it.
        fixture.records = {textRecord(QStringLiteral("甲"), QStringLiteral("a")),
                           textRecord(QStringLiteral("乙"), QStringLiteral("b")),
                           textRecord(QStringLiteral("丙"), QStringLiteral("c")),
                           textRecord(QStringLiteral("丁"), QStringLiteral("a")),
                           textRecord(QStringLiteral("戊"), QStringLiteral("d"))};
        const auto run = runGeneration(fixture.request());
        ASSERT_TRUE(run.ok() && run->complete()) << run.error().toStdString();
        // b is gone, c carries d's code; the first "a" was replaced by the later one and is not checked.
        const QString out = fixture.outputFolder();
        ASSERT_TRUE(QFile::remove(out + QStringLiteral("b") + ending));
        ASSERT_TRUE(QFile::remove(out + QStringLiteral("c") + ending));
        ASSERT_TRUE(QFile::copy(out + QStringLiteral("d") + ending, out + QStringLiteral("c") + ending));

        ReadBackRequest request;
        request.settings = fixture.settings;
        request.recordCount = static_cast<int>(fixture.records.size());
        // recordAt takes a 0-based index, while failures report 1-based rows: the missing "b" is
        // index 1 and row 2.
        request.recordAt = [&](int row) -> const Record & {
            return fixture.records[static_cast<size_t>(row)];
        };
        ReadBackSummary summary = readBackPictures(request);
        // Row 1 is replaced and not checked, leaving rows 2 to 5: 2 is missing, 3 holds d's code,
        // 4 and 5 are exact.
        EXPECT_EQ(summary.checked, 4);
        EXPECT_EQ(summary.exact, 2);
        ASSERT_EQ(summary.failures.size(), 2u);
        EXPECT_EQ(summary.failures[0].row, 2);
        EXPECT_EQ(summary.failures[0].reason,
                  run_text::kPictureMissing.arg(out + QStringLiteral("b") + ending));
        EXPECT_EQ(summary.failures[1].row, 3);
        EXPECT_EQ(summary.failures[1].reason,
                  run_text::kPictureDiffers.arg(out + QStringLiteral("c") + ending));

        // The counts show skipRows holds 0-based indices: skipping 1 and 2 drops rows 2 and 3, so
        // only rows 4 and 5 are checked, both exact.
        request.skipRows = {1, 2}; // rows the run already reported
        summary = readBackPictures(request);
        EXPECT_EQ(summary.checked, 2);
        EXPECT_TRUE(summary.failures.empty());
    }
}

TEST(ClosingReport, ControlCharactersInFileNamesAreShownEscapedInEveryRecordLine) {
    RunOutcome outcome;
    outcome.run.withPayload = 3;
    outcome.run.made = 1;
    // Each entry is row, file name and reason; the three lists together give one record line each.
    outcome.run.failures = {{1, QStringLiteral("a\x01z"), QStringLiteral("没有生成")}};
    outcome.run.replaced = {{2, QStringLiteral("c\x1b"), QStringLiteral("被替换")}};
    outcome.readBack = ReadBackSummary{};
    outcome.readBack->failures = {{3, QStringLiteral("d\te"), QStringLiteral("图片不存在")}};

    const QString text = closingReport(outcome).text;
    // Control characters appear as \x with two hex digits, the tab included as \x09.
    const QString lines[] = {
        run_text::kRecordLine.arg(1).arg(QStringLiteral("a\\x01z"), QStringLiteral("没有生成")),
        run_text::kRecordLine.arg(2).arg(QStringLiteral("c\\x1b"), QStringLiteral("被替换")),
        run_text::kRecordLine.arg(3).arg(QStringLiteral("d\\x09e"), QStringLiteral("图片不存在")),
    };
    for (const QString &line : lines)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    // No raw control character may remain anywhere in the report, not only in the record lines.
    for (QChar c : {QChar(0x01), QChar(0x1b), QChar(u'\t')})
        EXPECT_FALSE(text.contains(c)) << text.toStdString();
}
