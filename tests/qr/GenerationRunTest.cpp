// Whole runs on a temporary program folder with the built encoder modules.
#include "RunFixture.h"

#include "picture/PictureFiles.h"
#include "qr/OutputFolder.h"
#include "qr/QrDecode.h"
#include "qr/RunTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// Returns a marker in place of bytes when the file cannot be loaded or holds no code, so a
// mismatch shows which step failed.
QByteArray decodedFile(const QString &path) {
    auto picture = loadpic(path);
    if (!picture || picture->isNull())
        return "<unreadable>";
    auto bytes = decodeQrBytes(*picture);
    return bytes ? *bytes : QByteArray("<no code>");
}

// Answers with fixed points and remembers what it was shown.
class CountingPlacement final : public PlacementProvider {
  public:
    // Defaults to the point (7, 11); passing no point makes every request a cancel.
    explicit CountingPlacement(std::optional<QPoint> answer = QPoint(7, 11)) : answer_(answer) {}
    std::optional<QPoint> place(const PlacementRequest &request) override {
        ++calls;
        // Keeps only the last request's code picture, so a test asserting one call sees the
        // picture it was shown.
        shown = request.code;
        return answer_;
    }
    int calls = 0;
    QImage shown;

  private:
    std::optional<QPoint> answer_;
};

// Every file under `folder` with its bytes.
// The files under `folder`, the run's picture list left out.
std::map<QString, QByteArray> filesUnder(const QString &folder) {
    std::map<QString, QByteArray> files;
    // Hidden files are listed too, so a stray hidden file, such as a ".JPG" left by an empty name,
    // would show.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Keys are paths with the folder's text cut from the front, e.g. "二维码/good.JPG" under the
        // temporary folder.
        if (it.fileName() != kPictureListName && file.open(QIODevice::ReadOnly))
            files[file.fileName().mid(folder.size())] = file.readAll();
    }
    return files;
}

class GenerationRun : public ::testing::Test {
  protected:
    // The output folder ends with a separator, as plain concatenation with a file name needs.
    QString out(const QString &name) const { return fixture.outputFolder() + name; }
    RunFixture fixture;
};

} // namespace

