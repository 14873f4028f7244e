/*
 * Runs one generation in two stages: start() prepares the job, settles placements and empties the
 * output folder on the calling thread, then hands the making of pictures, and the optional
 * read-back, to a QThread. Both progress callbacks report through progress() and return false once
 * cancel() has been called. When the thread finishes, workerDone runs on this object's thread,
 * drops the thread and the job, and emits finished() with the outcome.
 */
#include "qr/GenerationController.h"

#include "qr/RunTexts.h"

namespace kodrix {

GenerationController::GenerationController(QObject *parent) : QObject(parent) {}

GenerationController::~GenerationController() {
    // Cancelling and waiting keeps the worker from using members that are about to be destroyed.
    cancel();
    if (worker_)
        worker_->wait();
}

Result<GenerationController::Start> GenerationController::start(RunRequest request, bool readBack) {
    using R = Result<Start>;
    if (isRunning())
        return R::failure(run_text::kAlreadyRunning);
    cancelled_ = false;
    readBack_ = readBack;
    outcome_ = {};
    // The request is kept on the heap so that its address, which the job and the callback use,
    // stays the same for the whole run.
    request_ = std::make_unique<RunRequest>(std::move(request));
    request_->progress = [this](int done, int total) {
        emit progress(Phase::Making, done, total);
        return !cancelled_.load();
    };

    auto job = GenerationJob::prepare(*request_);
    if (!job)
        return R::failure(job.error());
    job_ = std::move(job).value();
    auto settled = job_->settlePlacements();
    // A settlement result that holds false means the user cancelled a placement; the job is
    // dropped before the output folder is touched.
    if (!settled || !*settled) {
        job_.reset();
        if (!settled)
            return R::failure(settled.error());
        return Start::Cancelled;
    }
    if (Status emptied = job_->emptyOutputFolder(); !emptied) {
        job_.reset();
        return R::failure(emptied.error());
    }

    worker_.reset(QThread::create([this] { work(); }));
    // Because this object lives on the caller's thread, workerDone is queued there rather than run
    // on the worker.
    connect(worker_.get(), &QThread::finished, this, &GenerationController::workerDone);
    worker_->start();
    return Start::Running;
}

void GenerationController::work() {
    outcome_.run = job_->makeAll();
    if (!readBack_ || outcome_.run.cancelled || cancelled_)
        return;
    ReadBackRequest check;
    check.settings = job_->settings().values;
    check.channel = request_->channel;
    check.recordCount = request_->recordCount;
    check.recordAt = request_->recordAt;
    check.threads = request_->threads;
    for (const RecordFailure &failure : outcome_.run.failures)
        check.skipRows.insert(failure.row - 1);
    check.progress = [this](int done, int total) {
        emit progress(Phase::ReadingBack, done, total);
        return !cancelled_.load();
    };
    outcome_.readBack = readBackPictures(check);
}

void GenerationController::workerDone() {
    if (!worker_)
        return;
    worker_->wait();
    // Resetting the thread before emitting makes isRunning() false, so a receiver of finished()
    // can start the next run.
    worker_.reset();
    job_.reset();
    const RunOutcome outcome = std::move(outcome_);
    emit finished(outcome);
}

} // namespace kodrix
