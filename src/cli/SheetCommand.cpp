// kodrix-cli sheet --style NAME (--pdf OUT.pdf | --print [PRINTER] [--copies N] [--pages A-B])
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "report/ReportMessages.h"
#include "report/ui/PrintPages.h"
#include "styles/SheetPreview.h"
#include "styles/StyleRegistry.h"

#include <QRegularExpression>

#include <optional>

namespace kodrix::cli {

namespace {

// style and pdf stay null until their options are given, so isNull tells "not given" apart from
// "given but empty".
struct SheetArguments {
    QString style;
    QString pdf;
    bool print = false;
    report::PrintJob job;
};

// An argument starting with "--" is always taken as the next option, never as a value, so no value
// can begin with "--".
bool isOption(const QString &argument) {
    return argument.startsWith(QStringLiteral("--"));
}

// "3" or "2-5": pages from 1.
bool parsePages(const QString &text, report::PrintJob &job) {
    // One to six digits without a leading zero, optionally followed by a dash and a second such
    // number; "2-5" sets pages 2 to 5 and "3" sets 3 to 3, while "0", "1-" and "5-2" are rejected.
    static const QRegularExpression pattern(QStringLiteral("^([1-9][0-9]{0,5})(?:-([1-9][0-9]{0,5}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    job.firstPage = match.captured(1).toInt();
    job.lastPage = match.captured(2).isEmpty() ? job.firstPage : match.captured(2).toInt();
    return job.firstPage <= job.lastPage;
}

std::optional<SheetArguments> parseSheetArguments(const QStringList &arguments) {
    SheetArguments parsed;
    bool copiesGiven = false, pagesGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        const bool hasValue = i + 1 < arguments.size() && !isOption(arguments[i + 1]);
        // --print takes an optional printer name; without one the printer stays empty. A second
        // --print falls to the branches below and is rejected.
        if (option == u"--print" && !parsed.print) {
            parsed.print = true;
            if (hasValue)
                parsed.job.printer = arguments[++i];
        } else if (!hasValue) {
            return std::nullopt;
        } else if (option == u"--style" && parsed.style.isNull()) {
            parsed.style = arguments[++i];
        } else if (option == u"--pdf" && parsed.pdf.isNull()) {
            parsed.pdf = arguments[++i];
        } else if (option == u"--copies" && !copiesGiven) {
            bool number = false;
            // The number of copies must be an integer from 1 to 999.
            parsed.job.copies = arguments[++i].toInt(&number);
            if (!number || parsed.job.copies < 1 || parsed.job.copies > 999)
                return std::nullopt;
            copiesGiven = true;
        } else if (option == u"--pages" && !pagesGiven) {
            if (!parsePages(arguments[++i], parsed.job))
                return std::nullopt;
            pagesGiven = true;
        } else {
            return std::nullopt;
        }
    }
    // Either a PDF or a printer; copies and pages only with a printer.
    if (parsed.style.isNull() || parsed.print == !parsed.pdf.isNull() ||
        (!parsed.print && (copiesGiven || pagesGiven)) || (!parsed.print && parsed.pdf.isEmpty()))
        return std::nullopt;
    return parsed;
}

// The checks run in order: loading, refusal, work limit, page range. The job is taken by value, so
// its title is set on a copy.
Status printSheet(const StyleRegistry &styles, const SheetRequest &request, const RecordSet &records,
                  report::PrintJob job) {
    auto sheet = loadSheet(styles, request, records);
    if (!sheet)
        return Status::failure(sheet.error());
    const report::PreparedReport pages = prepareSheet(*sheet);
    if (!pages.refusal.isEmpty())
        return Status::failure(pages.refusal);
    if (pages.overLimit)
        return Status::failure(report::workLimitMessage(request.styleName, *pages.overLimit));
    const int count = static_cast<int>(pages.pages.size());
    // Only the first page is compared with the count; e.g. --pages 4-6 on a 3-page sheet fails
    // with pagesOutOfRange(3).
    if (job.firstPage > count)
        return Status::failure(text::pagesOutOfRange(count));
    job.title = request.styleName;
    return report::printOnPrinter(pages, job);
}

} // namespace

// Exits with 2 on wrong arguments and with 1 on a workspace failure or a failed PDF or print.
int runSheet(CliContext &context, const QStringList &arguments) {
    const std::optional<SheetArguments> parsed = parseSheetArguments(arguments);
    if (!parsed) {
        printError(text::kSheetUsage);
        return 2;
    }
    if (!context.openWorkspace())
        return 1;
    const Settings &settings = context.settings();
    const SheetRequest request{parsed->style, settings.savepath, settings.picturetype};
    const StyleRegistry styles(*context.workspace().database(), context.folder());
    const RecordSet &records = *context.workspace().records();
    const Status done = parsed->print ? printSheet(styles, request, records, parsed->job)
                                      : writeSheetPdf(styles, request, records, parsed->pdf);
    if (!done) {
        printError(done.error());
        return 1;
    }
    // Prints the PDF path on success, or the printed message naming the printer.
    printLine(parsed->print ? text::sheetPrinted(parsed->job.printer) : parsed->pdf);
    return 0;
}

} // namespace kodrix::cli
