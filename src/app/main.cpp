// Entry of the desktop program: hand-over from an older release, the single-instance
// rule, the required files, then the windows and the event loop.
#include "app/CloseRequestServer.h"
#include "app/ProgramPlace.h"
#include "app/RequiredFiles.h"
#include "app/SelfReplace.h"
#include "app/Workspace.h"
#include "app/ui/Commands.h"
#include "app/ui/MainWindow.h"
#include "common/QtTranslations.h"
#include "common/SingleInstance.h"
#include "common/ui/Messages.h"
#include "common/ui/ScreenFit.h"
#include "settings/LiveSettings.h"
#include "settings/SettingsFile.h"
#include "update/ui/UpdateController.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <functional>

using namespace kodrix;

namespace {

// After a hand-over the older release may still be ending; wait a little for its lock.
Result<SingleInstanceLock> acquireInstanceLock(bool afterHandOver,
                                               const std::function<Result<SingleInstanceLock>()> &acquire) {
    // During a hand-over there are up to 100 tries, 100 ms apart, which is about ten seconds for
    // the closing release to drop its lock; otherwise there is one try and no pause.
    const int attempts = afterHandOver ? 100 : 1;
    for (int i = 1;; ++i) {
        auto lock = acquire();
        if (lock || i >= attempts)
            return lock;
        QThread::msleep(100);
    }
}

} // namespace

int main(int argc, char **argv) {
    SingleInstanceLock::exportRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kodrix"));
    keepWindowsOnScreen(app);
    installQtTranslations(QLocale::system());

    const QString executable = QCoreApplication::applicationFilePath();
    const bool handOver = isReplacementExecutable(QFileInfo(executable).fileName());
    if (handOver) {
        // The answer is ignored, since a failed request only means no older instance answered; the
        // replacement follows either way, and its failure is shown without stopping the start.
        requestRunningInstanceClose(SingleInstanceLock::closeServerName(), std::chrono::seconds(30));
        if (Status replaced = replaceInstalledExecutable(executable); !replaced)
            showMessage(replaced.error());
    }

    const ProgramPlace place = locateRunningProgramFolder();
    const ProgramFolder &folder = place.folder;
    // The instance lock is taken before any folder is prepared, so a second start shows the lock's
    // message and exits without touching the folder.
    auto lock = acquireInstanceLock(handOver, &SingleInstanceLock::acquire);
    if (!lock) {
        showMessage(lock.error());
        return 0;
    }
    // Another user's instance, or a tool with another runtime folder, may work on this folder.
    auto folderLock =
        acquireInstanceLock(handOver, [&] { return SingleInstanceLock::acquireFolder(folder.path()); });
    if (!folderLock) {
        showMessage(folderLock.error());
        return 0;
    }

    // A user folder that cannot be prepared is reported, but the start goes on; the required-file
    // check below then reports whatever is missing.
    if (Status prepared = prepareProgramPlace(place); !prepared)
        showMessage(prepared.error());
    const QStringList missing = missingRequiredFileMessages(folder);
    for (const QString &message : missing)
        showMessage(message);

    LoadedSettings loaded = loadSettingsFile(folder);
    LiveSettings settings(loaded.settings);
    for (const QString &warning : loaded.warnings)
        showMessage(warning);

    Workspace workspace(folder);
    MainWindow window(workspace, settings);
    attachStylePanel(window, workspace, settings.values()); // read at the moment of use
    CloseRequestServer closeServer(SingleInstanceLock::closeServerName(), [&window] { window.close(); });
    // The controller has the window as its parent, so the window owns it and destroys it with
    // itself.
    auto *updater = new update::UpdateController(
        &window, update::UpdateOptions(folder, place.mode == FolderMode::Installed),
        update::messageBoxDialogs(&window, [&window](const QString &text) { showMessage(text, &window); }));
    wireUpdateCommands(window, *updater);

    window.show();
    if (!missing.isEmpty())
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
