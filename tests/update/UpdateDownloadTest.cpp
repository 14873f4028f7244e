// After the user accepts: the new release is fetched, checked and saved as "stup", and
// started only when all of that succeeded.
#include "UpdateFixture.h"
#include "update/ExecutableDownload.h"
#include "update/ReleaseSignature.h"
#include "update/UpdateMessages.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kodrix;
using namespace kodrix::test;
using namespace kodrix::update;
using Mode = Answer::Mode;

namespace {

// The file name is non-ASCII, so the address has to pass through the release file and the HTTP
// request intact. mid(1) drops the leading slash because the server base already ends in one, as
// base() + "stup" elsewhere shows.
const QString kDownloadPath = QStringLiteral("/files/新版本");
// This text is written into the folder before every case. A failed case can then prove the old
// "stup" was left alone, and a good case that it was overwritten.
const QByteArray kEarlierStup = "earlier download, never to be run";

// Builds the same payload on every call, so hashes and signatures taken from one call match the
// bytes the server later serves.
QByteArray newRelease() {
    QByteArray bytes = "\x7f"
                       "ELF";
    for (int i = 0; i < 5000; ++i)
        bytes += QByteArray::number(i * 7919);
    return bytes;
}

// Files in the program folder other than the ones the test put there.
QStringList leftovers(const TempFolder &folder) {
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot also
    // fails the check.
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("stup"));
    names.removeAll(QStringLiteral("version.ini"));
    return names;
}

} // namespace

