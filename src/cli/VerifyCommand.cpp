// kodrix-cli verify: reads every picture of the last run back and compares its bytes.
#include "cli/CliContext.h"
#include "qr/ContentType.h"
#include "qr/ParallelWork.h"
#include "qr/Payload.h"
#include "qr/PictureFiles.h"
#include "qr/QrDecode.h"
#include "qr/RecordPicture.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <vector>

namespace kodrix::cli {

namespace {

// Empty when the record's picture carries exactly its payload; else the reason.
QString checkPicture(const Settings &settings, const Record &record, const QByteArray &expected) {
    const QString &fileName = record[Column::filename];
    if (Status name = checkFileName(fileName); !name)
        return name.error();
    const QString path = settings.savepath + fileName + settings.picturetype;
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

} // namespace

int runVerify(CliContext &context, const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        printError(QStringLiteral("用法：kodrix-cli verify"));
        return 2;
    }
    if (!context.openWorkspace())
        return 1;
    const Settings &settings = context.settings();
    const RecordSet &records = *context.workspace().records();

    // Each worker builds the payloads of its own rows, so the list is read in place and only
    // the problems found are kept.
    struct Problem {
        int row;
        QString text;
    };
    const int threads = defaultThreadCount();
    std::vector<std::vector<Problem>> found(static_cast<size_t>(threads));
    std::atomic<int> checked{0};
    runInParallel(
        records.size(), threads,
        [&](int row, int worker) {
            const Record &record = records.at(row);
            const QString payload = buildPayload(settings.doctype, record, kChannelOwn);
            if (payload.isEmpty())
                return;
            checked.fetch_add(1, std::memory_order_relaxed);
            if (QString problem = checkPicture(settings, record, payloadBytes(payload)); !problem.isEmpty())
                found[static_cast<size_t>(worker)].push_back({row, std::move(problem)});
        },
        {});
    std::vector<Problem> problems;
    for (auto &list : found)
        problems.insert(problems.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    std::sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) { return a.row < b.row; });

    for (const Problem &problem : problems)
        printLine(QStringLiteral("第%1行（文件名：%2）：%3")
                      .arg(problem.row + 1)
                      .arg(records.at(problem.row)[Column::filename], problem.text));
    const int failed = static_cast<int>(problems.size());
    const int passed = checked.load() - failed;
    printLine(QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed));
    return failed == 0 ? 0 : 1;
}

} // namespace kodrix::cli
