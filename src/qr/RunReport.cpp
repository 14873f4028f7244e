/*
 * Assembles the closing message of a run from its completion message, the read-back result and the
 * run's own problem report, joined line by line.
 */
#include "qr/RunReport.h"

#include "qr/RecordPicture.h"

namespace kodrix {

QString run_text::recordLine(int row, const QString &fileName, const QString &reason) {
    // The row fills the first placeholder, then the shown file name and the reason fill the next
    // two.
    return kRecordLine.arg(row).arg(visibleFileName(fileName), reason);
}

ClosingReport closingReport(const RunOutcome &outcome) {
    const RunSummary &run = outcome.run;
    ClosingReport report;
    QStringList parts;
    if (!run.cancelled)
        parts << run.completionMessage();
    if (outcome.readBack) {
        const ReadBackSummary &check = *outcome.readBack;
        parts << run_text::kReadBackExact.arg(run.made).arg(check.exact);
        if (check.cancelled)
            parts << run_text::kReadBackCancelled;
        if (!check.failures.empty()) {
            report.problems = true;
            QString lines = run_text::kReadBackFailures.arg(check.failures.size());
            for (const ReadBackFailure &failure : check.failures)
                lines +=
                    QLatin1Char('\n') + run_text::recordLine(failure.row, failure.filename, failure.reason);
            parts << lines;
        }
    }
    if (const QString problems = run.problemReport(); !problems.isEmpty()) {
        // A problem report on its own marks problems only when the run had failures.
        report.problems = report.problems || !run.failures.empty();
        parts << problems;
    }
    report.text = parts.join(QLatin1Char('\n'));
    return report;
}

} // namespace kodrix
