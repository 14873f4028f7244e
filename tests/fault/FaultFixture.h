#pragma once

#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <QString>
#include <QStringList>

#include <random>

namespace kodrix::test {

// A program folder the built tool works on (database, encoder modules), with its own
// runtime folder, and the checks every fault test makes afterwards.
class FaultFolder {
  public:
    // `root`: where the folder goes, ending in "/" (a temporary folder when empty).
    explicit FaultFolder(const QString &root = {});

    const QString &path() const { return path_; }
    QString file(const QString &relative) const { return path_ + relative; }

    CliRun cli(const QStringList &arguments) const;
    // Starts the tool and kills it with SIGKILL after `delayMs`; true when it was still
    // running then (false: it had ended already).
    bool cliKilledAfter(const QStringList &arguments, int delayMs) const;
    // How long one run of the tool takes, in milliseconds.
    int timeRun(const QStringList &arguments) const;

    // "ok", or what PRAGMA integrity_check reports.
    QString integrity() const;
    // The file names of the list in list order.
    QStringList listFileNames() const;
    // The content type stored with the list ("" when none is stored).
    QString storedListType() const;
    // The content type the tool reports (the live one after opening the folder).
    QString reportedType() const;
    QByteArray settingsFileBytes() const;

  private:
    TempFolder temp_;
    TempFolder runtime_;
    QString path_;
};

// One of the two fault workbooks ("text.xls": 单项文本, names t0…; "phone.xls": 电话, p0…).
QString faultWorkbook(const char *name);

// "text" or "phone" when `names` is wholly one of the two workbooks' lists, else a
// description of the mixture.
QString listKind(const QStringList &names);

// The content type of a list kind.
QString typeOfKind(const QString &kind);

// A random source whose seed is printed, so that a failing sequence can be repeated by
// setting KODRIX_FAULT_SEED.
std::mt19937 seededRandom();

} // namespace kodrix::test
