// kodrix-cli sheet --style NAME --pdf OUT.pdf
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "styles/SheetPreview.h"
#include "styles/StyleRegistry.h"

namespace kodrix::cli {

namespace {} // namespace

int runSheet(CliContext &context, const QStringList &arguments) {
    QString style;
    QString pdf;
    for (int i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--style")
            style = arguments[i + 1];
        else if (arguments[i] == u"--pdf")
            pdf = arguments[i + 1];
        else
            break;
    }
    if (arguments.size() != 4 || style.isNull() || pdf.isEmpty()) {
        printError(text::kSheetUsage);
        return 2;
    }
    if (!context.openWorkspace())
        return 1;
    const Settings &settings = context.settings();
    const SheetRequest request{style, settings.savepath, settings.picturetype};
    const StyleRegistry styles(*context.workspace().database(), context.folder());
    if (Status written = writeSheetPdf(styles, request, *context.workspace().records(), pdf); !written) {
        printError(written.error());
        return 1;
    }
    printLine(pdf);
    return 0;
}

} // namespace kodrix::cli
