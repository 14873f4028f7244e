/*
 * Drives one run from the window. start takes a settings snapshot, builds the request with its
 * channel, placement window and records, and hands it to the controller. The controller's progress
 * signal updates a window-modal progress dialog. Its finished signal closes that dialog, shows the
 * closing report and passes the outcome on as ended.
 */
#include "qr/ui/GenerationFlow.h"

#include "common/ui/Messages.h"
#include "qr/RunReport.h"
#include "qr/ui/PlacementWindow.h"
#include "qr/ui/RunReportDialog.h"

#include <QProgressDialog>

namespace kodrix {

// Parented to the window, so the window owns both the flow and the placement window.
GenerationFlow::GenerationFlow(Sources sources, QWidget *window)
    : QObject(window), sources_(std::move(sources)), window_(window),
      placement_(new PlacementWindow(window)) {
    connect(&controller_, &GenerationController::progress, this, &GenerationFlow::showProgress);
    connect(&controller_, &GenerationController::finished, this, &GenerationFlow::finish);
}

GenerationFlow::~GenerationFlow() = default;

void GenerationFlow::start() {
    if (controller_.isRunning())
        return;
    const Settings snapshot = sources_.settings->snapshot();
    RunRequest request(snapshot, sources_.folder);
    if (sources_.channel)
        request.channel = sources_.channel();
    request.placement = placement_;
    if (sources_.records)
        sources_.records(request);

    const Result<GenerationController::Start> started =
        controller_.start(std::move(request), snapshot.verifypictures);
    if (!started) {
        showMessage(started.error(), window_);
        return;
    }
    if (*started == GenerationController::Start::Cancelled) {
        showMessage(run_text::kCancelledBeforeStart, window_);
        return;
    }
    delete progress_;
    // A range of 0 to 0 shows a busy bar until the first progress call sets the maximum.
    progress_ = new QProgressDialog(run_text::kMaking, run_text::kCancel, 0, 0, window_);
    progress_->setWindowTitle(run_text::kProgressCaption);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumWidth(420); // room for the counts that join the label later
    progress_->setAutoClose(false);
    // Turning off auto close and auto reset keeps the dialog from hiding or resetting when the
    // making phase reaches its maximum, before the reading back starts.
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    connect(progress_, &QProgressDialog::canceled, &controller_, &GenerationController::cancel);
    progress_->show();
}

void GenerationFlow::showProgress(GenerationController::Phase phase, int done, int total) {
    if (!progress_)
        return;
    const QString &doing =
        phase == GenerationController::Phase::Making ? run_text::kMaking : run_text::kReadingBack;
    progress_->setLabelText(doing + run_text::kDoneOfAll.arg(done).arg(total));
    progress_->setMaximum(total);
    progress_->setValue(done);
}

void GenerationFlow::finish(const RunOutcome &outcome) {
    if (progress_) {
        progress_->hide();
        // deleteLater defers the deletion to the event loop. Setting the pointer to null makes any
        // later progress call return early.
        progress_->deleteLater();
        progress_ = nullptr;
    }
    const ClosingReport report = closingReport(outcome);
    if (report.problems) {
        RunReportDialog dialog(report.text, window_);
        dialog.exec();
    } else {
        showMessage(report.text, window_);
    }
    // When the report dialog is shown, ended is emitted only after it has been closed.
    emit ended(outcome);
}

} // namespace kodrix
