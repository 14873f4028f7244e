// Takes the pictures of the style windows for the documentation:
//   style_screens PROGRAM_FOLDER OUTPUT_FOLDER STYLE
// The program folder holds generated codes and the style; run it on a display (xvfb-run).
#include "report/ui/PreviewWindow.h"
#include "settings/Settings.h"
#include "store/Database.h"
#include "store/RecordSet.h"
#include "styles/SheetPreview.h"
#include "styles/ui/StyleBoxes.h"
#include "styles/ui/StylePanel.h"

#include <QApplication>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>

#include <cstdio>

using namespace kodrix;

namespace {

// Runs a local event loop for `ms` milliseconds so that pending layout and paint events are
// handled. The caller waits until it ends.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Settles for 300 ms, then saves the widget's grabbed image to the file. It prints "wrote" or
// "FAILED" with the path and returns the result, so main can combine the results.
bool save(QWidget &widget, const QString &file) {
    settle(300);
    const bool saved = widget.grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", file.toUtf8().constData());
    return saved;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program itself, so 4 means exactly three operands. A wrong count
    // exits with 2; every other failure exits with 1.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: style_screens PROGRAM_FOLDER OUTPUT_FOLDER STYLE\n");
        return 2;
    }
    const ProgramFolder folder(args[1]);
    const QString out = withTrailingSlash(args[2]);
    auto database = Database::open(folder.file(u"data.mdb"));
    if (!database) {
        std::fprintf(stderr, "%s\n", database.error().toUtf8().constData());
        return 1;
    }
    RecordSet records(**database);
    records.requery();
    Settings settings = Settings::defaults(folder);

    StylePanel panel(folder, settings);
    panel.setWindowTitle(QStringLiteral("样式列表"));
    panel.setDatabase(database->get(), &records);
    panel.resize(700, 300);
    panel.show();
    panel.setCurrentRow(1);
    bool ok = save(panel, out + QStringLiteral("style-list.png"));

    panel.addStyle();
    // `&& ok` goes on taking pictures after a failure but keeps the failure for the exit code.
    ok = save(*panel.addBox()->window(), out + QStringLiteral("style-add-box.png")) && ok;
    panel.addBox()->window()->hide();
    panel.queryStyles();
    ok = save(*panel.locateBox()->window(), out + QStringLiteral("style-locate-box.png")) && ok;
    panel.locateBox()->window()->hide();

    const StyleRegistry styles(**database, folder);
    // Builds the sheet for the style named on the command line, using savepath and picturetype
    // from the default settings. On error it prints the message and exits with 1.
    auto sheet = loadSheet(styles, {args[3], settings.savepath, settings.picturetype}, records);
    if (!sheet) {
        std::fprintf(stderr, "%s\n", sheet.error().toUtf8().constData());
        return 1;
    }
    report::PreviewWindow preview(args[3],
                                  [sheet = std::move(sheet).value()] { return prepareSheet(sheet); });
    preview.resize(1000, 820);
    preview.show();
    QEventLoop loop;
    QObject::connect(&preview, &report::PreviewWindow::prepared, &loop, &QEventLoop::quit);
    // Waits only while preparing. There is no timeout here, so a preparer that never finishes
    // keeps the program waiting.
    if (preview.isPreparing())
        loop.exec();
    preview.setZoom(0.75);
    ok = save(preview, out + QStringLiteral("sheet-preview.png")) && ok;
    return ok ? 0 : 1;
}
