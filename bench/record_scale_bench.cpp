// Records at scale: the list held, read, searched, imported and turned into pictures.
//
//   record_scale_bench [--before DIR] [--workbook FILE.xls] [--generate N]
//
// Each command-line case runs the built kodrix-cli in a child process on a program folder of
// its own; its peak memory is the child's maximum resident set (wait4), its time the child's
// wall time. With --before DIR (the program folder of an earlier build, e.g. one made from
// an older commit) every such case runs on that build too and both figures are printed side
// by side. The in-process cases measure this build's record set directly.
//   --workbook  the 65,534-card workbook (cmake --build build --target import_bench_workbook)
//   --generate  also makes the pictures of an N-line list (N = 1000000 for the full case;
//               it writes N files and takes a long time)
//   record_scale_bench --in-process DIR  only the in-process cases, DIR being a program
//               folder that holds the 1,000,000 lines already
#include "BenchSupport.h"
#include "settings/SettingsFile.h"
#include "store/Database.h"
#include "store/ListRows.h"
#include "store/RecordSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

using namespace kodrix;
using kodrix::bench::Build;
using kodrix::bench::ChildRun;
using kodrix::bench::fillVcards;
using kodrix::bench::makeWorkFolder;
using kodrix::bench::runChild;

namespace {

// Lines of 20 to 40 characters, Chinese and ASCII mixed.
bool writeLines(const QString &file, int count) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (int n = 0; n < count; ++n) {
        QString line = QStringLiteral("产品%1-批次%2-").arg(n, 7, 10, QLatin1Char('0')).arg(n % 977);
        const int length = 20 + n % 21;
        while (line.size() < length)
            line += QLatin1Char(static_cast<char>('a' + line.size() % 26));
        line.truncate(length);
        chunk += line.toUtf8() + "\r\n";
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    return out.write(chunk) == chunk.size() && out.flush();
}

void printHeader(const std::vector<Build> &builds) {
    std::printf("\n%-52s %-12s", "case", "target");
    for (const Build &build : builds)
        std::printf(" %-24s", qPrintable(build.label));
    std::printf("\n");
}

void printRow(const char *what, const char *target, const std::vector<QString> &figures) {
    std::printf("%-52s %-12s", what, target);
    for (const QString &figure : figures)
        std::printf(" %-24s", qPrintable(figure));
    std::printf("\n");
}

QString seconds(const ChildRun &run) {
    if (!run.ok)
        return QStringLiteral("failed");
    return QStringLiteral("%1 s (CPU %2 s)").arg(run.seconds, 0, 'f', 2).arg(run.cpuSeconds, 0, 'f', 2);
}
QString megabytes(const ChildRun &run) {
    return QString::number(run.peakMegabytes) + QStringLiteral(" MB");
}

// Runs one command per build on that build's folder and prints time and memory rows.
std::vector<ChildRun> runCase(const std::vector<Build> &builds, const std::vector<QString> &folders,
                              const QStringList &command) {
    std::vector<ChildRun> runs;
    for (size_t i = 0; i < builds.size(); ++i)
        runs.push_back(
            runChild(builds[i].cli(), QStringList{QStringLiteral("--program-folder"), folders[i]} + command));
    return runs;
}

void printRuns(const char *what, const char *timeTarget, const char *memoryTarget,
               const std::vector<ChildRun> &runs) {
    std::vector<QString> times;
    std::vector<QString> peaks;
    for (const ChildRun &run : runs) {
        times.push_back(seconds(run));
        peaks.push_back(megabytes(run));
    }
    printRow(qPrintable(QStringLiteral("%1, time").arg(QString::fromUtf8(what))), timeTarget, times);
    printRow(qPrintable(QStringLiteral("%1, peak memory").arg(QString::fromUtf8(what))), memoryTarget, peaks);
}

// The same rows read through Qt SQL with a forward-only query, for comparison with the
// engine's own interface that the record set uses.
qint64 readThroughQtSql(Database &database, int &rows) {
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    query.exec(selectListStatement());
    std::vector<Record> records;
    RecordBuilder builder;
    while (query.next()) {
        builder.clear();
        for (int c = 0; c < kColumnCount; ++c)
            builder.set(static_cast<Column>(c), query.value(c + 1).toString());
        records.push_back(builder.build());
    }
    rows = static_cast<int>(records.size());
    return timer.elapsed();
}

void inProcessCases(const QString &vcardFolder, const QString &linesFolder) {
    std::printf("\nthis build, in process:\n");
    {
        auto database = Database::open(vcardFolder + QStringLiteral("/data.mdb"));
        RecordSet records(**database);
        QElapsedTimer timer;
        timer.start();
        records.requery();
        const qint64 direct = timer.elapsed();
        int qtRows = 0;
        const qint64 qt = readThroughQtSql(**database, qtRows);
        std::size_t bytes = 0;
        for (int row = 0; row < records.size(); ++row)
            bytes += records.at(row).heapSize();
        printRow("100,000 vCards: requery (SQLite interface)", "< 0.5 s",
                 {QString::number(direct / 1000.0, 'f', 3) + QStringLiteral(" s")});
        printRow("100,000 vCards: same rows through Qt SQL forward-only", "-",
                 {QString::number(qt / 1000.0, 'f', 3) + QStringLiteral(" s")});
        printRow("100,000 vCards: value bytes per record", "-",
                 {QString::number(double(bytes) / records.size(), 'f', 1)});
        printRow("100,000 vCards: size of data.mdb", "-",
                 {QString::number(QFileInfo(vcardFolder + QStringLiteral("/data.mdb")).size() / 1e6, 'f', 1) +
                  QStringLiteral(" MB")});
    }
    auto database = Database::open(linesFolder + QStringLiteral("/data.mdb"));
    RecordSet records(**database);
    QElapsedTimer timer;
    timer.start();
    records.requery();
    printRow("1,000,000 lines: requery", "-",
             {QString::number(timer.elapsed() / 1000.0, 'f', 3) + QStringLiteral(" s")});
    struct Probe {
        const char *what;
        QString prefix;
    };
    const Probe probes[] = {
        {"1,000,000 lines: locatePrefix, one match", QStringLiteral("产品0765432")},
        {"1,000,000 lines: locatePrefix, 1,000,000 matches", QStringLiteral("产品")},
        {"1,000,000 lines: locatePrefix, no match", QStringLiteral("无此前缀")},
    };
    // Wall time, and the thread's CPU time beside it: on a busy machine the two differ.
    auto cpuMilliseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    for (const Probe &probe : probes) {
        constexpr int calls = 10;
        timer.restart();
        const double cpuBefore = cpuMilliseconds();
        for (int i = 0; i < calls; ++i)
            records.locatePrefix(Column::wenben, probe.prefix);
        const double cpu = (cpuMilliseconds() - cpuBefore) / calls;
        const double perCall = static_cast<double>(timer.nsecsElapsed()) / 1e6 / calls;
        printRow(probe.what, "< 30 ms",
                 {QStringLiteral("%1 ms (CPU %2 ms)").arg(perCall, 0, 'f', 1).arg(cpu, 0, 'f', 1)});
    }
    timer.restart();
    records.LocateContaining(Column::wenben, QStringLiteral("无此文字"));
    printRow(
        "1,000,000 lines: LocateContaining, no match", "-",
        {QString::number(static_cast<double>(timer.nsecsElapsed()) / 1e6, 'f', 1) + QStringLiteral(" ms")});
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    std::vector<Build> builds;
    QString workbook;
    int generateCount = 0;
    for (int i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--before")
            builds.push_back({QStringLiteral("before"), arguments[i + 1]});
        else if (arguments[i] == u"--workbook")
            workbook = arguments[i + 1];
        else if (arguments[i] == u"--generate")
            generateCount = arguments[i + 1].toInt();
    }
    builds.push_back({QStringLiteral("this build"), QStringLiteral(KODRIX_PROGRAM_DIR)});

    QTemporaryDir temp;
    if (arguments.size() == 2 && arguments[0] == u"--in-process") {
        // Only the in-process cases, on the 1,000,000-line program folder of an earlier run.
        const QString vcards = makeWorkFolder(temp, QStringLiteral("vcards"));
        if (!fillVcards(vcards, 100000))
            return 1;
        inProcessCases(vcards, arguments[1]);
        return 0;
    }
    // The single-instance lock of each child lives here, away from any running program.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(temp.path()));

    std::vector<QString> vcardFolders;
    std::vector<QString> linesFolders;
    for (size_t i = 0; i < builds.size(); ++i) {
        vcardFolders.push_back(makeWorkFolder(temp, QStringLiteral("vcards-%1").arg(i)));
        linesFolders.push_back(makeWorkFolder(temp, QStringLiteral("lines-%1").arg(i)));
        if (!fillVcards(vcardFolders.back(), 100000)) {
            std::fprintf(stderr, "cannot write the vCard list\n");
            return 1;
        }
    }
    const QString linesFile = temp.filePath(QStringLiteral("lines.txt"));
    if (!writeLines(linesFile, 1000000)) {
        std::fprintf(stderr, "cannot write the text file\n");
        return 1;
    }

    printHeader(builds);
    printRuns("100,000 vCards: kodrix-cli payloads", "-", "< 40 MB",
              runCase(builds, vcardFolders, {QStringLiteral("payloads")}));
    printRuns("100,000 vCards: kodrix-cli list", "-", "-",
              runCase(builds, vcardFolders, {QStringLiteral("list")}));
    printRuns("1,000,000 lines: kodrix-cli import", "< 3 s", "-",
              runCase(builds, linesFolders, {QStringLiteral("import"), linesFile}));
    printRuns("1,000,000 lines: kodrix-cli list", "< 4 s CPU", "< 300 MB",
              runCase(builds, linesFolders, {QStringLiteral("list")}));
    printRuns("1,000,000 lines: kodrix-cli payloads", "-", "< 300 MB",
              runCase(builds, linesFolders, {QStringLiteral("payloads")}));
    if (!workbook.isEmpty()) {
        std::vector<QString> folders;
        for (size_t i = 0; i < builds.size(); ++i)
            folders.push_back(makeWorkFolder(temp, QStringLiteral("workbook-%1").arg(i)));
        printRuns("65,534 vCards x 25 columns: kodrix-cli import", "< 1.5 s", "< 150 MB",
                  runCase(builds, folders, {QStringLiteral("import"), workbook}));
    }
    if (generateCount > 0) {
        const QString file = temp.filePath(QStringLiteral("generate.txt"));
        if (!writeLines(file, generateCount)) {
            std::fprintf(stderr, "cannot write the list to generate\n");
            return 1;
        }
        std::vector<QString> folders;
        for (size_t i = 0; i < builds.size(); ++i) {
            folders.push_back(makeWorkFolder(temp, QStringLiteral("generate-%1").arg(i)));
            if (!runChild(builds[i].cli(), {QStringLiteral("--program-folder"), folders.back(),
                                            QStringLiteral("import"), file})
                     .ok) {
                std::fprintf(stderr, "cannot import the list to generate\n");
                return 1;
            }
        }
        const QString what = QStringLiteral("%1 lines: kodrix-cli generate").arg(generateCount);
        printRuns(qPrintable(what), "< 300 s", "< 300 MB",
                  runCase(builds, folders, {QStringLiteral("generate")}));
    }
    inProcessCases(vcardFolders.back(), linesFolders.back());
    return 0;
}
