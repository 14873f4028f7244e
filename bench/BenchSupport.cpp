/*
 * Helpers for the benchmarks: runChild spawns a program with its output sent to /dev/null and
 * reads its wall time, CPU time and peak memory from wait4; makeWorkFolder builds a program folder
 * from a build's database and encoder modules; fillList then replaces that folder's list with
 * generated records, such as the numbered business cards from vcard. makeWorkFolder must come
 * first, since fillList opens the folder's data.mdb.
 */
#include "BenchSupport.h"

#include "settings/SettingsFile.h"
#include "store/Database.h"
#include "store/RecordSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace kodrix::bench {

// Runs `program` with `arguments`, its output thrown away.
ChildRun runChild(const QString &program, const QStringList &arguments) {
    // argv points into the arrays held by storage, so storage has to live until the spawn is done.
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    // posix_spawn needs argv to end with a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    ChildRun run;
    // posix_spawn does not search PATH, so `program` must be a path; if the spawn fails, run keeps
    // its defaults and ok stays false.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        // The timer starts before the spawn, so seconds covers starting the child as well as
        // running it.
        run.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        // On Linux ru_maxrss is in kilobytes; integer division truncates, e.g. 153,900 KB gives
        // 150 MB.
        run.peakMegabytes = usage.ru_maxrss / 1024;
        auto secondsOf = [](const timeval &t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
        // A child killed by a signal, or one exiting nonzero, counts as failed.
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

QString makeWorkFolder(const QTemporaryDir &temp, const QString &name, const QString &programDir) {
    const QString folder = temp.filePath(name);
    QDir().mkpath(folder);
    const QDir program(programDir);
    for (const QString &file :
         {QStringLiteral("data.mdb"), QStringLiteral("PtQREncode.dll"), QStringLiteral("PtImageRW.dll")})
        QFile::copy(program.filePath(file), folder + u'/' + file);
    return folder;
}

Record vcard(int n) {
    RecordBuilder builder;
    // Only n % 1000 goes into the id, padded to three digits, so ids repeat every 1000 records: n
    // = 1234 gives ...000234.
    builder.set(Column::id, QStringLiteral("20261211120000%1").arg(n % 1000, 3, 10, QLatin1Char('0')));
    builder.set(Column::mainid, u"0");
    builder.set(Column::xingming, QStringLiteral("张三%1").arg(n));
    builder.set(Column::gongsi, u"某某科技有限公司");
    builder.set(Column::zhiwei, u"销售经理");
    // n is padded to eight digits: n = 42 gives 13800000042.
    builder.set(Column::cell, QStringLiteral("138%1").arg(n, 8, 10, QLatin1Char('0')));
    builder.set(Column::worktel, QStringLiteral("010-6%1").arg(n % 10000000, 7, 10, QLatin1Char('0')));
    builder.set(Column::email, QStringLiteral("zhang%1@example.cn").arg(n));
    builder.set(Column::workaddr, QStringLiteral("北京市海淀区中关村大街%1号").arg(n % 500));
    builder.set(Column::gerenzhuye, QStringLiteral("https://www.example.cn/u/%1").arg(n));
    builder.set(Column::filename, QString::number(n + 1));
    return builder.build();
}

bool fillList(const QString &folder, int count, ContentType type, const std::function<Record(int)> &record) {
    auto database = Database::open(folder + QStringLiteral("/data.mdb"));
    if (!database)
        return false;
    RecordSet records(**database);
    records.requery();
    records.reserve(count);
    for (int n = 0; n < count; ++n)
        records.insert(record(n));
    // The content type is saved only if the table replacement succeeded.
    return records.batchUpdate(RecordSet::BatchMode::ReplaceTable).ok() &&
           saveContentType(type, ProgramFolder(folder)).ok();
}

} // namespace kodrix::bench
