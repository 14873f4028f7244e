#include "qr/ReadBack.h"

#include "qr/ParallelWork.h"
#include "qr/Payload.h"
#include "qr/PictureFiles.h"
#include "qr/QrDecode.h"
#include "qr/RecordPicture.h"

#include <QFileInfo>
#include <QHash>

#include <atomic>

namespace kodrix {

QString readBackProblem(const QString &path, const QByteArray &expected) {
    if (!QFileInfo(path).isFile())
        return QStringLiteral("图片不存在：%1").arg(path);
    const Result<QImage> picture = loadpic(path);
    if (!picture)
        return picture.error();
    const Result<QByteArray> decoded = decodeQrBytes(*picture);
    if (!decoded)
        return QStringLiteral("%1：%2").arg(path, decoded.error());
    if (*decoded != expected)
        return QStringLiteral("%1：二维码内容与记录不一致").arg(path);
    return {};
}

namespace {

struct Check {
    int row;
    QByteArray expected;
    QString problem;
};

// The rows to check, in list order: the last row of each file name (compared case-folded,
// as the run chains them) whose payload is not empty.
std::vector<Check> checksOf(const ReadBackRequest &request) {
    QHash<QString, int> lastRow;
    for (int row = 0; row < request.recordCount; ++row)
        lastRow.insert(request.recordAt(row)[Column::filename].toCaseFolded(), row);
    std::vector<Check> checks;
    for (int row = 0; row < request.recordCount; ++row) {
        const Record &record = request.recordAt(row);
        if (request.skipRows.contains(row) || lastRow.value(record[Column::filename].toCaseFolded()) != row)
            continue;
        const QString payload = buildPayload(request.settings.doctype, record, request.channel);
        if (!payload.isEmpty())
            checks.push_back({row, payloadBytes(payload), {}});
    }
    return checks;
}

} // namespace

ReadBackSummary readBackPictures(const ReadBackRequest &request) {
    std::vector<Check> checks = checksOf(request);
    const int total = static_cast<int>(checks.size());
    std::atomic<int> done{0};
    std::atomic<bool> stopped{false};
    auto work = [&](int task, int) {
        if (stopped.load())
            return;
        Check &check = checks[static_cast<size_t>(task)];
        const QString &fileName = request.recordAt(check.row)[Column::filename];
        if (Status name = checkFileName(fileName); !name)
            check.problem = name.error();
        else
            check.problem = readBackProblem(request.settings.savepath + fileName + request.settings.picturetype,
                                            check.expected);
        done.fetch_add(1);
    };
    auto watch = [&] {
        if (request.progress && !request.progress(done.load(), total))
            stopped = true;
        return !stopped.load();
    };
    const int threads = request.threads > 0 ? request.threads : defaultThreadCount();
    runInParallel(total, threads, work, watch);

    ReadBackSummary summary;
    summary.checked = done.load();
    summary.cancelled = summary.checked < total;
    for (int i = 0; i < total; ++i) {
        const Check &check = checks[static_cast<size_t>(i)];
        if (check.problem.isEmpty())
            continue;
        summary.failures.push_back({check.row + 1, request.recordAt(check.row)[Column::filename], check.problem});
    }
    summary.exact = summary.checked - static_cast<int>(summary.failures.size());
    return summary;
}

} // namespace kodrix
