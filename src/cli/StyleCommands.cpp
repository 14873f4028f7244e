// kodrix-cli styles [add NAME TYPE | rename OLD NEW | delete NAME | preview NAME --pdf OUT.pdf]
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "cli/Json.h"
#include "styles/SheetPreview.h"
#include "styles/StyleRegistry.h"
#include "styles/StyleTypes.h"

#include <QHash>

namespace kodrix::cli {

namespace {

// Prints one JSON object per style, in the order list() returns, with both fields quoted by
// jsonQuote.
int printStyles(StyleRegistry &registry) {
    auto rows = registry.list();
    if (!rows) {
        printError(rows.error());
        return 1;
    }
    for (const StyleRow &row : *rows)
        printLine(QStringLiteral("{\"name\":%1,\"lasttime\":%2}")
                      .arg(jsonQuote(row.name), jsonQuote(row.lasttime)));
    return 0;
}

// Turns a Status into an exit code: 1 with its error on stderr, or 0.
int report(const Status &status) {
    if (!status) {
        printError(status.error());
        return 1;
    }
    return 0;
}

// Prints the usage and the list of style types on stderr, then gives exit code 2.
int usageError() {
    printError(text::kStylesUsage);
    printError(text::styleTypesLine(styleTypes()));
    return 2;
}

} // namespace

int runStyles(CliContext &context, const QStringList &arguments) {
    // Each action and the number of arguments it takes, its own name included.
    static const QHash<QString, int> kArity = {
        {QString(), 0},
        {QStringLiteral("add"), 3},
        {QStringLiteral("rename"), 3},
        {QStringLiteral("delete"), 2},
        {QStringLiteral("preview"), 4},
    };
    // With no arguments value(0) gives a null QString, which finds the QString() key with arity 0;
    // an explicit "" has size 1 and is rejected.
    const QString action = arguments.value(0);
    // Rejects an unknown action, since -1 never equals a size, and a wrong count; e.g. "styles
    // rename a" has size 2 against arity 3.
    if (kArity.value(action, -1) != arguments.size() || (action == u"preview" && arguments[2] != u"--pdf"))
        return usageError();
    if (!context.openWorkspace())
        return 1;
    StyleRegistry registry(*context.workspace().database(), context.folder());
    if (action.isEmpty())
        return printStyles(registry);
    if (action == u"add") {
        auto added = registry.add(arguments[1], arguments[2]);
        if (!added) {
            printError(added.error());
            return 1;
        }
        printLine(*added);
        return 0;
    }
    if (action == u"rename")
        return report(registry.rename(arguments[1], arguments[2]));
    if (action == u"delete")
        return report(registry.remove(arguments[1]));
    // Only preview remains at this point; report returns 1 on failure, which is passed on as the
    // exit code.
    if (const int failed = report(writeBareStylePdf(registry, arguments[1], arguments[3])))
        return failed;
    printLine(arguments[3]);
    return 0;
}

} // namespace kodrix::cli
