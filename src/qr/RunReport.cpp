#include "qr/RunReport.h"

namespace kodrix {

ClosingReport closingReport(const RunOutcome &outcome) {
    const RunSummary &run = outcome.run;
    ClosingReport report;
    QStringList parts;
    if (!run.cancelled)
        parts << run.completionMessage();
    if (outcome.readBack) {
        const ReadBackSummary &check = *outcome.readBack;
        parts << QStringLiteral("已生成%1张图片，其中%2张已逐张识别校验无误。").arg(run.made).arg(check.exact);
        if (check.cancelled)
            parts << QStringLiteral("识别校验已取消，其余图片没有校验。");
        if (!check.failures.empty()) {
            report.problems = true;
            QString lines = QStringLiteral("以下%1张图片未能识别校验通过：").arg(check.failures.size());
            for (const ReadBackFailure &failure : check.failures)
                lines += QStringLiteral("\n第%1行（文件名：%2）：%3").arg(failure.row).arg(failure.filename, failure.reason);
            parts << lines;
        }
    }
    if (const QString problems = run.problemReport(); !problems.isEmpty()) {
        report.problems = report.problems || !run.failures.empty();
        parts << problems;
    }
    report.text = parts.join(QLatin1Char('\n'));
    return report;
}

} // namespace kodrix
