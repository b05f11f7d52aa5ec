#include "app/startup/TInstanceServer.h"

#include "app/startup/EChannelError.h"

#include <QLocalServer>
#include <QLocalSocket>

TInstanceServer::TInstanceServer(std::unique_ptr<QLocalServer> listening) : FServer(std::move(listening))
{
    connect(FServer.get(), &QLocalServer::newConnection, this, [this] { Accept(); });
}

// The peers are the server's children: they go with it, and must not call
// back into this half-destroyed object when they do.
TInstanceServer::~TInstanceServer()
{
    for (const auto& [peer, reader] : FReaders)
        disconnect(peer, nullptr, this, nullptr);
    FServer->close();  // removes the socket file
    FServer.reset();
}

void TInstanceServer::SetHandOff(THandOff handOff)
{
    FHandOff = std::move(handOff);
    ServeWaiting();
}

void TInstanceServer::Accept()
{
    while (QLocalSocket* peer = FServer->nextPendingConnection()) {
        FReaders[peer];
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { Read(peer); });
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] {
            FReaders.erase(peer);
            peer->deleteLater();
        });
        if (peer->bytesAvailable() > 0)
            Read(peer);
    }
}

// A peer that breaks the framing is dropped; the instance goes on.
void TInstanceServer::Read(QLocalSocket* peer)
{
    auto reader = FReaders.find(peer);
    if (reader == FReaders.end())
        return;
    reader->second.Append(peer->readAll());
    try {
        while (std::optional<QJsonObject> message = reader->second.Next())
            FWaiting.push_back({peer, *message});
    } catch (const EChannelError&) {
        peer->abort();
        return;
    }
    ServeWaiting();
}

void TInstanceServer::ServeWaiting()
{
    if (FServing || !FHandOff)
        return;
    FServing = true;
    while (!FWaiting.empty()) {
        TRequest request = FWaiting.front();
        FWaiting.pop_front();
        const QJsonObject reply = Serve(request.message);
        if (request.peer) {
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
