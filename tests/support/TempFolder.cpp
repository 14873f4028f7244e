/*
 * Makes a temporary folder that removes itself, with a space and non-Latin characters in its path,
 * and reads and writes files in it by relative path.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kodrix::test {

TempFolder::TempFolder() : dir_(QDir::tempPath() + QStringLiteral("/kodrix 测试-XXXXXX")) {}

QString TempFolder::path() const {
    return dir_.path() + QLatin1Char('/');
}

void TempFolder::write(const QString &relative, const QByteArray &bytes) const {
    const QString full = file(relative);
    // Missing parent folders are created, so "a/b.ini" can be written directly. A file that cannot
    // be opened is quietly not written.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile out(full);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

QByteArray TempFolder::read(const QString &relative) const {
    QFile in(file(relative));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString builtProgramFolder() {
    return QStringLiteral(KODRIX_PROGRAM_DIR) + QLatin1Char('/');
}

} // namespace kodrix::test
