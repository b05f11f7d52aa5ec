#include "app/startup/TInstanceServer.h"

#include "app/startup/EChannelError.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

TInstanceServer::TInstanceServer(std::unique_ptr<QLocalServer> listening) : FServer(std::move(listening))
{
    connect(FServer.get(), &QLocalServer::newConnection, this, [this] { Accept(); });
}

// The peers are the server's children: they go with it, and must not call
// back into this half-destroyed object when they do.
TInstanceServer::~TInstanceServer()
{
    for (const auto& [peer, state] : FPeers)
        disconnect(peer, nullptr, this, nullptr);
    FServer->close();  // removes the socket file
    FServer.reset();
}

void TInstanceServer::SetHandOff(THandOff handOff)
{
    FHandOff = std::move(handOff);
    ScheduleServing();
}

qsizetype TInstanceServer::PendingBytes() const
{
    qsizetype total = 0;
    for (const auto& [peer, state] : FPeers)
        total += state.reader.Pending();
    return total;
}

// A peer that goes away is deleted only once control is back in an event
// loop, never inside one of its own signals.
void TInstanceServer::Accept()
{
    while (QLocalSocket* peer = FServer->nextPendingConnection()) {
        FPeers[peer].serial = FNextSerial++;
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { Read(peer); });
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] {
            FPeers.erase(peer);
            peer->deleteLater();
        });
        if (peer->bytesAvailable() > 0)
            Read(peer);
    }
}

// A peer that breaks the framing is dropped; the instance goes on. The
// requests are served later, from the event loop, so a peer that closes
// while one is served has no handler of its own running.
void TInstanceServer::Read(QLocalSocket* peer)
{
    auto found = FPeers.find(peer);
    if (found == FPeers.end())
        return;
    InstanceChannel::TFrameReader& reader = found->second.reader;
    reader.Append(peer->readAll());
    try {
        while (std::optional<QJsonObject> message = reader.Next())
            FWaiting.push_back({peer, *message});
    } catch (const EChannelError&) {
        peer->abort();
        return;
    }
    DropOldestBeyondCap();
    ScheduleServing();
}

void TInstanceServer::DropOldestBeyondCap()
{
    while (PendingBytes() > InstanceChannel::MaxPendingBytes) {
        QLocalSocket* oldest = nullptr;
        uint64_t serial = 0;
        for (const auto& [peer, state] : FPeers) {
            if (state.reader.Pending() > 0 && (oldest == nullptr || state.serial < serial)) {
                oldest = peer;
                serial = state.serial;
            }
        }
        FPeers.erase(oldest);  // its unfinished frame goes now, whatever abort reports
        disconnect(oldest, &QLocalSocket::readyRead, this, nullptr);
        oldest->abort();
        oldest->deleteLater();
    }
}

void TInstanceServer::ScheduleServing()
{
    if (FScheduled || FWaiting.empty() || !FHandOff)
        return;
    FScheduled = true;
    QTimer::singleShot(0, this, [this] {
        FScheduled = false;
        ServeWaiting();
    });
}

// A peer gone by the time its request is done is answered by nobody.
void TInstanceServer::ServeWaiting()
{
    if (FServing || !FHandOff)
        return;
    FServing = true;
    while (!FWaiting.empty()) {
        TRequest request = FWaiting.front();
        FWaiting.pop_front();
        const QJsonObject reply = Serve(request.message);
        if (request.peer && request.peer->state() == QLocalSocket::ConnectedState) {
            request.peer->write(InstanceChannel::EncodeFrame(reply));
            request.peer->flush();
        }
    }
    FServing = false;
}

QJsonObject TInstanceServer::Serve(const QJsonObject& message)
{
    const auto refuse = [](const char* why) {
        return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QLatin1String(why)}};
    };
    if (message.value(QStringLiteral("kind")).toString() != QLatin1String("handoff"))
        return refuse("unknown kind");
    const int32_t wParam = message.value(QStringLiteral("wParam")).toInt(-1);
    if (wParam != 0 && wParam != 1)
        return refuse("unknown wParam");
    if (!FHandOff(wParam, message.value(QStringLiteral("text")).toString()))
        return refuse("not yet supported");
    return {{QStringLiteral("ok"), true}};
}
