// The tool killed with SIGKILL at random moments of an import, a generation run and a
// settings save. Afterwards the database is sound, the list is wholly the old or wholly the
// new one, its content type agrees with it, and the settings file is whole.
#include "FaultFixture.h"

#include "settings/IniFile.h"
#include "settings/SettingKeys.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kodrix::test {

namespace {

// Kills wanted per kind of work; a run that ended before its kill does not count.
constexpr int kKills = 20;
// A run that finishes before its kill adds nothing. The cap stops the loop at 60 attempts even if
// 20 counted kills never arrive, and the final EXPECT_GE reports that shortfall.
constexpr int kMaxAttempts = 3 * kKills;

// The delay is uniform over 0..runMs inclusive, so a 250 ms run gives 0 to 250 ms. A run timed at
// 0 ms is floored to 1, giving 0 or 1 ms instead of an empty range.
int randomDelay(std::mt19937 &random, int runMs) {
    return std::uniform_int_distribution<int>(0, std::max(runMs, 1))(random);
}

TEST(KilledTool, ImportLeavesTheOldOrTheNewListWithItsType) {
    FaultFolder folder;
    // The list ends up as the phone list. The text import is done first, so the timed import
    // really replaces a list and its duration reflects that work.
    ASSERT_EQ(folder.cli({QStringLiteral("import"), faultWorkbook("text.xls")}).exitCode, 0);
    const int runMs = folder.timeRun({QStringLiteral("import"), faultWorkbook("phone.xls")});
    QString current = listKind(folder.listFileNames());
    ASSERT_EQ(current, QStringLiteral("phone"));

    auto random = seededRandom();
    int kills = 0;
    for (int attempt = 0; attempt < kMaxAttempts && kills < kKills; ++attempt) {
        // Each attempt imports whichever kind is not current. A completed import therefore changes
        // the kind, and a kill can leave either one.
        const QString other = current == u"text" ? QStringLiteral("phone") : QStringLiteral("text");
        const int delay = randomDelay(random, runMs);
        SCOPED_TRACE(QStringLiteral("import %1 killed after %2 ms").arg(other).arg(delay).toStdString());
        // The result of cliKilledAfter is added to the count, so a run that finished before its
        // kill does not count toward kKills.
        kills += folder.cliKilledAfter(
            {QStringLiteral("import"), faultWorkbook(qPrintable(other + QStringLiteral(".xls")))}, delay);

        // After every kill, the database must be sound and the list must be wholly the old kind or
        // wholly the new one. The stored type and the type the tool reports must both agree with
        // that kind.
        ASSERT_EQ(folder.integrity(), QStringLiteral("ok"));
        const QString kind = listKind(folder.listFileNames());
        ASSERT_TRUE(kind == current || kind == other) << kind.toStdString();
        EXPECT_EQ(folder.storedListType(), typeOfKind(kind));
        EXPECT_EQ(folder.reportedType(), typeOfKind(kind));
        // Opening the folder mended the settings file's copy of the type.
        const QByteArray settings = folder.settingsFileBytes();
        // The line must end in CRLF, and its doctype must match the list actually left behind, not
        // the one the killed run was importing.
        EXPECT_TRUE(settings.contains(QStringLiteral("doctype=%1\r\n").arg(typeOfKind(kind)).toUtf8()))
            << settings.constData();
        // The next attempt imports the other kind relative to what survived, not relative to what
        // was attempted.
        current = kind;
    }
    EXPECT_GE(kills, kKills);
}

TEST(KilledTool, GenerationKeepsTheListTheSettingsAndTheUsersFiles) {
    FaultFolder folder;
    QStringList lines;
    // Three hundred distinct lines give generation enough pictures to make a kill mid-run likely.
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("第%1条记录的内容").arg(i);
    TempFolder input;
    input.write(QStringLiteral("records.txt"), lines.join(QLatin1Char('\n')).toUtf8());
    ASSERT_EQ(folder.cli({QStringLiteral("import"), input.file(QStringLiteral("records.txt"))}).exitCode, 0);
    ASSERT_EQ(folder
                  .cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("height"),
                        QStringLiteral("120")})
                  .exitCode,
              0);
    ASSERT_EQ(folder
                  .cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("width"),
                        QStringLiteral("120")})
                  .exitCode,
              0);
    const QStringList names = folder.listFileNames();
    const QByteArray settings = folder.settingsFileBytes();
    // A subfolder and a note file of the user's own are placed in the output folder. Generation,
    // even when killed, must leave both untouched.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("二维码/我的文件夹"))));
    QFile note(folder.file(QStringLiteral("二维码/笔记.txt")));
    // The check "== 4" confirms all four bytes of "mine" were written before the note is later
    // read back.
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write("mine") == 4);
    note.close();
    const int runMs = folder.timeRun({QStringLiteral("generate")});

    auto random = seededRandom();
    int kills = 0;
    for (int attempt = 0; attempt < kMaxAttempts && kills < kKills; ++attempt) {
        const int delay = randomDelay(random, runMs);
        SCOPED_TRACE(QStringLiteral("generate killed after %1 ms").arg(delay).toStdString());
        // Generation must never change the list or the settings file. Each kill is followed by
        // checks of the database, the names, the settings bytes, the note's content and the
        // subfolder.
        kills += folder.cliKilledAfter({QStringLiteral("generate")}, delay);
        ASSERT_EQ(folder.integrity(), QStringLiteral("ok"));
        EXPECT_EQ(folder.listFileNames(), names);
        EXPECT_EQ(folder.settingsFileBytes(), settings);
        ASSERT_TRUE(note.open(QIODevice::ReadOnly));
        EXPECT_EQ(note.readAll(), "mine");
        note.close();
        EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("二维码/我的文件夹"))).isDir());
    }
    EXPECT_GE(kills, kKills);

    // After all the kills, a complete generation run and a verify must both succeed, so whatever
    // partial output the kills left is recoverable.
    const CliRun generated = folder.cli({QStringLiteral("generate")});
    EXPECT_EQ(generated.exitCode, 0) << generated.out.toStdString() << generated.err.toStdString();
    const CliRun verified = folder.cli({QStringLiteral("verify")});
    EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString() << verified.err.toStdString();
}

