/*
 * Supplies what the update tests share: release-file text built from key/value pairs, fields
 * signed with a test key, and checker options aimed at the local server with short timings. run
 * drives one UpdateChecker through a check inside its own event loop. It answers newerReleaseFound
 * according to the Reply, stores what finished reports, and uses a launcher that only records the
 * command line. Callers serve the release with serveRelease and the executable with server.answer
 * before calling run.
 */
#include "UpdateFixture.h"

#include "update/ReleaseSignature.h"

#include <QEventLoop>
#include <QTimer>

namespace kodrix::test {

QByteArray releaseFileText(const ReleaseFields &fields) {
    // Lines end in CRLF and pairs are written verbatim in their given order, so a duplicated key
    // appears twice.
    QString text = QStringLiteral("[软件信息]\r\n");
    for (const auto &[key, value] : fields)
        text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    return text.toUtf8();
}

ReleaseFields signedReleaseFields(const QByteArray &executable, const ReleaseKey &key,
                                  const QString &downloadAddress) {
    // toHex gives lower-case hex, and the signature covers the raw executable bytes, the same
    // forms verifyRelease accepts.
    return {{QStringLiteral("下载地址"), downloadAddress},
            {QStringLiteral("SHA256"), QString::fromLatin1(update::sha256(executable).toHex())},
            {QStringLiteral("签名"), QString::fromLatin1(key.sign(executable).toBase64())}};
}

UpdateFixture::UpdateFixture() = default;

update::UpdateOptions UpdateFixture::options() const {
    update::UpdateOptions options{ProgramFolder(folder.path())};
    options.baseAddress = server.base();
    options.publicKey = key.publicKey();
    // Short pauses and time-outs keep failing cases quick. With a 2 s base and 1 MiB/s, a release
    // of N bytes gets 2 s plus N / 1 MiB seconds.
    options.retryPause = std::chrono::milliseconds(10);
    options.probeTimeoutMs = 300;
    options.transferTimeoutMs = 3000;
    options.releaseFileDeadline = std::chrono::seconds(5);
    options.downloadBaseTime = std::chrono::seconds(2);
    options.minimumDownloadRate = 1024 * 1024;
    options.runningExecutable = folder.file(QStringLiteral("Kodrix"));
    return options;
}

void UpdateFixture::serveRelease(const ReleaseFields &fields) {
    server.answer(kProbePath, Answer{200, releaseFileText(fields)});
}

CheckRun UpdateFixture::run(Reply reply, update::Trigger trigger,
                            std::optional<update::UpdateOptions> custom) {
    CheckRun run;
    update::UpdateOptions options = custom ? *custom : this->options();
    // Records the program and its arguments and reports pid 4242, so the checker sees a successful
    // start without any process existing.
    options.launcher = [&run](const QString &program, const QStringList &arguments, const QString &) {
        run.launches.push_back(QStringList{program} + arguments);
        return std::optional<qint64>(4242);
    };
    update::UpdateChecker checker(options);
    QEventLoop loop;
    QObject::connect(&checker, &update::UpdateChecker::newerReleaseFound, &loop, [&] {
        run.newerFound = true;
        switch (reply) {
        case Reply::Accept:
            checker.accept(update::UpdateChecker::AfterDownload::Start);
            break;
        case Reply::Keep:
            checker.accept(update::UpdateChecker::AfterDownload::Keep);
            break;
        case Reply::Decline:
            checker.decline();
            break;
        // Ends the loop at the question and leaves outcome empty, which shows only whether a newer
        // release was offered.
        case Reply::None:
            loop.quit();
            break;
        }
    });
    QObject::connect(&checker, &update::UpdateChecker::finished, &loop,
                     [&](update::Outcome outcome, const QString &message) {
                         run.outcome = outcome;
                         run.message = message;
                         loop.quit();
                     });
    // After 20 s the loop ends anyway and outcome stays empty, the "did not end in time" state of
    // CheckRun.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    checker.start(trigger);
    loop.exec();
    return run;
}

} // namespace kodrix::test
