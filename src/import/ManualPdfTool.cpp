// Build tool: writes the PDF manual from the manual's source text.
//   kodrix-manual-pdf manual.md 操作说明.pdf
#include "import/ManualPdf.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a build machine has no display
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kodrix-manual-pdf SOURCE.md OUT.pdf\n");
        return 2;
    }
    if (const kodrix::Status written = kodrix::writeManualPdf(args[1], args[2]); !written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error()));
        return 1;
    }
    return 0;
}
