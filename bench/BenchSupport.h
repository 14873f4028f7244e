#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "store/ContentType.h"
#include "store/Record.h"

namespace kodrix::bench {

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the child
    long peakMegabytes = 0;
    bool ok = false;
};

// Runs `program` with `arguments`, its output and messages thrown away; time and peak memory from wait4.
ChildRun runChild(const QString &program, const QStringList &arguments);

// One build under test: its program folder.
struct Build {
    QString label;
    QString programDir;
    QString cli() const { return programDir + QStringLiteral("/kodrix-cli"); }
};

// A program folder of its own for one case: the fresh database and the encoder modules of
// the build in `programDir` (this build's by default).
QString makeWorkFolder(const QTemporaryDir &temp, const QString &name,
                       const QString &programDir = QStringLiteral(KODRIX_PROGRAM_DIR));

// Replaces the list of the program folder by `count` records made by `record` (0, 1, ...)
// and sets its content type.
bool fillList(const QString &folder, int count, ContentType type, const std::function<Record(int)> &record);
// A business card with every field filled, numbered n.
Record vcard(int n);
inline bool fillVcards(const QString &folder, int count) {
    return fillList(folder, count, ContentType::Vcard, vcard);
}

} // namespace kodrix::bench
