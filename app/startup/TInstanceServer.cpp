#include "app/startup/TInstanceServer.h"

#include "app/startup/EChannelError.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket's folder is the user's alone; the peer's credentials are
// checked as well, because the macro conversation lets a peer type into
// the user's documents.
bool InstanceServerPeerIsThisUser(const QLocalSocket& peer)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return getsockopt(int(peer.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

QJsonObject InstanceServerRefusal(const char* why)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QLatin1String(why)}};
}

}  // namespace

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
        if (!InstanceServerPeerIsThisUser(*peer)) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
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
    TPeer& state = found->second;
    state.reader.Append(peer->readAll());
    try {
        while (std::optional<QJsonObject> message = state.reader.Next()) {
            if (message->value(QStringLiteral("kind")).toString() == QLatin1String("conversation"))
                state.conversing = InstanceChannel::OpensMacroConversation(*message);
            FWaiting.push_back({peer, *message, state.conversing});
        }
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
        const QJsonObject reply = Serve(request);
        if (request.peer && request.peer->state() == QLocalSocket::ConnectedState) {
            request.peer->write(InstanceChannel::EncodeFrame(reply));
            request.peer->flush();
        }
    }
    FServing = false;
}

// The conversation's state was taken as the frames arrived: a peer that
// has gone by now still has its frames served as it sent them.
QJsonObject TInstanceServer::Serve(const TRequest& request)
{
    const QJsonObject& message = request.message;
    const auto refuse = InstanceServerRefusal;
    const QString kind = message.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("conversation"))
        return request.conversing ? QJsonObject{{QStringLiteral("ok"), true}} : refuse("unknown conversation");
    if (InstanceChannel::IsConversationKind(kind)) {
        if (!request.conversing)
            return refuse("no conversation");
        if (!FConversation)
            return refuse("not yet supported");
        return FConversation(message);
    }
    if (kind != QLatin1String("handoff"))
        return refuse("unknown kind");
    const int32_t wParam = message.value(QStringLiteral("wParam")).toInt(-1);
    if (wParam != 0 && wParam != 1)
        return refuse("unknown wParam");
    if (!FHandOff(wParam, message.value(QStringLiteral("text")).toString()))
        return refuse("not yet supported");
    return {{QStringLiteral("ok"), true}};
}
