// Codes per second: `kodrix-cli generate` of this build against an earlier build and against
// zint, in interleaved runs (this build, the earlier build, zint, again ...), each writing into
// an emptied folder; the medians and the ratios of the medians are printed.
//
//   code_speed_bench [--before DIR] [--runs N] [--urls N] [--cards N]
//
// Targets (2-core machine, 300 x 300 JPEG, black on white):
//   10,000 URL codes: at least 4 times zint --batch writing PNG of the same payloads and
//   size (wall), at least 2 times the earlier build, under 150 us of processor time a code.
//   3,000 business cards (vCard), dense codes: at least 1.5 times the earlier build.
// DIR is the program folder of the earlier build (e.g. main's build/Kodrix).
#include "BenchSupport.h"

#include "store/Record.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kodrix;
using namespace kodrix::bench;

namespace {

QString urlOf(int n) {
    return QStringLiteral("https://example.com/item/%1").arg(n, 6, 10, QLatin1Char('0'));
}

Record urlRecord(int n) {
    RecordBuilder builder;
    builder.set(Column::mainid, u"0");
    builder.set(Column::wangzhi, urlOf(n));
    builder.set(Column::filename, QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
    return builder.build();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One contender: how it is run, and what each run measured.
struct Contender {
    Contender(QString label, QString program, QStringList arguments, QString outputFolder)
        : label(std::move(label)), program(std::move(program)), arguments(std::move(arguments)),
          outputFolder(std::move(outputFolder)) {}

    QString label;
    QString program;
    QStringList arguments;
    QString outputFolder; // emptied before each run
    std::vector<double> wall;
    std::vector<double> cpu;
    bool failed = false;

    void run() {
        QDir(outputFolder).removeRecursively();
        QDir().mkpath(outputFolder);
        const ChildRun done = runChild(program, arguments);
        failed = failed || !done.ok;
        wall.push_back(done.seconds);
        cpu.push_back(done.cpuSeconds);
    }
};

// The generate command of `build` on a program folder holding `count` records of `type`.
Contender generator(const QTemporaryDir &temp, const Build &build, const QString &name, int count,
                    ContentType type, const std::function<Record(int)> &record) {
    const QString folder = makeWorkFolder(temp, name, build.programDir);
    if (!fillList(folder, count, type, record))
        std::fprintf(stderr, "cannot write the list of %s\n", qPrintable(name));
    return {build.label,
            build.cli(),
            {QStringLiteral("--program-folder"), folder, QStringLiteral("generate")},
            folder + QStringLiteral("/二维码")};
}

void report(const char *what, int count, std::vector<Contender> &contenders) {
    std::printf("\n%s\n", what);
    for (const Contender &c : contenders) {
        const double wall = median(c.wall);
        std::printf("  %-12s median %.2f s wall, %.0f codes/s, %.0f us CPU a code%s\n", qPrintable(c.label),
                    wall, count / wall, median(c.cpu) * 1e6 / count, c.failed ? "  (a run failed)" : "");
    }
    for (size_t i = 1; i < contenders.size(); ++i)
        std::printf("  %s / %s: %.2f times as fast (wall)\n", qPrintable(contenders[0].label),
                    qPrintable(contenders[i].label), median(contenders[i].wall) / median(contenders[0].wall));
}

void runInterleaved(std::vector<Contender> &contenders, int runs) {
    for (Contender &c : contenders) // warm-up, not counted
        c.run();
    for (Contender &c : contenders) {
        c.wall.clear();
        c.cpu.clear();
    }
    for (int i = 0; i < runs; ++i)
        for (Contender &c : contenders)
            c.run();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    QString before;
    int runs = 3, urls = 10000, cards = 3000;
    for (int i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--before")
            before = arguments[i + 1];
        else if (arguments[i] == u"--runs")
            runs = arguments[i + 1].toInt();
        else if (arguments[i] == u"--urls")
            urls = arguments[i + 1].toInt();
        else if (arguments[i] == u"--cards")
            cards = arguments[i + 1].toInt();
    }
    std::vector<Build> builds{{QStringLiteral("this build"), QStringLiteral(KODRIX_PROGRAM_DIR)}};
    if (!before.isEmpty())
        builds.push_back({QStringLiteral("before"), before});

    QTemporaryDir temp;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(temp.path()));

    std::vector<Contender> urlRuns;
    for (size_t i = 0; i < builds.size(); ++i)
        urlRuns.push_back(
            generator(temp, builds[i], QStringLiteral("urls-%1").arg(i), urls, ContentType::Url, urlRecord));
    const QString zint = QStandardPaths::findExecutable(QStringLiteral("zint"));
    if (!zint.isEmpty()) {
        QFile payloads(temp.filePath(QStringLiteral("urls.txt")));
        payloads.open(QIODevice::WriteOnly);
        for (int n = 0; n < urls; ++n)
            payloads.write(urlOf(n).toUtf8() + '\n');
        payloads.close();
        const QString out = temp.filePath(QStringLiteral("zint"));
        // 6 is the scale that makes these symbols 300 pixels wide.
        urlRuns.push_back(
            {QStringLiteral("zint PNG"),
             zint,
             {QStringLiteral("--batch"), QStringLiteral("-b"), QStringLiteral("QRCODE"),
              QStringLiteral("--filetype=PNG"), QStringLiteral("--scale=6"), QStringLiteral("-o"),
              out + QStringLiteral("/~~~~~~.png"), QStringLiteral("-i"), payloads.fileName()},
             out});
    }
    runInterleaved(urlRuns, runs);
    report(
        qPrintable(QStringLiteral("%1 URL codes, 300 x 300 JPEG (targets: >= 4x zint, >= 2x before, < 150 us "
                                  "CPU a code)")
                       .arg(urls)),
        urls, urlRuns);

    std::vector<Contender> cardRuns;
    for (size_t i = 0; i < builds.size(); ++i)
        cardRuns.push_back(
            generator(temp, builds[i], QStringLiteral("cards-%1").arg(i), cards, ContentType::Vcard, vcard));
    runInterleaved(cardRuns, runs);
    report(
        qPrintable(
            QStringLiteral("%1 business cards (vCard), 300 x 300 JPEG (target: >= 1.5x before)").arg(cards)),
        cards, cardRuns);
    return 0;
}