TEST_F(GenerationRun, RecordsThatFailAreReportedAndTheRunGoesOn) {
    // 3000 copies of one Chinese character, beyond what one code can hold.
    const QString tooLong = QString(3000, QChar(u'码'));
    const QString longName = QString(300, QLatin1Char('n'));
    struct Row {
        QString text;
        QString fileName;
        bool made;
    };
    // Rows are 1-based in the run's reports: row 1 is sub/one and row 11 is x..y.
    const Row rows[] = {
        {QStringLiteral("一"), QStringLiteral("sub/one"), false},
        {QStringLiteral("二"), QStringLiteral("..\\two"), false},
        {QStringLiteral("三"), QStringLiteral("a\0b"), false}, // would be cut at the zero
        {QStringLiteral("四"), QStringLiteral("good"), true},
        {QStringLiteral("五"), QStringLiteral("back\\slash"), false},
        {tooLong, QStringLiteral("too long"), false}, // beyond the capacity of a code
        {QString(20'000'000, QLatin1Char('x')), QStringLiteral("huge"), false}, // refused at once
        {QStringLiteral("七"), longName, false},              // a file name the file system refuses
        {QString(), QStringLiteral("empty"), true},           // no payload: skipped, not a failure
        {QStringLiteral("九"), QString(), false},             // no name: not a hidden ".JPG"
        {QStringLiteral("十"), QStringLiteral("x..y"), true}, // dots without a separator stay inside
    };
    for (const Row &row : rows)
        fixture.records.push_back(textRecord(row.text, row.fileName));

    const auto run = runGeneration(fixture.request());
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    // 11 records, 10 with a payload because row 9 is empty, and 2 made, rows 4 and 11; row 9 is
    // neither made nor failed.
    EXPECT_FALSE(run->complete());
    EXPECT_EQ(run->recordCount, 11);
    EXPECT_EQ(run->withPayload, 10);
    EXPECT_EQ(run->made, 2);
    std::vector<int> failedRows;
    for (const RecordFailure &failure : run->failures) {
        failedRows.push_back(failure.row);
        // Failure rows are 1-based, hence row - 1 into the table; the failure keeps the record's
        // file name unchanged, zero included.
        EXPECT_EQ(failure.filename, rows[failure.row - 1].fileName);
        EXPECT_FALSE(failure.reason.isEmpty());
    }
    EXPECT_EQ(failedRows, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 10}));
    const QString report = run->problemReport();
    // The zero in row 3's name must not reach the report text itself.
    EXPECT_FALSE(report.contains(QChar(u'\0')));
    // File names with control characters are shown escaped.
    const QString zeroName = QStringLiteral("a\\x00b");
    const QString lines[] = {
        run_text::kMadeOfNeeded.arg(10).arg(2) + run_text::kFullStop,
        run_text::kRecordLine.arg(1).arg(QStringLiteral("sub/one"),
                                         run_text::kFileNameHasSeparator.arg(QStringLiteral("sub/one"))),
        run_text::kRecordLine.arg(3).arg(zeroName, run_text::kFileNameHasZero.arg(zeroName)),
        run_text::kRecordLine.arg(7).arg(QStringLiteral("huge"), run_text::kContentTooLong),
        run_text::kRecordLine.arg(10).arg(QString(), run_text::kFileNameEmpty),
    };
    for (const QString &line : lines)
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
    // A run that made at least one picture still says where it saved them, even with failures.
    EXPECT_EQ(run->completionMessage(), run_text::kDoneSavedIn + fixture.outputFolder());

    EXPECT_EQ(decodedFile(out(QStringLiteral("good.JPG"))), QStringLiteral("四").toUtf8());
    EXPECT_EQ(decodedFile(out(QStringLiteral("x..y.JPG"))), QStringLiteral("十").toUtf8());
    // Only the encoder modules and the two pictures exist anywhere under the temporary folder, so
    // no name with separators or ".." wrote outside the output folder.
    const auto files = filesUnder(fixture.temp().path());
    for (const auto &[name, bytes] : files)
        EXPECT_TRUE(name.endsWith(u".dll") || name == u"二维码/good.JPG" || name == u"二维码/x..y.JPG")
            << name.toStdString();
}

TEST_F(GenerationRun, ARunThatMakesNothingDoesNotSayItIsDone) {
    fixture.records.push_back(textRecord(QStringLiteral("一"), QString()));
    const auto run = runGeneration(fixture.request());
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_FALSE(run->complete());
    // With nothing made, the completion message must not carry the saved-in text.
    EXPECT_FALSE(run->completionMessage().contains(run_text::kDoneSavedIn))
        << run->completionMessage().toStdString();
}

