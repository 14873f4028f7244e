#pragma once

#include "common/Channels.h"
#include "update/UpdateChecker.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace kodrix::update {

class UpdatePanel;

// How the window speaks to the user; the program passes its message box, tests record.
struct UpdateDialogs {
    std::function<void(const QString &text)> tell;
    // The question with OK and Cancel; true for OK.
    std::function<bool(const QString &caption, const QString &text)> ask;
    // Ends the application (a release below the minimum whose user declined).
    std::function<void()> endApplication;
};
// The question in a message box on `window`, messages through `tell`, and
// QCoreApplication::quit.
UpdateDialogs messageBoxDialogs(QWidget *window, std::function<void(const QString &)> tell);

// The update as the main window offers it: the "软件升级" command (checkRequestedByUser),
// the automatic check one second after the window is first shown (scheduleStartUpCheck),
// the question, the progress panel and the messages. Everything runs on the window's event
// loop, so the window keeps painting; a request while a check runs is ignored.
class UpdateController final : public QObject {
    Q_OBJECT
  public:
    UpdateController(QWidget *window, UpdateOptions options, UpdateDialogs dialogs);
    ~UpdateController() override;

    // The channel chosen at the time of each check (Channel::Own when not set).
    void setChannelSelector(std::function<Channel()> selector) { selector_ = std::move(selector); }

    void checkRequestedByUser();
    void scheduleStartUpCheck();
    bool isChecking() const { return checker_ && checker_->isRunning(); }
    UpdatePanel *panel() const { return panel_; }

  signals:
    // A check has ended (after its messages).
    void checkEnded(kodrix::update::Outcome outcome);

  private:
    void start(Trigger trigger);
    void onNewerRelease(const ReleaseInfo &release);
    void onFinished(Outcome outcome, const QString &message);
    void placePanel();

    QPointer<QWidget> window_;
    UpdateOptions options_;
    UpdateDialogs dialogs_;
    std::function<Channel()> selector_;
    UpdatePanel *panel_ = nullptr;
    std::unique_ptr<UpdateChecker> checker_;
    bool startUpScheduled_ = false;
};

} // namespace kodrix::update