// The settings file carries another program's large section, which every save keeps, so a
// save takes long enough to be hit in the middle.
TEST(KilledTool, SettingsSaveLeavesTheOldOrTheNewWholeFile) {
    FaultFolder folder;
    // There are 50000 lines of the form "keyN=value N\r\n". They are written raw before the tool
    // ever saves, so its first save has to carry this section over.
    QByteArray other = "[其他程序]\r\n";
    constexpr int kOtherLines = 50000;
    for (int i = 0; i < kOtherLines; ++i)
        other += "key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\r\n";
    {
        QFile file(folder.file(QStringLiteral("softpara.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(other) == other.size());
    }
    ASSERT_EQ(folder
                  .cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("height"),
                        QStringLiteral("100")})
                  .exitCode,
              0);
    const int runMs = folder.timeRun(
        {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("height"), QStringLiteral("101")});
    int height = 101;

    auto random = seededRandom();
    int kills = 0;
    for (int attempt = 0; attempt < kMaxAttempts && kills < kKills; ++attempt) {
        // A fresh value per attempt, such as 203 on attempt 3, makes a half-applied save
        // distinguishable from the previous one.
        const int wanted = 200 + attempt;
        const int delay = randomDelay(random, runMs);
        SCOPED_TRACE(
            QStringLiteral("settings set height %1 killed after %2 ms").arg(wanted).arg(delay).toStdString());
        kills += folder.cliKilledAfter({QStringLiteral("settings"), QStringLiteral("set"),
                                        QStringLiteral("height"), QString::number(wanted)},
                                       delay);

        // Every known setting key must be present in the softset section, so a file cut short or
        // written halfway fails here.
        const IniFile ini = IniFile::parse(folder.settingsFileBytes());
        for (const SettingKey &entry : settingKeys())
            EXPECT_TRUE(ini.value(QStringLiteral("softset"), QString::fromLatin1(entry.key))) << entry.key;
        // The other program's last key, key49999, must still read "value 49999", which shows its
        // section was kept to the end.
        EXPECT_EQ(ini.value(QStringLiteral("其他程序"), QStringLiteral("key%1").arg(kOtherLines - 1)),
                  QStringLiteral("value %1").arg(kOtherLines - 1));
        // A missing height reads as an empty string, which becomes 0 and fails the assertion
        // below.
        const int now =
            ini.value(QStringLiteral("softset"), QStringLiteral("height")).value_or(QString()).toInt();
        // Height must be either the value before this attempt or the one requested, never anything
        // else.
        ASSERT_TRUE(now == height || now == wanted) << now;
        height = now;
        // At most one file may match softpara.ini.*, so leftovers from killed saves must not
        // accumulate.
        EXPECT_TRUE(QDir(folder.path())
                        .entryList({QStringLiteral("softpara.ini.*")}, QDir::Files | QDir::Hidden)
                        .size() <= 1)
            << "temporary files pile up";
    }
    EXPECT_GE(kills, kKills);
}

} // namespace

} // namespace kodrix::test
