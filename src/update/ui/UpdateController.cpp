/*
 * Ties an UpdateChecker to a window. Each check gets a fresh checker, built from the stored
 * options with the channel chosen at that moment. The newer-release question goes through the
 * injected dialogs, and a progress panel shows the transfer while the download runs. onFinished
 * turns each outcome into at most one message, told mostly only for checks the user started, and
 * then emits checkEnded.
 */
#include "update/ui/UpdateController.h"

#include "common/Channels.h"
#include "common/ui/Messages.h"
#include "update/UpdateMessages.h"
#include "update/ui/UpdatePanel.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace kodrix::update {

UpdateDialogs messageBoxDialogs(QWidget *window, std::function<void(const QString &)> tell) {
    // Questions are asked through askOkCancel, parented to the window; ending the application
    // quits its event loop.
    auto ask = [window](const QString &caption, const QString &text) {
        return askOkCancel(caption, text, window);
    };
    return {std::move(tell), ask, [] { QCoreApplication::quit(); }};
}

UpdateController::UpdateController(QWidget *window, UpdateOptions options, UpdateDialogs dialogs)
    : QObject(window), window_(window), options_(std::move(options)), dialogs_(std::move(dialogs)),
      selector_([] { return Channel::Own; }), panel_(new UpdatePanel(window)) {}

UpdateController::~UpdateController() = default;

void UpdateController::checkRequestedByUser() {
    start(Trigger::User);
}

void UpdateController::scheduleStartUpCheck() {
    // Scheduled at most once per controller; the check then runs one second later.
    if (startUpScheduled_)
        return;
    startUpScheduled_ = true;
    QTimer::singleShot(1000, this, [this] { start(Trigger::StartUp); });
}

void UpdateController::start(Trigger trigger) {
    if (isChecking())
        return;
    // The options are copied so that each check takes the current channel without changing the
    // stored options.
    UpdateOptions options = options_;
    options.channel = channelCode(selector_());
    checker_ = std::make_unique<UpdateChecker>(options);
    connect(checker_.get(), &UpdateChecker::newerReleaseFound, this, &UpdateController::onNewerRelease);
    connect(checker_.get(), &UpdateChecker::transferStarted, panel_, &UpdatePanel::transferStarted);
    connect(checker_.get(), &UpdateChecker::transferProgress, panel_, &UpdatePanel::transferProgress);
    connect(checker_.get(), &UpdateChecker::finished, this, &UpdateController::onFinished);
    checker_->start(trigger);
}

void UpdateController::onNewerRelease(const ReleaseInfo &release) {
    // An installed program only hears of the release and its package address; decline still ends
    // the program if its release is below the minimum.
    if (options_.installed) {
        dialogs_.tell(messages::installedNewerRelease(release, checker_->packageAddress()));
        checker_->decline();
        return;
    }
    if (!dialogs_.ask(messages::promptCaption(release), messages::promptText(release))) {
        checker_->decline();
        return;
    }
    // The panel is placed and shown before accept, because transfer signals may follow.
    placePanel();
    panel_->show();
    panel_->raise();
    checker_->accept(UpdateChecker::AfterDownload::Start);
}

void UpdateController::onFinished(Outcome outcome, const QString &message) {
    // The trigger is read while the checker is still held, before it is handed to deleteLater.
    const bool byUser = checker_->trigger() == Trigger::User;
    // The check is over before anything is said, so that a click during a message starts afresh.
    checker_.release()->deleteLater();
    panel_->hide();
    switch (outcome) {
    case Outcome::NoUpdateFound:
        if (byUser)
            dialogs_.tell(messages::kNoUpdateFound);
        break;
    case Outcome::Unreachable:
        if (byUser)
            dialogs_.tell(messages::kServerUnreachable);
        break;
    case Outcome::UpToDate:
        if (byUser)
            dialogs_.tell(messages::kAlreadyLatest);
        break;
    case Outcome::NotInstalled:
        if (byUser)
            dialogs_.tell(message);
        break;
    case Outcome::MustEnd:
        dialogs_.tell(messages::kReleaseTooOld);
        dialogs_.endApplication();
        break;
    case Outcome::Declined:
    case Outcome::Saved:
    case Outcome::Started:
    case Outcome::Failed:
        break;
    }
    emit checkEnded(outcome);
}

void UpdateController::placePanel() {
    if (!window_)
        return;
    const QSize area = window_->size();
    // The panel is centred horizontally, 20 pixels above the bottom edge, and clamped to 0 when it
    // is larger than the window.
    panel_->move(qMax(0, (area.width() - panel_->width()) / 2),
                 qMax(0, area.height() - panel_->height() - 20));
}

} // namespace kodrix::update
