#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>

struct TResponse {
    QByteArray status;  // "200 OK"
    QByteArray contentType;
    QByteArray body;
    int delayMs = 0;    // the answer waits this long after the request
};

// An HTTP server on the loopback interface, served by the main thread's
// event loop (a modal or local loop of the code under test keeps it going).
// Paths it has no response for answer 404.
class TLoopbackServer {
public:
    TLoopbackServer()
    {
        FServer.listen(QHostAddress::LocalHost);
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
        });
    }
    QString Url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(QLatin1String(path));
    }
    std::map<QByteArray, TResponse> FResponses;
    int FAnswered = 0;
    QList<QByteArray> FPaths;  // requested, in order

private:
    void Serve(QTcpSocket* socket)
    {
        QByteArray& request = FRequests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        FPaths << path;
        const auto found = FResponses.find(path);
        const TResponse response = found != FResponses.end() ? found->second
                                                             : TResponse{"404 Not Found", "text/html", "<p>gone</p>"};
        QTimer::singleShot(response.delayMs, socket, [this, socket, response] {
            QByteArray head = "HTTP/1.1 " + response.status + "\r\nContent-Type: " + response.contentType
                              + "\r\nContent-Length: " + QByteArray::number(response.body.size())
                              + "\r\nConnection: close\r\n\r\n";
            socket->write(head + response.body);
            socket->disconnectFromHost();
            ++FAnswered;
        });
    }
    QTcpServer FServer;
    std::map<QTcpSocket*, QByteArray> FRequests;
};