TEST_F(GenerationRun, TheLaterOfTwoRecordsWithOneNameWins) {
    QStringList everyThirdAlike; // eight records share one name: one file stays, seven pictures were replaced
    for (int i = 0; i < 24; ++i)
        everyThirdAlike << (i % 3 == 0 ? QStringLiteral("同名") : QString::number(i));
    struct Case {
        const char *what;
        QStringList names;
        std::vector<int> replacedRows;
    };
    const Case cases[] = {
        {"names that differ only in case are two files", {"A", "a", "A"}, {1}},
        {"every third of 24 records named alike", everyThirdAlike, {1, 4, 7, 10, 13, 16, 19}},
    };
    std::optional<RunSummary> run;
    for (const Case &c : cases) {
        fixture.records.clear();
        for (int i = 0; i < c.names.size(); ++i)
            fixture.records.push_back(textRecord(QStringLiteral("第%1条").arg(i), c.names[i]));
        auto made = runGeneration(fixture.request(nullptr, 4));
        ASSERT_TRUE(made.ok()) << made.error().toStdString();
        run = *made;
        EXPECT_TRUE(run->complete()) << c.what;
        // 3 - 1 = 2 files made in the first case, 24 - 7 = 17 in the second.
        EXPECT_EQ(run->made, c.names.size() - static_cast<int>(c.replacedRows.size())) << c.what;
        // Replaced pictures leave no file behind: the folder holds exactly the made pictures.
        EXPECT_EQ(static_cast<int>(filesUnder(fixture.outputFolder()).size()), run->made) << c.what;
        std::vector<int> replacedRows;
        for (const RecordFailure &replaced : run->replaced)
            replacedRows.push_back(replaced.row);
        EXPECT_EQ(replacedRows, c.replacedRows) << c.what;
    }
    // The last case's pictures.
    EXPECT_TRUE(run->problemReport().contains(
        run_text::kRecordLine.arg(19).arg(QStringLiteral("同名"), run_text::kReplacedByRow.arg(22))))
        << run->problemReport().toStdString();
    // Row 22 is record index 21, and the texts use the index, so the kept "同名" file reads 第21条.
    EXPECT_EQ(decodedFile(out(QStringLiteral("同名.JPG"))), QStringLiteral("第21条").toUtf8());
    // File "22" is record index 22, row 23, which shares no name.
    EXPECT_EQ(decodedFile(out(QStringLiteral("22.JPG"))), QStringLiteral("第22条").toUtf8());
}

TEST_F(GenerationRun, ParallelWritesTheSameFilesAsOneByOne) {
    fixture.settings.selectlogo = fixture.savePicture(QStringLiteral("logo.bmp"),
                                                      gradient(80, 80, qRgb(255, 255, 255), qRgb(200, 0, 0)));
    fixture.settings.logotransparent = true;
    fixture.settings.codecolorfrom = ColourSource::Picture;
    fixture.settings.codecolorpicture = fixture.savePicture(
        QStringLiteral("颜色.jpg"), gradient(360, 320, qRgb(0, 0, 120), qRgb(120, 0, 60)));
    fixture.settings.backcolorfrom = ColourSource::Picture;
    fixture.settings.codewhitetransparent = true;
    fixture.settings.backcolorpicture = fixture.savePicture(
        QStringLiteral("背景.bmp"), gradient(400, 380, qRgb(255, 250, 220), qRgb(220, 250, 255)));
    // Names run from 0 to 24 and then 0 to 4 again, so 30 records leave 25 files.
    for (int i = 0; i < 30; ++i)
        fixture.records.push_back(textRecord(QStringLiteral("并行 %1 😀").arg(i), QString::number(i % 25)));

    std::map<QString, QByteArray> results[2];
    for (int pass = 0; pass < 2; ++pass) {
        CountingPlacement placement;
        // The first pass passes 1 and the second 4 as request's second argument; both must give
        // the same files.
        const auto run = runGeneration(fixture.request(&placement, pass == 0 ? 1 : 4));
        ASSERT_TRUE(run.ok()) << run.error().toStdString();
        EXPECT_TRUE(run->complete());
        // Placements are asked once per run, whatever the number passed, and in the same order in
        // both passes.
        EXPECT_EQ(placement.calls, 2); // the colour placement, then the background placement
        results[pass] = filesUnder(fixture.outputFolder());
    }
    EXPECT_EQ(results[0].size(), 25u);
    // Byte-for-byte equal files, so the parallel run's results do not depend on the order in which
    // records finish.
    EXPECT_TRUE(results[0] == results[1]);
}

