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
// Besides the hand-off it carries the macro conversation: a connection
// that opened one may send execute, poke and request frames, which the
// conversation answers. Only peers of this user are accepted.
class TInstanceServer : public QObject {
public:
    // wParam and text of the request; false when it cannot be served.
    using THandOff = std::function<bool(int32_t wParam, const QString& text)>;
    // An execute, poke or request frame of an open conversation; the reply.
    using TConversation = std::function<QJsonObject(const QJsonObject& message)>;

    explicit TInstanceServer(std::unique_ptr<QLocalServer> listening);
    ~TInstanceServer() override;

    void SetHandOff(THandOff handOff);
    void SetConversation(TConversation conversation) { FConversation = std::move(conversation); }

    // What the unfinished frames of all peers hold now.
    qsizetype PendingBytes() const;
    int32_t PeerCount() const { return int32_t(FPeers.size()); }

private:
    struct TPeer {
        uint64_t serial = 0;  // order of connection
        InstanceChannel::TFrameReader reader;
        bool conversing = false;  // its last conversation frame named the macro service
    };
    struct TRequest {
        QPointer<QLocalSocket> peer;
        QJsonObject message;
        bool conversing = false;  // as its connection stood when the frame arrived
    };
    void Accept();
    void Read(QLocalSocket* peer);
    void DropOldestBeyondCap();
    void ScheduleServing();
    void ServeWaiting();
    QJsonObject Serve(const TRequest& request);

    std::unique_ptr<QLocalServer> FServer;
    THandOff FHandOff;
    TConversation FConversation;
    std::map<QLocalSocket*, TPeer> FPeers;
    uint64_t FNextSerial = 0;
    std::deque<TRequest> FWaiting;
    bool FServing = false;
    bool FScheduled = false;
};
