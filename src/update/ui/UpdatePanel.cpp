/*
 * Drives the download progress panel, which is built hidden with an empty bar ranged 0 to 1.
 * transferStarted formats and keeps the total size, sets the bar's range from it and resets the
 * line. transferProgress then rewrites the line from that kept total and the bytes received, and
 * moves the bar. So transferStarted must come first in each transfer, or the line shows an empty
 * or earlier total. The three readers return what the line and bar currently show.
 */
#include "update/ui/UpdatePanel.h"

#include "update/SizeText.h"
#include "update/UpdateConfig.h"
#include "update/UpdateMessages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

namespace kodrix::update {

namespace {
// Downloads are capped far below the bar's int range; an unknown total (0) shows a busy bar.
int barUnits(qint64 bytes) {
    // Negative counts become 0 and anything above kMaxDownloadBytes is cut to it before the int
    // cast. An unknown total of 0 gives setRange(0, 0), which a QProgressBar draws as busy.
    return static_cast<int>(qBound<qint64>(0, bytes, kMaxDownloadBytes));
}
} // namespace

UpdatePanel::UpdatePanel(QWidget *parent)
    : QFrame(parent), picture_(new QLabel(this)), line_(new QLabel(messages::kProgressInitial, this)),
      bar_(new QProgressBar(this)) {
    // Fixed object names let other code and style sheets find the panel, its line and its bar by
    // name.
    setObjectName(QStringLiteral("RzPanel2"));
    line_->setObjectName(QStringLiteral("Label1"));
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    setFixedSize(kSize);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    picture_->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(40, 40));
    bar_->setTextVisible(false);
    // A range of 0 to 1 at value 0 draws an empty bar, not a busy one, until a transfer sets the
    // real range.
    bar_->setRange(0, 1);
    bar_->setValue(0);

    auto *text = new QVBoxLayout;
    text->addWidget(line_);
    text->addWidget(bar_);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(picture_);
    layout->addLayout(text, 1);
    // The panel stays hidden until its owner shows it.
    hide();
}

void UpdatePanel::transferStarted(qint64 totalBytes) {
    // The total is formatted once here and reused by every later progress line.
    totalText_ = formatSize(totalBytes);
    bar_->setRange(0, barUnits(totalBytes));
    bar_->setValue(0);
    line_->setText(messages::progressStarted(totalText_));
}

void UpdatePanel::transferProgress(qint64 receivedBytes) {
    line_->setText(messages::progressReceived(totalText_, formatSize(receivedBytes)));
    // A maximum of 0 is the busy bar, which needs no value. qMin keeps an overshoot at the end:
    // for a total of 100 and 120 received, the bar shows 100.
    if (bar_->maximum() > 0)
        bar_->setValue(qMin(barUnits(receivedBytes), bar_->maximum()));
}

QString UpdatePanel::lineText() const {
    return line_->text();
}
int UpdatePanel::progressValue() const {
    return bar_->value();
}
int UpdatePanel::progressMaximum() const {
    return bar_->maximum();
}

} // namespace kodrix::update
