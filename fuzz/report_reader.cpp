// Any bytes as a style file: the reader answers with a document or a message, never crashes or
// hangs; what it reads writes back and reads again, and lays out within its page limit and its
// work limits: a layout whose work counter passes them traps, so that the fuzzer finds the
// next style that would hold the layout (run with -timeout to catch slow work not counted).
// Seed it with the real styles: build-fuzz/fuzz/fuzz_report_reader CORPUS_DIR tests/report/corpus
#include "report/Fr3Reader.h"
#include "report/Fr3Writer.h"
#include "report/Layout.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// fontconfig keeps its caches until the process ends; that is not a leak of ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

// The layout measures text, which needs the application's font database.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace kodrix::report;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto document = readFr3(bytes, QStringLiteral("fuzz.fr3"));
    if (!document.ok())
        return 0;
    const auto again = readFr3(writeFr3(*document), QStringLiteral("fuzz.fr3"));
    if (!again.ok() || !(*again == *document))
        __builtin_trap();
    LayoutOptions options;
    options.maxPages = 20;
    options.limits.objectsPerPage = 2000;
    options.limits.charactersPerPage = 20000;
    options.limits.objectsPerSheet = 5000;
    options.limits.charactersPerSheet = 50000;
    const PreparedReport report = prepareReport(*document, nullptr, options);
    // The layout gives up at its limits: it may count the object that passes one (with its text,
    // and the characters its expansion looked at, a few per character of the file), no more.
    const qint64 characterBound = options.limits.charactersPerSheet + 5 * static_cast<qint64>(size) + 64;
    if (report.work.objects > options.limits.objectsPerSheet + 1 || report.work.characters > characterBound)
        __builtin_trap();
    return 0;
}
