#include "import/ui/ImportRunner.h"

#include "store/RecordTableModel.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <memory>

namespace kodrix {

ImportOutcome runImport(const QString &file, ImportTarget &target, RecordTableModel &grid, QWidget *window) {
    if (importerFor(file) != &importSpreadsheet)
        return importFile(file, target);

    SpreadsheetImport import(file, target);
    grid.suspend();
    {
        QProgressDialog busy(kImportBusyText, QString(), 0, 0, window);
        busy.setWindowTitle(QStringLiteral("导入"));
        busy.setWindowModality(Qt::WindowModal);
        busy.setMinimumDuration(300);
        busy.setCancelButton(nullptr);

        QEventLoop loop;
        std::unique_ptr<QThread> reader(QThread::create([&import] { import.read(); }));
        QObject::connect(reader.get(), &QThread::finished, &loop, &QEventLoop::quit);
        reader->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        reader->wait();
    }
    ImportOutcome outcome = import.finish();
    grid.resume();
    return outcome;
}

} // namespace kodrix
