#pragma once

#include "qr/GenerationRun.h"
#include "qr/ReadBack.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

namespace kodrix {

// What a run from a window ends with: the run's summary and, when the read-back check was
// on and the run was not cancelled, what reading the pictures back found.
struct RunOutcome {
    RunSummary run;
    std::optional<ReadBackSummary> readBack;
};

// Drives one generation run for a window without blocking its thread: the checks and the
// placements happen in start() on the caller's thread (a placement window may run its own
// event loop there); the pictures are then made, and optionally read back, on worker
// threads while progress() reports and cancel() stops between records.
class GenerationController final : public QObject {
    Q_OBJECT
  public:
    enum class Phase { Making, ReadingBack };
    Q_ENUM(Phase)

    enum class Start { Running, Cancelled };

    explicit GenerationController(QObject *parent = nullptr);
    ~GenerationController() override; // waits for the worker

    // Takes the request over (its progress callback is replaced). Fails with the message to
    // show when a check fails; Cancelled when the user cancelled a placement (the output
    // folder is untouched); Running when the pictures are being made, ending in finished().
    Result<Start> start(RunRequest request, bool readBack);
    // Asks the run to stop; no new record (or picture check) is started after this.
    void cancel() { cancelled_ = true; }
    bool isRunning() const { return worker_ != nullptr; }

  signals:
    // From a worker thread; receivers on the window's thread get it queued.
    void progress(kodrix::GenerationController::Phase phase, int done, int total);
    // On the thread of this object, once per started run.
    void finished(const kodrix::RunOutcome &outcome);

  private:
    void work();
    void workerDone();

    std::unique_ptr<RunRequest> request_;
    std::unique_ptr<GenerationJob> job_;
    std::unique_ptr<QThread> worker_;
    bool readBack_ = false;
    std::atomic<bool> cancelled_{false};
    RunOutcome outcome_;
};

} // namespace kodrix
