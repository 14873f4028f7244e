// The main window with 100,000 records on the offscreen platform: from the start of the
// window to a usable window (database opened, list read, grid painted), and one key typed
// into the query panel (a prefix search and a text search that finds nothing, each followed
// by the grid). Targets: usable window < 1 s, one query key < 30 ms.
#include "app/Workspace.h"
#include "app/ui/MainWindow.h"
#include "store/RecordSet.h"
#include "store/SchemaUpgrade.h"
#include "store/ui/RecordGrid.h"
#include "store/ui/RecordQueryPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kodrix;

namespace {

bool writeList(const QString &folder, int count) {
    const QString file = folder + QStringLiteral("data.mdb");
    QFile(file).open(QIODevice::WriteOnly);
    auto database = Database::open(file);
    if (!database || !createFreshSchema(**database))
        return false;
    RecordSet records(**database);
    records.requery();
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        Record record;
        record[Column::id] = QStringLiteral("20261211120000%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        record[Column::mainid] = QStringLiteral("0");
        record[Column::wenben] = QStringLiteral("第%1条文本内容，用于查询").arg(i);
        record[Column::xingming] = QStringLiteral("张三%1").arg(count - i);
        record[Column::filename] = QString::number(i);
        for (int n = 1; n <= 10; ++n)
            record[passThroughColumn(n)] = QStringLiteral("传值%1").arg(n);
        records.insert(record);
    }
    return records.batchUpdate(RecordSet::BatchMode::ReplaceTable).ok();
}

// Median time of typing one key (press and release) into an input.
double keyMs(QLineEdit *input, const QString &text) {
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        input->setText(text.chopped(1));
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.right(1));
        QApplication::sendEvent(input, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.right(1));
        QApplication::sendEvent(input, &release);
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KODRIX_MESSAGES", "stderr");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    if (!writeList(folder, count)) {
        std::fprintf(stderr, "cannot prepare the database\n");
        return 1;
    }

    // The share of the store: opening the database and reading the list, without a window.
    qint64 listRead = 0;
    {
        QElapsedTimer t;
        t.start();
        Workspace probe{ProgramFolder(folder)};
        probe.openDatabase();
        listRead = t.elapsed();
    }
    QElapsedTimer timer;
    timer.start();
    Workspace workspace{ProgramFolder(folder)};
    LiveSettings settings(Settings::defaults(workspace.folder()));
    MainWindow window(workspace, settings);
    window.show();
    QApplication::processEvents();
    window.grab(); // every visible row of the grid painted
    const qint64 usable = timer.elapsed();
    if (window.recordGrid().model()->rowCount() != count) {
        std::fprintf(stderr, "the grid shows %d rows, not %d\n", window.recordGrid().model()->rowCount(),
                     count);
        return 1;
    }

    RecordQueryPanel &panel = window.queryPanel();
    panel.show();
    auto *name = qobject_cast<QLineEdit *>(panel.input(Column::xingming));
    auto *text = qobject_cast<QLineEdit *>(panel.input(Column::wenben));
    const double prefix = keyMs(name, QStringLiteral("张三5000"));
    const double containsNone = keyMs(text, QStringLiteral("没有的字"));

    std::printf("records                          %d\n", count);
    std::printf("start to usable window           %lld ms   (target < 1000 ms)\n",
                static_cast<long long>(usable));
    std::printf("  of which the list read alone   %lld ms\n", static_cast<long long>(listRead));
    std::printf("one key, 姓名 prefix search      %.2f ms   (target < 30 ms)\n", prefix);
    std::printf("one key, 文本 search, no match   %.2f ms   (target < 30 ms)\n", containsNone);
    return usable < 1000 && prefix < 30 && containsNone < 30 ? 0 : 3;
}
