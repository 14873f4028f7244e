/*
 * Sends notices and OK/Cancel questions to one of three places, checked in this order: the sink of
 * a live MessageCapture, standard error when KODRIX_MESSAGES is "stderr", or a modal QMessageBox.
 * The sink is a function-local static. Each MessageCapture saves the sink it replaces and puts it
 * back when destroyed, so captures nest.
 */
#include "common/ui/Messages.h"

#include <QMessageBox>

#include <cstdio>

namespace kodrix {

namespace {

std::function<void(const QString &)> &captured() {
    // Empty until a MessageCapture installs a sink.
    static std::function<void(const QString &)> sink;
    return sink;
}

} // namespace

void showMessage(const QString &text, QWidget *parent) {
    if (captured()) {
        captured()(text);
        return;
    }
    if (qEnvironmentVariable("KODRIX_MESSAGES") == u"stderr") {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        // Flushed at once, so a reader of standard error gets the line before the program goes on.
        std::fflush(stderr);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示"), text, QMessageBox::Ok, parent);
    box.exec();
}

bool askOkCancel(const QString &caption, const QString &text, QWidget *parent) {
    if (captured()) {
        captured()(text);
        return false;
    }
    if (qEnvironmentVariable("KODRIX_MESSAGES") == u"stderr") {
        std::fprintf(stderr, "question: %s\n%s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stderr);
        return false;
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    return box.exec() == QMessageBox::Ok;
}

// previous_ takes the current sink before `sink` replaces it.
MessageCapture::MessageCapture(std::function<void(const QString &)> sink) : previous_(std::move(captured())) {
    captured() = std::move(sink);
}

MessageCapture::~MessageCapture() {
    captured() = std::move(previous_);
}

} // namespace kodrix
