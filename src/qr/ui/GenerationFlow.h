#pragma once

#include "common/ProgramFolder.h"
#include "qr/GenerationController.h"
#include "settings/LiveSettings.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QProgressDialog;
class QWidget;

namespace kodrix {

class PlacementWindow;

// The generate command of the main window: takes the settings snapshot, asks the placements
// in the composition window, shows the progress while the pictures are made and read back
// (the window keeps painting; Cancel stops between records) and ends with the closing report.
class GenerationFlow final : public QObject {
    Q_OBJECT
  public:
    struct Sources {
        LiveSettings *settings;
        ProgramFolder folder;
        // Puts the working list into the request (useRecords); left empty without a list.
        std::function<void(RunRequest &)> records;
        std::function<Channel()> channel;
    };
    GenerationFlow(Sources sources, QWidget *window);
    ~GenerationFlow() override;

    void start();
    bool isRunning() const { return controller_.isRunning(); }
    PlacementWindow *placementWindow() const { return placement_; }
    QProgressDialog *progressDialog() const { return progress_; }
    GenerationController &controller() { return controller_; }

  signals:
    void ended(const kodrix::RunOutcome &outcome);

  private:
    void showProgress(GenerationController::Phase phase, int done, int total);
    void finish(const RunOutcome &outcome);

    Sources sources_;
    QWidget *window_;
    PlacementWindow *placement_;
    QProgressDialog *progress_ = nullptr;
    GenerationController controller_;
};

} // namespace kodrix
