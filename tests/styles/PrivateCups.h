#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kodrix::test {

// A print server of the test's own: cupsd (Debian's cups) with its configuration, spool and
// logs in a private folder, listening only on a socket there, so that nothing of the machine's
// own print setup is used or changed. Needs root. Programs reach it through CUPS_SERVER.
class PrivateCups {
  public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Empty when the server answers; else why it does not.
    QString failure() const { return failure_; }
    // The value of CUPS_SERVER for programs that print here.
    QString server() const;
    // Adds a PDF printer (Debian's cups-pdf backend and its PPD) as the default printer.
    QString addPdfPrinter(const QString &name);
    // Waits until the server holds no pending job; false when one is still there at the end.
    bool waitUntilIdle(int seconds) const;
    // The server's error log, for a failing test's message.
    QString errorLog() const;

  private:
    QString run(const QString &program, const QStringList &arguments, QString *output = nullptr) const;

    QTemporaryDir dir_{QStringLiteral("/tmp/kodrix-cups-XXXXXX")};
    QProcess cupsd_;
    QString failure_;
};

// The folder the cups-pdf backend writes its files into for jobs of this user.
QString cupsPdfOutputFolder();

} // namespace kodrix::test
