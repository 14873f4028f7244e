/*
 * Runs a cupsd of the test's own inside a temporary folder and lets tests drive it with lpstat and
 * lpadmin. The constructor writes both configuration files, starts cupsd in the foreground and
 * polls until the server answers on its socket; the first setup step that fails writes its reason
 * into failure_ and stops the rest. run is the shared way to call the CUPS command-line tools: it
 * returns an empty string on success, otherwise a message. server() supplies the socket path that
 * each of those calls passes as -h. cupsPdfOutputFolder reads the machine's cups-pdf configuration
 * rather than the private server's.
 */
#include "PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sys/stat.h>

namespace kodrix::test {

namespace {

// True only when the file opens and every UTF-8 byte of text is written.
bool writeText(const QString &path, const QString &text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

// Each failing step returns early, so cupsd may never start; the destructor then finds it not
// running and does nothing.
PrivateCups::PrivateCups() {
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no private folder");
        return;
    }
    const QString d = dir_.path();
    // The filters run as user lp and must reach the spool inside.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                 QFileDevice::ExeOther);
    // These subfolders are the request, cache, state and temp roots that cups-files.conf names
    // below.
    for (const char *sub : {"spool", "cache", "state", "tmp", "ppd"})
        QDir(d).mkpath(QString::fromLatin1(sub));
    // The filters (user lp) write their scratch files here.
    ::chmod(QFile::encodeName(d + QStringLiteral("/tmp")).constData(), 01777);
    // The only Listen line is the socket inside the private folder, so no network port is opened;
    // %1 becomes the folder path.
    const QString conf = QStringLiteral("Listen %1/cups.sock\n"
                                        "LogLevel info\n"
                                        "Browsing Off\n"
                                        "WebInterface No\n"
                                        "DefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n"
                                        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n")
                             .arg(d);
    // Every root, spool and log lives in the private folder, while filters, backends and data
    // files come from the system's CUPS installation.
    const QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\nAccessLog %1/access_log\n"
                                         "ErrorLog %1/error_log\nPageLog %1/page_log\n"
                                         "Printcap %1/printcap\nUser lp\nGroup lp\nSystemGroup root\n"
                                         "Sandboxing Relaxed\n")
                              .arg(d);
    if (!writeText(d + QStringLiteral("/cupsd.conf"), conf) ||
        !writeText(d + QStringLiteral("/cups-files.conf"), files)) {
        failure_ = QStringLiteral("configuration not written");
        return;
    }
    // Merged channels let the cupsd-ended message below carry both stdout and stderr.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as this QProcess's child, so the destructor can stop it.
    cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                 {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted(10000)) {
        failure_ = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        return;
    }
    // Up to 100 tries, 100 ms apart, plus the time each lpstat takes, so roughly ten seconds or
    // more before giving up.
    for (int i = 0; i < 100; ++i) {
        if (cupsd_.state() != QProcess::Running) {
            failure_ =
                QStringLiteral("cupsd ended: ") + QString::fromLocal8Bit(cupsd_.readAll()) + errorLog();
            return;
        }
        // The socket file can appear before the scheduler accepts requests; an empty result from
        // run means lpstat -r exited with 0.
        if (QFileInfo::exists(d + QStringLiteral("/cups.sock")) &&
            run(QStringLiteral("lpstat"), {QStringLiteral("-h"), server(), QStringLiteral("-r")}).isEmpty())
            return;
        QThread::msleep(100);
    }
    failure_ = QStringLiteral("cupsd does not answer: ") + errorLog();
}

// The destructor body runs before dir_ is destroyed, so cupsd ends before its folder is removed;
// terminate gets 10 s, then kill gets 5 s.
PrivateCups::~PrivateCups() {
    if (cupsd_.state() == QProcess::NotRunning)
        return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

QString PrivateCups::server() const {
    return dir_.path() + QStringLiteral("/cups.sock");
}

// Only the last 4000 bytes are kept so failure messages stay short; an empty string when cupsd
// wrote no log.
QString PrivateCups::errorLog() const {
    QFile log(dir_.path() + QStringLiteral("/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
}

// Checks five times per second, seconds × 5 times in all; a failing lpstat counts as not idle, and
// 0 seconds returns false without checking.
bool PrivateCups::waitUntilIdle(int seconds) const {
    for (int i = 0; i < seconds * 5; ++i) {
        QString jobs;
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-h"), server(), QStringLiteral("-o")}, &jobs)
                .isEmpty() &&
            jobs.trimmed().isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

// Waits up to 30 s; a crash or non-zero exit returns the program's name with its output, and
// output is filled only on success.
QString PrivateCups::run(const QString &program, const QStringList &arguments, QString *output) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return program + QStringLiteral(" did not end");
    const QString said = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + said;
    if (output)
        *output = said;
    return {};
}

// -E enables the queue, the device URI selects the cups-pdf backend and -P supplies its PPD; only
// a failure to add the printer gets the error log appended.
QString PrivateCups::addPdfPrinter(const QString &name) {
    const QString added =
        run(QStringLiteral("lpadmin"),
            {QStringLiteral("-h"), server(), QStringLiteral("-p"), name, QStringLiteral("-E"),
             QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
             QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
    if (!added.isEmpty())
        return added + errorLog();
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), server(), QStringLiteral("-d"), name});
}

// Falls back to ${HOME}/PDF when the file cannot be read or has no Out line; with "Out
// /var/spool/cups-pdf/${USER}" and USER=u1 the result is /var/spool/cups-pdf/u1.
QString cupsPdfOutputFolder() {
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        static const QRegularExpression line(QStringLiteral("^\\s*Out\\s+(\\S.*)$"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(conf.readAll()));
        if (match.hasMatch())
            out = match.captured(1).trimmed();
    }
    return out.replace(QStringLiteral("${HOME}"), QDir::homePath())
        .replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER"));
}

} // namespace kodrix::test