TEST(UpdateDownload, OnlyAVerifiedCompleteDownloadIsSavedAndStarted) {
    const QByteArray release = newRelease();
    const ReleaseKey otherKey;
    struct Case {
        const char *name;
        Answer download;
        // Changes the release file's keys before it is served.
        std::function<void(ReleaseFields &, const ReleaseKey &)> edit;
        qint64 maxBytes;
        QString error; // empty: saved and started
    };
    // Overwrites the value of every pair whose key matches. An absent key is not added, and an
    // empty QString leaves the key present but blank, which is what the "no digest" and "no
    // address" cases rely on.
    auto set = [](ReleaseFields &fields, const char16_t *key, const QString &value) {
        for (auto &[k, v] : fields)
            if (k == QString::fromUtf16(key))
                v = value;
    };
    QByteArray corruptedSignature;
    // The two size cases differ only in whether the length is announced, so the limit must hold
    // both before and during the transfer. Silent and Drip expect different messages, so a stalled
    // server and a slow but steady one must be told apart.
    const Case cases[] = {
        {"good download", {200, release}, {}, kMaxDownloadBytes, {}},
        {"truncated", {200, release, Mode::Truncated}, {}, kMaxDownloadBytes, messages::kDownloadIncomplete},
        {"missing on the server",
         {404, "gone"},
         {},
         kMaxDownloadBytes,
         messages::downloadFailed(QStringLiteral("HTTP 404"))},
        {"wrong hash",
         {200, release},
         [&](ReleaseFields &f, const ReleaseKey &) {
             set(f, u"SHA256", QString::fromLatin1(sha256("other").toHex()));
         },
         kMaxDownloadBytes,
         messages::kHashMismatch},
        {"wrong signature (another key)",
         {200, release},
         [&](ReleaseFields &f, const ReleaseKey &) {
             set(f, u"签名", QString::fromLatin1(otherKey.sign(release).toBase64()));
         },
         kMaxDownloadBytes,
         messages::kBadSignature},
        {"good hash, bad signature",
         {200, release},
         [&](ReleaseFields &f, const ReleaseKey &key) {
             QByteArray signature = key.sign(release);
             // Flipping the lowest bit of one byte keeps the signature full-length and
             // Base64-valid while the SHA256 key still matches. Only the signature check can
             // reject it.
             signature[10] = static_cast<char>(signature[10] ^ 1);
             set(f, u"签名", QString::fromLatin1(signature.toBase64()));
         },
         kMaxDownloadBytes,
         messages::kBadSignature},
        {"signature of another file",
         {200, release},
         [&](ReleaseFields &f, const ReleaseKey &key) {
             set(f, u"签名", QString::fromLatin1(key.sign("other").toBase64()));
         },
         kMaxDownloadBytes,
         messages::kBadSignature},
        {"no digest or signature",
         {200, release},
         [&](ReleaseFields &f, const ReleaseKey &) {
             set(f, u"SHA256", {});
             set(f, u"签名", {});
         },
         kMaxDownloadBytes,
         messages::kNoVerification},
        {"no download address",
         {200, release},
         [&](ReleaseFields &f, const ReleaseKey &) { set(f, u"下载地址", {}); },
         kMaxDownloadBytes,
         messages::kNoDownloadAddress},
        {"larger than allowed, announced",
         {200, release},
         {},
         release.size() - 1,
         messages::kDownloadTooLarge},
        {"larger than allowed, unannounced",
         {200, release, Mode::NoLength},
         {},
         release.size() - 1,
         messages::kDownloadTooLarge},
        {"unannounced length, complete", {200, release, Mode::NoLength}, {}, release.size(), {}},
        {"server stops answering",
         {200, release, Mode::Silent},
         {},
         kMaxDownloadBytes,
         messages::downloadFailed(messages::kServerTimedOut)},
        {"server trickles the file, never silent for long",
         {200, release, Mode::Drip},
         {},
         kMaxDownloadBytes,
         messages::downloadFailed(messages::kDownloadTooSlow)},
    };
    // Each case gets a fresh fixture, so server hits, files and keys never carry over from one
    // case to the next.
    for (const Case &c : cases) {
        UpdateFixture fixture;
        fixture.folder.write(QStringLiteral("stup"), kEarlierStup);
        // Starts from fields signed with the fixture's own key, so a case that edits nothing
        // passes verification. The added latest release 3.2 gives the checker something newer to
        // offer.
        ReleaseFields fields =
            signedReleaseFields(release, fixture.key, fixture.server.base() + kDownloadPath.mid(1));
        fields.push_back({QStringLiteral("最新版本"), QStringLiteral("3.2")});
        // Edits run after signing and before serving, so they change exactly the release file the
        // checker fetches.
        if (c.edit)
            c.edit(fields, fixture.key);
        fixture.serveRelease(fields);
        fixture.server.answer(kDownloadPath, c.download);
        UpdateOptions options = fixture.options();
        // Cases using size() - 1 set the limit one byte short of the payload. The "unannounced
        // length, complete" case uses exactly size(), so a download equal to the limit is allowed.
        options.maxDownloadBytes = c.maxBytes;

        // The fixture's launcher records the start in run.launches, so a success never starts a
        // real process.
        const CheckRun run = fixture.run(Reply::Accept, Trigger::User, options);
        const QString stup = fixture.folder.file(QStringLiteral("stup"));
        if (c.error.isEmpty()) {
            EXPECT_EQ(run.outcome, Outcome::Started) << c.name << ": " << run.message.toStdString();
            EXPECT_EQ(fixture.folder.read(QStringLiteral("stup")), release) << c.name;
            // The owner execute bit must be set on the saved file, or the recorded launch could
            // not actually run it.
            EXPECT_TRUE(QFileInfo(stup).permissions() & QFileDevice::ExeOwner) << c.name;
            ASSERT_EQ(run.launches.size(), 1u) << c.name;
            // The saved file is launched with the running executable's path from
            // options().runningExecutable as its only argument.
            EXPECT_EQ(run.launches[0], (QStringList{stup, fixture.folder.file(QStringLiteral("Kodrix"))}))
                << c.name;
        } else {
            EXPECT_EQ(run.outcome, Outcome::NotInstalled) << c.name;
            EXPECT_EQ(run.message, c.error) << c.name;
            // On every failure the earlier file must survive byte for byte, so "stup" may not be
            // touched before the download is complete and verified.
            EXPECT_EQ(fixture.folder.read(QStringLiteral("stup")), kEarlierStup)
                << c.name << ": the earlier file stays";
            EXPECT_TRUE(run.launches.empty()) << c.name << ": nothing is started";
        }
        // Checked after success and failure alike: any temporary file must be gone or have become
        // "stup".
        EXPECT_EQ(leftovers(fixture.folder), QStringList()) << c.name << ": no partial file is left";
    }
}

