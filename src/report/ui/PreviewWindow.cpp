/*
 * Shows a report's pages in a modal dialog. A Preparer runs on a worker thread while a waiting
 * page with a busy bar is shown. runBusy is the one path for that work: it serves the preparation,
 * printing and PDF export, switches the stacked widget and toggles busy_. After each job,
 * refreshControls enables the page-bound buttons only when pages exist and nothing is running.
 * Paging and zoom go through setCurrentPage and setZoom or applyZoomChoice, and keyboard shortcuts
 * call the same methods.
 */
#include "report/ui/PreviewWindow.h"

#include "report/ReportMessages.h"

#include "report/PdfOutput.h"
#include "report/ui/PageView.h"
#include "report/ui/PreviewTexts.h"
#include "report/ui/PrintPages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace kodrix::report {

namespace t = preview_text;

namespace {

// Zoom choices: factors, then the two that follow the window.
const QList<double> kZoomFactors = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0};
// The box's indices are 0 to 6 for the seven factors, then 7 and 8 for the two window-following
// choices, in the order buildWindow adds them.
constexpr int kPageWidthChoice = 7;
constexpr int kWholePageChoice = 8;

} // namespace

// Preparation starts at once in the constructor; an empty title falls back to the default one.
PreviewWindow::PreviewWindow(const QString &title, Preparer preparer, QWidget *parent) : QDialog(parent) {
    setWindowTitle(title.isEmpty() ? t::kTitle : title);
    setModal(true);
    buildWindow();
    start(std::move(preparer));
}

void PreviewWindow::showModal(const QString &title, Preparer preparer, QWidget *parent,
                              ExportCheck exportCheck) {
    PreviewWindow window(title, std::move(preparer), parent);
    // The check is set after preparation has started; it is read only when a PDF is exported.
    window.setExportCheck(std::move(exportCheck));
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

void PreviewWindow::buildWindow() {
    auto *bar = new QHBoxLayout;
    // autoDefault is off so that Enter in the page box does not press a dialog button. Buttons
    // marked needsPages are enabled or disabled by refreshControls.
    auto button = [&](const QString &text, auto slot, bool needsPages) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        if (needsPages)
            needPages_ << b;
        return b;
    };
    button(t::kPrint, &PreviewWindow::printPages, true);
    button(t::kPageSetup, &PreviewWindow::pageSetup, false);
    button(t::kExportPdf, &PreviewWindow::exportPdf, true);
    bar->addSpacing(12);
    button(t::kZoomOut, &PreviewWindow::zoomOut, false);
    zoomBox_ = new QComboBox(this);
    // The box shows the zoom in use, also one reached by 放大/缩小 that is not in its list.
    zoomBox_->setEditable(true);
    zoomBox_->lineEdit()->setReadOnly(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    for (double factor : kZoomFactors)
        zoomBox_->addItem(t::zoomPercent(factor));
    zoomBox_->addItem(t::kPageWidth);
    zoomBox_->addItem(t::kWholePage);
    bar->addWidget(zoomBox_);
    button(t::kZoomIn, &PreviewWindow::zoomIn, false);
    bar->addSpacing(12);
    button(
        t::kFirst, [this] { setCurrentPage(0); }, true);
    button(
        t::kPrevious, [this] { setCurrentPage(currentPage() - 1); }, true);
    pageBox_ = new QSpinBox(this);
    pageBox_->setMinimum(1);
    bar->addWidget(pageBox_);
    button(
        t::kNext, [this] { setCurrentPage(currentPage() + 1); }, true);
    button(
        t::kLast, [this] { setCurrentPage(pageCount() - 1); }, true);
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    bar->addStretch();
    button(t::kClose, &QDialog::accept, false);

    // The view gets no parent here; setWidget makes the scroll area its owner.
    view_ = new PageView;
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    // Resizable lets the view grow past its minimum, the zoomed paper, so the grey ground fills a
    // larger window.
    scroll_->setWidgetResizable(true);

    auto *waiting = new QWidget(this);
    auto *waitingLayout = new QVBoxLayout(waiting);
    preparingLabel_ = new QLabel(t::kPreparing, waiting);
    preparingLabel_->setAlignment(Qt::AlignCenter);
    progress_ = new QProgressBar(waiting);
    progress_->setRange(0, 0); // busy: the layout does not know its page count before it ends
    progress_->setMaximumWidth(360);
    waitingLayout->addStretch();
    waitingLayout->addWidget(preparingLabel_, 0, Qt::AlignHCenter);
    waitingLayout->addWidget(progress_, 0, Qt::AlignHCenter);
    waitingLayout->addStretch();

    // Index 0 is the waiting page and the scroll area comes second; runBusy and onPrepared switch
    // by these indices.
    stack_ = new QStackedWidget(this);
    stack_->addWidget(waiting);
    stack_->addWidget(scroll_);

    // What the pages show only as framed boxes, said once under them.
    noteLabel_ = new QLabel(this);
    noteLabel_->setWordWrap(true);
    noteLabel_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(stack_, 1);
    layout->addWidget(noteLabel_);
    resize(1000, 760);

    // The keys a reader of pages expects.
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_PageDown), [this] { setCurrentPage(currentPage() + 1); }},
        {QKeySequence(Qt::Key_PageUp), [this] { setCurrentPage(currentPage() - 1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setCurrentPage(0); }},
        {QKeySequence(Qt::CTRL | Qt::Key_End), [this] { setCurrentPage(pageCount() - 1); }},
        {QKeySequence::ZoomIn, [this] { zoomIn(); }},
        {QKeySequence::ZoomOut, [this] { zoomOut(); }},
        {QKeySequence::Print, [this] { printPages(); }},
    };
    for (const auto &[sequence, action] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);

    // Index 3 is 100%, matching the view's starting zoom of 1.0.
    zoomBox_->setCurrentIndex(kZoomFactors.indexOf(1.0));
    // activated fires only on a user choice, not when showZoom sets the index, so the box does not
    // feed back into itself.
    connect(zoomBox_, &QComboBox::activated, this, &PreviewWindow::applyZoomChoice);
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { setCurrentPage(value - 1); });
    refreshControls();
}

