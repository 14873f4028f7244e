/*
 * Serves prepared HTTP answers on a loopback port from the test's own event loop. Each accepted
 * socket belongs to the server and is deleted once it disconnects. serve collects the request on
 * the socket, answers once the headers are complete and counts a hit for each decoded path.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace kodrix::test {

LocalHttpServer::LocalHttpServer() {
    // Listening on port 0 by default, the server gets a free port, which base() reports.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            // Parenting a socket to the server means any socket still open is deleted along with
            // the server.
            socket->setParent(this);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString LocalHttpServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
}

void LocalHttpServer::serve(QTcpSocket *socket) {
    // Bytes can arrive over several readyRead calls, so the request so far lives in a dynamic
    // property of the socket.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The answered flag keeps bytes that arrive after the blank line from getting a second answer.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // For example, "GET /a%20b HTTP/1.1" gives the path "/a b" after decoding.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() >= 2
                             ? QString::fromUtf8(QByteArray::fromPercentEncoding(requestLine[1]))
                             : QString();
    // The hit is counted before the mode is looked at, so Silent and Garbage answers count too.
    ++hits_[path];

    const Answer found = answers_.value(path, Answer{404, "not found"});
    switch (found.mode) {
    case Answer::Mode::Silent:
        return;
    case Answer::Mode::Garbage:
        socket->write("this is not an HTTP answer\r\n\r\n");
        socket->disconnectFromHost();
        return;
    default:
        break;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(found.status) +
                      " Answer\r\nConnection: close\r\n"
                      "Content-Type: application/octet-stream\r\n";
    if (found.mode != Answer::Mode::NoLength)
        head += "Content-Length: " + QByteArray::number(found.body.size()) + "\r\n";
    const QByteArray body =
        found.mode == Answer::Mode::Truncated ? found.body.left(found.body.size() / 2) : found.body;
    if (found.mode == Answer::Mode::Drip) {
        // The timer is parented to the socket, so it goes when the socket is deleted after
        // disconnecting.
        auto *drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket, drip, rest = head + "\r\n" + body]() mutable {
            socket->write(rest.left(1));
            rest.remove(0, 1);
            if (rest.isEmpty()) {
                drip->stop();
                socket->disconnectFromHost();
            }
        });
        drip->start(Answer::kDripIntervalMs);
        return;
    }
    socket->write(head + "\r\n");
    socket->write(body);
    socket->disconnectFromHost();
}

} // namespace kodrix::test
