// kodrix-cli generate [--colour-at X,Y] [--background-at X,Y]
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "qr/GenerationRun.h"
#include "qr/Placement.h"

#include <QElapsedTimer>

#include <optional>

namespace kodrix::cli {

namespace {

// Accepts exactly two comma-separated integers, with spaces allowed around each; "3, 4" gives (3,
// 4), while "3", "3,4,5" or "a,4" give nullopt.
std::optional<QPoint> parsePoint(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    const int x = parts[0].trimmed().toInt(&okX);
    const int y = parts[1].trimmed().toInt(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPoint(x, y);
}

struct GenerateOptions {
    std::optional<QPoint> colourAt;
    std::optional<QPoint> backgroundAt;
};

// Reads the arguments as option/value pairs; an odd count, an unparsable point or an unknown
// option rejects the whole list. A repeated option keeps its last value, and no arguments leaves
// both points unset.
std::optional<GenerateOptions> parseOptions(const QStringList &arguments) {
    GenerateOptions options;
    for (int i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return std::nullopt;
        const std::optional<QPoint> point = parsePoint(arguments[i + 1]);
        if (!point)
            return std::nullopt;
        if (arguments[i] == u"--colour-at")
            options.colourAt = point;
        else if (arguments[i] == u"--background-at")
            options.backgroundAt = point;
        else
            return std::nullopt;
    }
    return options;
}

// Reports progress on stderr at most every two seconds.
class ProgressLine {
  public:
    ProgressLine() { clock_.start(); }
    // Always returns true. Prints when the run is finished (done equals total) or when at least
    // 2000 ms have passed since the last print; each print restarts the clock.
    bool operator()(int done, int total) {
        if (done < total && clock_.elapsed() < 2000)
            return true;
        clock_.restart();
        printError(text::progress(done, total));
        return true;
    }

  private:
    QElapsedTimer clock_;
};

} // namespace

// Exits with 2 on bad arguments, with 1 when the workspace cannot be opened, the run fails or ends
// incomplete, and with 0 only for a complete run.
int runGenerate(CliContext &context, const QStringList &arguments) {
    const std::optional<GenerateOptions> options = parseOptions(arguments);
    if (!options) {
        printError(text::kGenerateUsage);
        return 2;
    }
    if (!context.openWorkspace())
        return 1;

    FixedPlacement placement(options->colourAt, options->backgroundAt);
    ProgressLine progress;
    RunRequest request(context.settings(), context.folder());
    request.placement = &placement;
    // Captures the local ProgressLine by reference; it outlives the call to runGeneration below.
    request.progress = [&progress](int done, int total) { return progress(done, total); };
    useRecords(request, *context.workspace().records());

    const Result<RunSummary> run = runGeneration(request);
    if (!run) {
        printError(run.error());
        return 1;
    }
    printLine(run->completionMessage());
    // The picture count is printed only for a complete run; the problem report follows in either
    // case when it is not empty.
    if (run->complete())
        printLine(text::picturesMade(run->made));
    if (const QString report = run->problemReport(); !report.isEmpty())
        printLine(report);
    return run->complete() ? 0 : 1;
}

} // namespace kodrix::cli
