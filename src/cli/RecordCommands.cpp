// kodrix-cli list | payloads
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "cli/JsonLines.h"
#include "qr/Payload.h"
#include "store/ContentType.h"

namespace kodrix::cli {

// Both commands write one JSON line per record of the list, which the workspace holds already;
// the lines go out through one reused buffer, so a long list costs no memory beyond it.
int runList(CliContext &context, const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        printError(text::kListUsage);
        return 2;
    }
    if (!context.openWorkspace())
        return 1;
    const RecordSet &records = *context.workspace().records();
    JsonLines out(stdout);
    for (int row = 0; row < records.size(); ++row)
        out.writeRecord(records.at(row));
    return 0;
}

int runPayloads(CliContext &context, const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        printError(text::kPayloadsUsage);
        return 2;
    }
    if (!context.openWorkspace())
        return 1;
    const RecordSet &records = *context.workspace().records();
    const ContentType type = context.settings().doctype;
    JsonLines out(stdout);
    for (int row = 0; row < records.size(); ++row)
        out.writeString(buildPayload(type, records.at(row), Channel::Own));
    return 0;
}

} // namespace kodrix::cli
