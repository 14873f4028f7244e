/*
 * Builds and inspects a program folder for the fault tests. The constructor writes a fresh
 * database and copies the encoder modules from the build folder into it. The cli helpers run the
 * built command-line tool on that folder, with a runtime folder of its own. The read-back helpers
 * open the database file again on each call, so they see only what reached the disk. listKind and
 * typeOfKind name which workbook a list came from, and seededRandom prints its seed so a run can
 * be repeated.
 */
#include "FaultFixture.h"

#include "store/Database.h"
#include "store/ListContentType.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace kodrix::test {

namespace {

const char *const kModules[] = {"PtQREncode.dll", "PtImageRW.dll"};

// Removing first matters because QFile::copy does not overwrite an existing file, so a stale
// module would otherwise stay in place.
void copyFile(const QString &from, const QString &to) {
    QFile::remove(to);
    QFile::copy(from, to);
}

} // namespace

// With an empty root, path_ takes the temporary folder's path. temp_ is declared before path_, so
// it is built first and its path is ready here. The database is written before the modules are
// copied.
FaultFolder::FaultFolder(const QString &root) : path_(root.isEmpty() ? temp_.path() : root) {
    writeFreshDatabase(file(QStringLiteral("data.mdb")));
    for (const char *module : kModules)
        copyFile(builtProgramFolder() + QString::fromLatin1(module), file(QString::fromLatin1(module)));
}

CliRun FaultFolder::cli(const QStringList &arguments) const {
    return runCli(path_, runtime_.path(), arguments);
}

// The tool's output is thrown away, because only whether the kill came in time matters here.
bool FaultFolder::cliKilledAfter(const QStringList &arguments, int delayMs) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both XDG variables point into runtime_, so the run never touches the user's own runtime or
    // data folders.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       runtime_.path() + QStringLiteral("/data")); // its trash
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(builtProgramFolder() + QStringLiteral("kodrix-cli"),
                  QStringList{QStringLiteral("--program-folder"), path_} + arguments);
    if (!process.waitForStarted())
        return false;
    // If waitForFinished(delayMs) returns false, the tool was still running when the delay ran
    // out. That is the case the return value reports as true.
    const bool ended = process.waitForFinished(delayMs);
    if (!ended)
        process.kill(); // SIGKILL
    // Waits with no limit after the kill, so the process has ended before the caller looks at the
    // folder.
    process.waitForFinished(-1);
    return !ended;
}

int FaultFolder::timeRun(const QStringList &arguments) const {
    QElapsedTimer clock;
    clock.start();
    // The time includes starting the process and waiting for it, and the run's result is not
    // checked.
    cli(arguments);
    return static_cast<int>(clock.elapsed());
}

QString FaultFolder::integrity() const {
    auto database = Database::open(file(QStringLiteral("data.mdb")));
    // Returns the open error text in place of "ok", so a test that compares with "ok" fails and
    // shows why.
    if (!database)
        return database.error();
    auto query = (*database)->OpenSql(QStringLiteral("pragma integrity_check"));
    if (!query || !query->next())
        return (*database)->lastError();
    return query->value(0).toString();
}

QStringList FaultFolder::listFileNames() const {
    QStringList names;
    auto database = Database::open(file(QStringLiteral("data.mdb")));
    if (!database)
        return {QStringLiteral("(unreadable: %1)").arg(database.error())};
    // Ordered by rowid, so the names come back in the order the rows were inserted into the table.
    auto query = (*database)->OpenSql(QStringLiteral("select filename from list order by rowid"));
    while (query && query->next())
        names << query->value(0).toString();
    return names;
}

QString FaultFolder::storedListType() const {
    auto database = Database::open(file(QStringLiteral("data.mdb")));
    if (!database)
        return database.error();
    const auto stored = readListContentType(**database);
    // Empty when the read fails or when no type is stored; otherwise the type's name.
    return stored && stored->has_value() ? contentTypeName(**stored) : QString();
}

QString FaultFolder::reportedType() const {
    const CliRun run = cli({QStringLiteral("settings")});
    for (const QString &line : run.out.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("doctype=")))
            return line.mid(8);
    // When no doctype line is printed, the tool's error output is returned inside the text, so a
    // failing comparison shows it.
    return QStringLiteral("(no doctype: %1)").arg(run.err);
}

QByteArray FaultFolder::settingsFileBytes() const {
    QFile settings(file(QStringLiteral("softpara.ini")));
    return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
}

QString faultWorkbook(const char *name) {
    return QStringLiteral(KODRIX_FAULT_WORKBOOKS "/") + QString::fromLatin1(name);
}

QString listKind(const QStringList &names) {
    for (const char *kind : {"text", "phone"}) {
        const QChar letter = QLatin1Char(kind[0]);
        // A list counts as one kind only with exactly KODRIX_FAULT_ROWS names, each being the
        // kind's first letter followed by its index. For example, with 3 rows, "t0", "t1", "t2"
        // gives "text", while "t0", "p1", "t2" fails at index 1.
        bool whole = names.size() == KODRIX_FAULT_ROWS;
        for (qsizetype i = 0; whole && i < names.size(); ++i)
            whole = names[i] == letter + QString::number(i);
        if (whole)
            return QString::fromLatin1(kind);
    }
    return QStringLiteral("(a list of %1 rows, first %2, last %3)")
        .arg(names.size())
        .arg(names.value(0), names.value(names.size() - 1));
}

QString typeOfKind(const QString &kind) {
    // Any other text, such as a mixture description from listKind, is passed through unchanged.
    return kind == u"text" ? QStringLiteral("单项文本") : kind == u"phone" ? QStringLiteral("电话") : kind;
}

std::mt19937 seededRandom() {
    bool given = false;
    // KODRIX_FAULT_SEED is used when it is set and is an integer. Otherwise the seed comes from
    // random_device. Either way the seed is printed, so a failing run can be repeated.
    unsigned seed = qEnvironmentVariableIntValue("KODRIX_FAULT_SEED", &given);
    if (!given)
        seed = std::random_device{}();
    std::printf("fault suite seed: KODRIX_FAULT_SEED=%u\n", seed);
    return std::mt19937(seed);
}

} // namespace kodrix::test
