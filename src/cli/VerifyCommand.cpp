// kodrix-cli verify: reads every picture of the last run back and compares its bytes.
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "qr/ReadBack.h"
#include "qr/RunTexts.h"

namespace kodrix::cli {

int runVerify(CliContext &context, const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        printError(text::kVerifyUsage);
        return 2;
    }
    if (!context.openWorkspace())
        return 1;
    const RecordSet &records = *context.workspace().records();
    ReadBackRequest request;
    request.settings = context.settings();
    request.recordCount = records.size();
    request.recordAt = [&records](int row) -> const Record & { return records.at(row); };

    const ReadBackSummary summary = readBackPictures(request);
    for (const ReadBackFailure &failure : summary.failures)
        printLine(run_text::recordLine(failure.row, failure.filename, failure.reason));
    const int failed = static_cast<int>(summary.failures.size());
    printLine(QStringLiteral("%1 passed, %2 failed").arg(summary.exact).arg(failed));
    return failed == 0 ? 0 : 1;
}

} // namespace kodrix::cli
