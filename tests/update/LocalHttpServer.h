#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QTcpServer>

namespace kodrix::test {

// How the server answers one path.
struct Answer {
    enum class Mode {
        Normal,    // status line, headers, whole body
        Silent,    // accepts the connection and never answers
        Garbage,   // a line that is not HTTP, then closes
        Truncated, // announces the whole body, sends half of it, then closes
        NoLength,  // no Content-Length; the body ends when the connection closes
        Drip,      // the whole answer, one byte every kDripIntervalMs, never silent for long
    };
    static constexpr int kDripIntervalMs = 20;
    int status = 200;
    QByteArray body;
    Mode mode = Mode::Normal;
};

// A small HTTP/1.1 server on the loopback address, served from the test's own event loop.
// Paths without an answer get 404.
class LocalHttpServer final : public QObject {
    Q_OBJECT
  public:
    LocalHttpServer();
    // "http://127.0.0.1:PORT/"
    QString base() const;
    void answer(const QString &path, Answer answer) { answers_[path] = std::move(answer); }
    int hits(const QString &path) const { return hits_.value(path); }

  private:
    void serve(QTcpSocket *socket);

    QTcpServer server_;
    QMap<QString, Answer> answers_;
    QHash<QString, int> hits_;
};

} // namespace kodrix::test
