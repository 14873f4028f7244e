#include "import/ui/ImportRunner.h"

#include "import/ImportMessages.h"
#include "store/Database.h"
#include "store/WorkingList.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <memory>

namespace kodrix {

namespace {

// A file imported faster than this shows no indicator at all.
constexpr int kBusyDelayMs = 250;

// The import on the worker: a list of its own over a connection of its own. The list starts
// empty, which is all a workbook (that replaces the table) or a text file (that appends to
// it) needs.
ImportOutcome importOnWorker(const QString &file, const ImportTarget &target, const QString &databaseFile) {
    auto database = Database::open(databaseFile);
    if (!database)
        return ImportOutcome::refused(listNotStoredMessage(database.error()));
    RecordSet records(**database);
    ImportTarget own{records, target.settings, target.folder, target.makeId};
    return importFile(file, own);
}

} // namespace

ImportOutcome runImport(const QString &file, ImportTarget &target, const QString &databaseFile,
                        WorkingList &list, QWidget *window) {
    ImportOutcome outcome;
    {
        QProgressDialog busy(kImportBusyText, QString(), 0, 0, window);
        busy.setObjectName(QStringLiteral("importBusy"));
        busy.setWindowTitle(QStringLiteral("导入"));
        busy.setWindowModality(Qt::WindowModal);
        busy.setCancelButton(nullptr);
        busy.setMinimumDuration(0);
        busy.hide();
        QTimer::singleShot(kBusyDelayMs, &busy, &QWidget::show);

        QEventLoop loop;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { outcome = importOnWorker(file, target, databaseFile); }));
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker->wait();
    }
    if (outcome.listChanged)
        list.replaceRows([&target] {
            target.records.requery();
            return &target.records;
        });
    return outcome;
}

} // namespace kodrix
