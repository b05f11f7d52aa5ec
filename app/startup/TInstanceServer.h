#pragma once

#include "app/startup/InstanceChannel.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the channel: takes hand-off requests from
// later starts and answers each once it has been carried out. Requests
// wait until a receiver is set (the main window), and are served one at a
// time, in the order they arrived, even when serving one runs the event loop.
// Serving never runs inside a connection's own handlers: a receiver that
// asks its user runs the event loop, in which the peer may go away.
class TInstanceServer : public QObject {
public:
    // wParam and text of the request; false when it cannot be served.
    using THandOff = std::function<bool(int32_t wParam, const QString& text)>;

    explicit TInstanceServer(std::unique_ptr<QLocalServer> listening);
    ~TInstanceServer() override;

    void SetHandOff(THandOff handOff);

    // What the unfinished frames of all peers hold now.
    qsizetype PendingBytes() const;
    int32_t PeerCount() const { return int32_t(FPeers.size()); }

private:
    struct TPeer {
        uint64_t serial = 0;  // order of connection
        InstanceChannel::TFrameReader reader;
    };
    struct TRequest {
        QPointer<QLocalSocket> peer;
        QJsonObject message;
    };
    void Accept();
    void Read(QLocalSocket* peer);
    void DropOldestBeyondCap();
    void ScheduleServing();
    void ServeWaiting();
    QJsonObject Serve(const QJsonObject& message);

    std::unique_ptr<QLocalServer> FServer;
    THandOff FHandOff;
    std::map<QLocalSocket*, TPeer> FPeers;
    uint64_t FNextSerial = 0;
    std::deque<TRequest> FWaiting;
    bool FServing = false;
    bool FScheduled = false;
};