TEST(UpdateDownload, DeadlineGrowsWithTheAnnouncedSizeAtTheMinimumRate) {
    ExecutableDownload::Limits limits;
    limits.baseTime = std::chrono::seconds(30);
    limits.minimumRate = 16 * 1024;
    // The deadline is baseTime + size / minimumRate. 0 bytes gives 30 s, and 16 KiB × 60 gives 30
    // + 60 = 90 s. kMaxDownloadBytes must take 12800 s at 16 KiB/s, which fits 200 MiB.
    EXPECT_EQ(ExecutableDownload::deadlineFor(limits, 0), std::chrono::seconds(30));
    EXPECT_EQ(ExecutableDownload::deadlineFor(limits, 16 * 1024 * 60), std::chrono::seconds(90));
    EXPECT_EQ(ExecutableDownload::deadlineFor(limits, kMaxDownloadBytes), std::chrono::seconds(30 + 12800));
}

TEST(UpdateDownload, KeptDownloadIsSavedWithProgressButNotStarted) {
    UpdateFixture fixture;
    const QByteArray release = newRelease();
    ReleaseFields fields =
        signedReleaseFields(release, fixture.key, fixture.server.base() + kDownloadPath.mid(1));
    fields.push_back({QStringLiteral("最新版本"), QStringLiteral("10")});
    fixture.serveRelease(fields);
    fixture.server.answer(kDownloadPath, Answer{200, release});

    // Drives the checker directly instead of through fixture.run, so the transfer signals can be
    // connected before start.
    UpdateChecker checker(fixture.options());
    std::vector<qint64> totals, progress;
    QObject::connect(&checker, &UpdateChecker::transferStarted,
                     [&](qint64 total) { totals.push_back(total); });
    QObject::connect(&checker, &UpdateChecker::transferProgress,
                     [&](qint64 received) { progress.push_back(received); });
    QObject::connect(&checker, &UpdateChecker::newerReleaseFound,
                     [&] { checker.accept(UpdateChecker::AfterDownload::Keep); });
    std::optional<Outcome> outcome;
    QEventLoop loop;
    // The lambda takes only the outcome; Qt drops the message argument of finished.
    QObject::connect(&checker, &UpdateChecker::finished, &loop, [&](Outcome o) {
        outcome = o;
        loop.quit();
    });
    checker.start(Trigger::User);
    loop.exec();
    EXPECT_EQ(outcome, Outcome::Saved);
    EXPECT_EQ(fixture.folder.read(QStringLiteral("stup")), release);
    EXPECT_FALSE(checker.startedProcess().has_value());
    // transferStarted fires once, with the announced length, so totals holds exactly
    // release.size().
    EXPECT_EQ(totals, std::vector<qint64>{release.size()});
    ASSERT_FALSE(progress.empty());
    // Progress reports the running byte count, so values may repeat but never fall, and the last
    // one is the whole payload.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), release.size());
}

// The command-line tool may ask an installed program to download; it is told where the
// package is instead, and the folder gets no new executable.
TEST(UpdateDownload, AnInstalledProgramNeverDownloadsTheExecutable) {
    const QByteArray release = newRelease();
    UpdateFixture fixture;
    ReleaseFields fields =
        signedReleaseFields(release, fixture.key, fixture.server.base() + kDownloadPath.mid(1));
    fields.push_back({QStringLiteral("最新版本"), QStringLiteral("3.2")});
    fixture.serveRelease(fields);
    fixture.server.answer(kDownloadPath, Answer{200, release});
    UpdateOptions options = fixture.options();
    options.installed = true;
    // Both replies that would fetch are tried on one fixture, so the hit count at the end covers
    // both runs.
    for (const Reply reply : {Reply::Accept, Reply::Keep}) {
        const CheckRun run = fixture.run(reply, Trigger::User, options);
        EXPECT_EQ(run.outcome, Outcome::NotInstalled);
        EXPECT_EQ(run.message, messages::installedNotReplaced(fixture.server.base()));
        EXPECT_TRUE(run.launches.empty());
    }
    // No request reached the download path, so the refusal comes before any transfer rather than
    // after it.
    EXPECT_EQ(fixture.server.hits(kDownloadPath), 0);
    EXPECT_FALSE(QFileInfo::exists(fixture.folder.file(QStringLiteral("stup"))));
}
