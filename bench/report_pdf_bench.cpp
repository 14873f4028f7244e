// 1,000 records on a label style three across an A4 page, each label a 300 × 300 JPEG code
// picture read from its file while the page is painted and a memo with the record's file name,
// laid out and written to PDF.
// Targets on a 2-core machine: under 3 s, a PDF under 10 MB, a peak below 200 MB.
//
//   report_pdf_bench [--records N] [--keep OUT.pdf]
#include "ReportFixture.h"
#include "picture/PictureFiles.h"
#include "report/Document.h"
#include "report/Layout.h"
#include "report/ObjectStyle.h"
#include "report/PdfOutput.h"
#include "report/ReportMessages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

using namespace kodrix::report;

namespace {

// User plus system time of the whole process (RUSAGE_SELF), so work done on any of its threads
// counts; the microsecond parts are added and divided by 1e6.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ru_maxrss is the process's high-water mark and never goes down, so the reading taken before
// layout includes what writing the pictures cost.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Serves a fixed number of records with the same label text for every dataset and field, and a
// code picture read from the folder for each row.
class FolderRecords final : public DataSource {
  public:
    FolderRecords(QString folder, int records) : folder_(std::move(folder)), records_(records) {}
    std::optional<int> rowCount(const QString &) const override { return records_; }
    std::optional<QString> value(const QString &, const QString &, int row) const override {
        // Rows are numbered from 1 and zero-padded to four digits: row 0 gives 标签0001.
        return QStringLiteral("标签%1").arg(row + 1, 4, 10, QLatin1Char('0'));
    }
    // Only requests whose description equals kCodeDescription are served from files.
    bool suppliesPicture(const PictureRequest &r) const override { return r.description == kCodeDescription; }
    QImage picture(const PictureRequest &r) const override {
        // The name row + 1 matches the 1.JPG … N.JPG files main writes; a missing file yields a
        // null QImage.
        return QImage(folder_ + QStringLiteral("/%1.JPG").arg(r.row + 1));
    }
    PictureFormat pictureFormat(const PictureRequest &) const override { return PictureFormat::Jpeg; }

  private:
    QString folder_;
    int records_;
};

} // namespace

int main(int argc, char **argv) {
    // The offscreen platform is used unless the caller chose another, so the benchmark runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int records = 1000;
    QString keep;
    // The condition i + 1 < argc guarantees that the ++i inside each option reads an existing
    // value; unknown arguments are skipped one at a time.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--records") == 0)
            records = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = QString::fromLocal8Bit(argv[++i]);
    }
    QTemporaryDir dir;
    // Written as a run writes its pictures.
    for (int r = 1; r <= records; ++r) {
        // The pictures are written before the timer starts, so their encoding is not counted; any
        // open or write failure ends the run with 1.
        QFile file(dir.filePath(QStringLiteral("%1.JPG").arg(r)));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(kodrix::encodeJpeg(
                kodrix::test::qrPicture("https://example.com/label/" + QByteArray::number(r), 300))) < 0)
            return 1;
    }
    const long peakBefore = peakKilobytes();

    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds();
    // Building the style sheet falls inside the timed part, so layoutMs includes it.
    const Document doc = kodrix::test::labelSheet(160);
    LayoutOptions options;
    // A fixed clock keeps any date-dependent text the same from run to run.
    options.now = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    const PreparedReport report =
        prepareReport(doc, std::make_shared<FolderRecords>(dir.path(), records), options);
    const qint64 layoutMs = timer.elapsed();
    const QString pdf = keep.isEmpty() ? dir.filePath(QStringLiteral("labels.pdf")) : keep;
    const auto status = writePdf(report, pdf);
    const qint64 totalMs = timer.elapsed();
    const double cpu = cpuSeconds() - cpuBefore;
    // A failed write is reported only after the timings are taken, and the run then exits without
    // printing them.
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(status.error()));
        return 1;
    }
    const double seconds = totalMs / 1000.0;
    // Both the file size and the peak memory are shown in binary megabytes (1024 × 1024 bytes).
    const double megabytes = QFileInfo(pdf).size() / (1024.0 * 1024.0);
    const double peakMb = peakKilobytes() / 1024.0;
    std::printf("records          %d (%zu pages, three across)\n", records, report.pages.size());
    std::printf("layout           %lld ms\n", static_cast<long long>(layoutMs));
    std::printf("layout + PDF     %.2f s    target < 3 s      %s\n", seconds, seconds < 3 ? "ok" : "MISSED");
    std::printf("  of it on CPU   %.2f s (the wall time grows when other work shares the cores)\n", cpu);
    std::printf("PDF size         %.2f MB   target < 10 MB    %s\n", megabytes,
                megabytes < 10 ? "ok" : "MISSED");
    std::printf("peak memory      %.1f MB  target < 200 MB   %s (%.1f MB before the run)\n", peakMb,
                peakMb < 200 ? "ok" : "MISSED", peakBefore / 1024.0);
    return 0;
}
