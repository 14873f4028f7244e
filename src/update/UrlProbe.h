#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace kodrix::update {

// Asks whether an address answers: a status from 200 to 299 or from 401 to 403 counts, any
// other status or failure does not. An attempt that times out or gets no valid HTTP answer
// is repeated after a pause, up to five attempts in all; other failures end at once. The
// time-out bounds each attempt as a whole, so a server that trickles its answer times out too.
class UrlProbe final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxAttempts = 5;

    explicit UrlProbe(QNetworkAccessManager &network,
                      std::chrono::milliseconds retryPause = std::chrono::seconds(2),
                      QObject *parent = nullptr);
    ~UrlProbe() override;

    // Starts a probe; `timeoutMs` bounds each attempt's wait for the server.
    void start(const QString &address, int timeoutMs);
    int attempts() const { return attempts_; }
    // Whether any attempt got an HTTP status back, whatever it was.
    bool reachedServer() const { return reachedServer_; }

    // "http://" in front when the lower-cased address names neither "http://" nor "https://".
    static QString withScheme(const QString &address);
    static bool statusAnswers(int status);

  signals:
    void finished(bool answers);

  private:
    void attempt();
    void onFinished();

    QNetworkAccessManager &network_;
    std::chrono::milliseconds retryPause_;
    QString address_;
    int timeoutMs_ = 0;
    int attempts_ = 0;
    int status_ = 0; // status seen before the reply was stopped, 0 when none
    bool reachedServer_ = false;
    QPointer<QNetworkReply> reply_;
    QTimer *deadline_ = nullptr;
};

} // namespace kodrix::update
