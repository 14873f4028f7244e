/*
 * Checks a run's pictures against their records. rowsToCheck picks the rows whose pictures should
 * be on disk, and runInParallel spreads those rows over workers. Each worker builds the payload
 * and decodes the picture through readBackProblem, appending any problem to its own list so that
 * no lock is needed. The lists are then merged and sorted by row into the summary.
 */
#include "qr/ReadBack.h"

#include "picture/PictureFiles.h"
#include "qr/ParallelWork.h"
#include "qr/Payload.h"
#include "qr/QrDecode.h"
#include "qr/RecordPicture.h"
#include "qr/RunTexts.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>

namespace kodrix {

QString readBackProblem(const QString &path, const QByteArray &expected) {
    // Each step returns the first failure it meets: a missing file, an unreadable picture, no
    // decodable code, then differing bytes.
    if (!QFileInfo(path).isFile())
        return run_text::kPictureMissing.arg(path);
    const Result<QImage> picture = loadpic(path);
    if (!picture)
        return picture.error();
    const Result<QByteArray> decoded = decodeQrBytes(*picture);
    if (!decoded)
        return run_text::kPictureProblem.arg(path, decoded.error());
    if (*decoded != expected)
        return run_text::kPictureDiffers.arg(path);
    return {};
}

namespace {

struct Problem {
    int row;
    QString reason;
};

// The rows to check, in list order: the last row of each file name, since an earlier
// record's picture of the same name has been replaced. Payloads are built later, by the
// workers, so that a long list is read in place.
std::vector<int> rowsToCheck(const ReadBackRequest &request) {
    QHash<QString, int> lastRow;
    lastRow.reserve(request.recordCount);
    // Later rows overwrite earlier ones, so rows 0 and 2 both named "x" leave "x" mapped to 2 and
    // only row 2 is checked. When that last row is skipped, no row of that name is checked.
    for (int row = 0; row < request.recordCount; ++row)
        lastRow.insert(request.recordAt(row)[Column::filename], row);
    std::vector<int> rows;
    for (int row = 0; row < request.recordCount; ++row)
        if (!request.skipRows.contains(row) && lastRow.value(request.recordAt(row)[Column::filename]) == row)
            rows.push_back(row);
    return rows;
}

// Empty when the record has no payload or its picture carries it exactly; else the reason.
QString problemOf(const ReadBackRequest &request, const Record &record, const QString &payload) {
    const QString &fileName = record[Column::filename];
    // The name is checked before it is joined to the output folder, so a name with a separator is
    // reported rather than read.
    if (Status name = checkFileName(fileName); !name)
        return name.error();
    return readBackProblem(request.settings.savepath + fileName +
                               pictureTypeSuffix(request.settings.picturetype),
                           payloadBytes(payload));
}

} // namespace

ReadBackSummary readBackPictures(const ReadBackRequest &request) {
    const std::vector<int> rows = rowsToCheck(request);
    const int total = static_cast<int>(rows.size());
    const int threads = request.threads > 0 ? request.threads : defaultThreadCount();
    std::vector<std::vector<Problem>> found(static_cast<size_t>(threads));
    std::atomic<int> done{0};
    std::atomic<int> checked{0};
    std::atomic<bool> stopped{false};
    auto work = [&](int task, int worker) {
        if (stopped.load())
            return;
        const int row = rows[static_cast<size_t>(task)];
        const Record &record = request.recordAt(row);
        const QString payload = buildPayload(request.settings.doctype, record, request.channel);
        // A record with an empty payload counts as done but not as checked.
        if (!payload.isEmpty()) {
            checked.fetch_add(1);
            if (QString reason = problemOf(request, record, payload); !reason.isEmpty())
                found[static_cast<size_t>(worker)].push_back({row, std::move(reason)});
        }
        done.fetch_add(1);
    };
    auto watch = [&] {
        if (request.progress && !request.progress(done.load(), total))
            stopped = true;
        return !stopped.load();
    };
    runInParallel(total, threads, work, watch);

    std::vector<Problem> problems;
    for (auto &list : found)
        problems.insert(problems.end(), std::make_move_iterator(list.begin()),
                        std::make_move_iterator(list.end()));
    std::sort(problems.begin(), problems.end(),
              [](const Problem &a, const Problem &b) { return a.row < b.row; });

    ReadBackSummary summary;
    summary.checked = checked.load();
    // Tasks skipped after a stop are never counted in done, so fewer done than total means the
    // check was cut short.
    summary.cancelled = done.load() < total;
    for (const Problem &problem : problems)
        summary.failures.push_back(
            {problem.row + 1, request.recordAt(problem.row)[Column::filename], problem.reason});
    // Failures are recorded only for checked rows, so exact never goes below zero.
    summary.exact = summary.checked - static_cast<int>(summary.failures.size());
    return summary;
}

} // namespace kodrix