void PreviewWindow::start(Preparer preparer) {
    // The holder is shared by the worker's lambda and the finishing lambda, so the report written
    // on the worker thread is still there for onPrepared.
    auto result = std::make_shared<std::shared_ptr<const PreparedReport>>();
    runBusy(
        t::kPreparing,
        [preparer = std::move(preparer), result] {
            *result = std::make_shared<const PreparedReport>(preparer());
        },
        [this, result] { onPrepared(*result); });
}

void PreviewWindow::runBusy(const QString &label, std::function<void()> work, std::function<void()> done) {
    // The worker shares nothing with the window but what `work` holds, so when the window is
    // closed first the worker ends on its own. The pages stay hidden meanwhile, so the worker
    // is the only one asking the data for pictures.
    busy_ = true;
    preparingLabel_->setText(label);
    stack_->setCurrentIndex(0);
    refreshControls();
    QThread *worker = QThread::create(std::move(work));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // The connection has this as its context, so the lambda runs in the window's thread. busy_ is
    // cleared and the pages shown before done(), so done can switch back to the waiting page, as
    // onPrepared does for a refusal.
    connect(worker, &QThread::finished, this, [this, done = std::move(done)] {
        busy_ = false;
        stack_->setCurrentWidget(scroll_);
        done();
        refreshControls();
    });
    worker->start();
}

void PreviewWindow::onPrepared(std::shared_ptr<const PreparedReport> report) {
    // The refused report is replaced by an empty one, so pageCount() is 0 and refreshControls
    // disables printing, export and paging.
    if (report && (report->overLimit || !report->refusal.isEmpty())) {
        // Pages that must not be used (a sheet past its page cap, a layout given up on a work
        // limit) are not shown at all; the window says why instead.
        refusal_ = report->overLimit ? workLimitMessage(windowTitle(), *report->overLimit) : report->refusal;
        report = std::make_shared<const PreparedReport>();
    }
    // A null report is treated as one with no pages.
    report_ = report ? std::move(report) : std::make_shared<const PreparedReport>();
    view_->setReport(report_);
    noteLabel_->setText(undrawnNote(report_->undrawn));
    noteLabel_->setVisible(!noteLabel_->text().isEmpty());
    if (!refusal_.isEmpty()) {
        preparingLabel_->setText(refusal_);
        progress_->hide();
        stack_->setCurrentIndex(0);
    }
    // The first page's layout seeds the printer and the page setup dialog.
    if (!report_->pages.empty())
        printLayout_ = pageLayoutOf(report_->pages.front());
    emit prepared();
}

int PreviewWindow::pageCount() const {
    return report_ ? int(report_->pages.size()) : 0;
}

int PreviewWindow::currentPage() const {
    return view_->page();
}

double PreviewWindow::zoom() const {
    return view_->zoom();
}

// Example with 10 pages: index 12 shows page 9 and -1 shows page 0. Each change scrolls back to
// the top.
void PreviewWindow::setCurrentPage(int index) {
    if (pageCount() == 0)
        return;
    view_->setPage(std::clamp(index, 0, pageCount() - 1));
    scroll_->verticalScrollBar()->setValue(0);
    refreshControls();
}

void PreviewWindow::setZoom(double zoom) {
    // The factor is kept between 0.1 and 8.
    view_->setZoom(std::clamp(zoom, 0.1, 8.0));
    showZoom();
}

void PreviewWindow::showZoom() {
    const QSignalBlocker block(zoomBox_);
    // indexOf compares exactly: in from 1.0 gives exactly 1.25 and out again exactly 1.0, which
    // re-selects the 100% item.
    const int choice = kZoomFactors.indexOf(view_->zoom());
    if (choice >= 0)
        zoomBox_->setCurrentIndex(choice);
    // The edit text always shows the actual percent, also after the page-width and whole-page
    // choices.
    zoomBox_->setEditText(t::zoomPercent(view_->zoom()));
}