TEST_F(GenerationRun, PlacementIsAskedOnceOnTheFirstRecordWithAPayload) {
    fixture.settings.codecolorfrom = ColourSource::Picture;
    fixture.settings.codecolorpicture =
        fixture.savePicture(QStringLiteral("颜色.bmp"), gradient(300, 300, qRgb(0, 0, 0), qRgb(0, 0, 160)));
    // The first two records have no payload, so the placement must be shown the code of the third.
    fixture.records = {textRecord(QString(), QStringLiteral("e1")),
                       textRecord(QString(), QStringLiteral("e2")),
                       textRecord(QStringLiteral("第一个"), QStringLiteral("a")),
                       textRecord(QStringLiteral("第二个"), QStringLiteral("b"))};
    CountingPlacement placement;
    const auto run = runGeneration(fixture.request(&placement));
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_EQ(placement.calls, 1);
    // The picture shown for placement decodes to the third record's text.
    EXPECT_EQ(decodeQrBytes(placement.shown).value(), QStringLiteral("第一个").toUtf8());
    EXPECT_EQ(run->withPayload, 2);
    EXPECT_EQ(run->made, 2);
    // A record without a payload writes no file.
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("e1.JPG"))));
    EXPECT_EQ(decodedFile(out(QStringLiteral("b.JPG"))), QStringLiteral("第二个").toUtf8());
}

TEST_F(GenerationRun, CancelledPlacementTouchesNothing) {
    fixture.temp().write(QStringLiteral("二维码/旧.JPG"), "old");
    fixture.settings.backcolorfrom = ColourSource::Picture;
    fixture.settings.backcolorpicture = fixture.savePicture(
        QStringLiteral("背景.jpg"), gradient(320, 300, qRgb(255, 255, 230), qRgb(230, 255, 255)));
    fixture.records = {textRecord(QStringLiteral("内容"), QStringLiteral("1"))};
    // Answering no point cancels the run at its placement.
    CountingPlacement placement(std::nullopt);
    const auto run = runGeneration(fixture.request(&placement));
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_TRUE(run->cancelled);
    EXPECT_FALSE(run->complete());
    // The old picture survives, so the folder is emptied only after the placement is answered.
    EXPECT_EQ(fixture.output(QStringLiteral("旧.JPG")), "old");
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("1.JPG"))));
}

TEST_F(GenerationRun, ProgressIsReportedAndCanCancel) {
    // Distinct names run as separate tasks; one shared name is one chain of records, which
    // must stop between its records as well.
    for (bool oneName : {false, true}) {
        SCOPED_TRACE(oneName ? "one file name" : "distinct file names");
        fixture.records.clear();
        for (int i = 0; i < 3000; ++i)
            fixture.records.push_back(
                textRecord(QString::number(i), oneName ? QStringLiteral("same") : QString::number(i)));
        std::vector<int> seen;
        RunRequest request = fixture.request(nullptr, 1);
        // Returning false asks the run to stop; here it does so at the very first report.
        request.progress = [&seen](int done, int total) {
            EXPECT_EQ(total, 3000);
            seen.push_back(done);
            return false;
        };
        const auto run = runGeneration(request);
        ASSERT_TRUE(run.ok()) << run.error().toStdString();
        EXPECT_TRUE(run->cancelled);
        EXPECT_LT(run->made, 3000);
        ASSERT_FALSE(seen.empty());
        // Reports arrive in non-decreasing order even when records finish out of order.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        // The last report is the final state: every row done wrote a picture, counted as a
        // file made or as one a later row of the same name replaced.
        EXPECT_EQ(seen.back(), run->made + static_cast<int>(run->replaced.size()));
    }
}

TEST_F(GenerationRun, MissingModulesRefuseTheRunBeforeEmptying) {
    fixture.temp().write(QStringLiteral("二维码/旧.JPG"), "old");
    // Removes one encoder module from the temporary program folder before the run.
    QFile::remove(fixture.temp().file(QStringLiteral("PtQREncode.dll")));
    fixture.records = {textRecord(QStringLiteral("内容"), QStringLiteral("1"))};
    const auto run = runGeneration(fixture.request());
    ASSERT_FALSE(run.ok());
    // The refusal names the missing module, and it comes before the output folder is emptied.
    EXPECT_TRUE(run.error().contains(QStringLiteral("PtQREncode.dll")));
    EXPECT_EQ(fixture.output(QStringLiteral("旧.JPG")), "old");
}
