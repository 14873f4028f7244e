#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace kodrix::update {

// The download progress panel (RzPanel2, 793 x 73): a picture, the progress line Label1 and
// ProgressBar1. Hidden except while a new release is downloaded.
class UpdatePanel final : public QFrame {
    Q_OBJECT
  public:
    static constexpr QSize kSize{793, 73};

    explicit UpdatePanel(QWidget *parent);

    void transferStarted(qint64 totalBytes);
    void transferProgress(qint64 receivedBytes);

    QString lineText() const;
    int progressValue() const;
    int progressMaximum() const;

  private:
    QLabel *picture_ = nullptr;
    QLabel *line_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QString totalText_; // the total size as shown at the start of the transfer
};

} // namespace kodrix::update