QString PreviewWindow::zoomText() const {
    return zoomBox_->currentText();
}

void PreviewWindow::zoomIn() {
    // Repeated steps multiply: 1.0, 1.25, 1.5625.
    setZoom(zoom() * 1.25);
}

void PreviewWindow::zoomOut() {
    setZoom(zoom() / 1.25);
}

void PreviewWindow::applyZoomChoice(int index) {
    const QSizeF paper = view_->paperPixels();
    // Subtracting 40 pixels leaves room for the 16-pixel border on both sides. Example: a
    // 1040-pixel-wide viewport and 800-pixel paper give a page width zoom of 1000/800 = 1.25.
    const QSize room = scroll_->viewport()->size() - QSize(40, 40);
    if (index == kPageWidthChoice)
        view_->setZoom(room.width() / paper.width());
    else if (index == kWholePageChoice)
        view_->setZoom(std::min(room.width() / paper.width(), room.height() / paper.height()));
    else if (index >= 0 && index < kZoomFactors.size())
        view_->setZoom(kZoomFactors[index]);
    showZoom();
}

void PreviewWindow::refreshControls() {
    const int pages = pageCount();
    for (QPushButton *b : needPages_)
        b->setEnabled(pages > 0 && !busy_);
    pageBox_->setEnabled(pages > 0 && !busy_);
    // Blocked so that setValue below does not call setCurrentPage back.
    const QSignalBlocker block(pageBox_);
    // At least 1, because the box's minimum is 1 even with no pages.
    pageBox_->setMaximum(std::max(pages, 1));
    // Room for the longest page text from the start, so that paging never widens the window.
    const QString widest = t::pageOf(std::max(pages, 1), std::max(pages, 1));
    // Measured for the largest page number over the page count, and for the no-pages text,
    // whichever is wider.
    pageLabel_->setMinimumWidth(std::max(pageLabel_->fontMetrics().horizontalAdvance(widest),
                                         pageLabel_->fontMetrics().horizontalAdvance(t::kNoPages)));
    pageBox_->setValue(currentPage() + 1);
    // The label is empty while preparing, says there are no pages when there are none, and
    // otherwise shows the 1-based page out of the count.
    pageLabel_->setText(isPreparing() ? QString()
                        : pages == 0  ? t::kNoPages
                                      : t::pageOf(currentPage() + 1, pages));
}

void PreviewWindow::printPages() {
    if (pageCount() == 0 || busy_)
        return;
    // With no printer installed, the user may go straight to PDF export.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Qt would offer to print into a file; the user is told instead and may export a PDF.
        QMessageBox box(QMessageBox::Information, windowTitle(), t::kNoPrinter, QMessageBox::NoButton, this);
        QPushButton *pdf = box.addButton(t::kExportPdf, QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(pdf);
        box.exec();
        if (box.clickedButton() == pdf)
            exportPdf();
        return;
    }
    // Shared so that the worker's lambda keeps the printer alive after this method returns; the
    // worker also holds its own pointer to the report.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(printLayout_);
    // The print range defaults to all pages, and the dialog only allows 1 to pageCount().
    printer->setFromTo(1, pageCount());
    QPrintDialog dialog(printer.get(), this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto status = std::make_shared<Status>();
    runBusy(
        t::kPrinting,
        [printer, report = report_, keep = userPageLayout_, status] {
            *status = printReport(*printer, *report, keep);
        },
        [this, status] {
            if (!status->ok())
                QMessageBox::warning(this, windowTitle(), status->error());
        });
}

void PreviewWindow::pageSetup() {
    // A throwaway printer only carries the layout through the dialog; on accept, the layout is
    // stored and marked as the user's own.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(printLayout_);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printLayout_ = printer.pageLayout();
    userPageLayout_ = true;
}

void PreviewWindow::exportPdf() {
    if (pageCount() == 0 || busy_)
        return;
    QString file = QFileDialog::getSaveFileName(this, t::kExportPdf, windowTitle() + QStringLiteral(".pdf"),
                                                t::kPdfFilter);
    if (file.isEmpty())
        return;
    // The check ignores case, so "a.PDF" keeps its name.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    exportPdfTo(file);
}

void PreviewWindow::exportPdfTo(const QString &file) {
    if (pageCount() == 0 || busy_)
        return;
    // The export check sees the final file name before anything is written. On refusal it warns
    // and still emits exported, with the refusing status.
    if (exportCheck_) {
        if (Status allowed = exportCheck_(file); !allowed) {
            QMessageBox::warning(this, windowTitle(), allowed.error());
            emit exported(allowed);
            return;
        }
    }
    PdfOptions options;
    // The PDF is titled with the window title.
    options.title = windowTitle();
    auto status = std::make_shared<Status>();
    runBusy(
        t::kExporting,
        [report = report_, file, options, status] { *status = writePdf(*report, file, options); },
        [this, status] {
            if (!status->ok())
                QMessageBox::warning(this, windowTitle(), status->error());
            // exported is emitted after every export that gets this far, whether it succeeded or
            // failed.
            emit exported(*status);
        });
}

} // namespace kodrix::report
