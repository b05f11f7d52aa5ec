/*
 * Decides whether a start becomes the listening instance or finds one already there, and passes
 * file paths to that one over a local socket. ClaimInstance probes, clears a dead socket and
 * listens, all under one lock. The Peer it returns is what HandOff writes to, one request and one
 * reply per path.
 */
#include "app/startup/SingleInstance.h"

#include "app/startup/EChannelError.h"
#include "app/startup/InstanceChannel.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr int LockWaitMs = 15000;     // a start holds the lock only to probe and listen
// Also bounds the write in HandOff. LockWaitMs is five times this, so a start queued for the lock
// outlasts one full probe by its holder.
constexpr int ConnectWaitMs = 3000;

std::unique_ptr<QLocalSocket> Connect(const QString& socketPath)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath);
    if (socket->waitForConnected(ConnectWaitMs))
        return socket;
    return nullptr;
}

std::unique_ptr<QLocalServer> Listen(const QString& socketPath)
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath))
        throw EChannelError("cannot listen on " + socketPath.toStdString() + ": " +
                            server->errorString().toStdString());
    return server;
}

QJsonObject ReadReply(QLocalSocket& peer)
{
    // Lives for one reply: bytes read beyond the first full frame are dropped with it, so a peer
    // must have only one request outstanding.
    InstanceChannel::TFrameReader reader;
    for (;;) {
        if (std::optional<QJsonObject> reply = reader.Next())
            return *reply;
        // The running instance answers once the file is open, which may
        // wait on a question to its user: no time limit, but a closed
        // connection ends the wait.
        if (peer.bytesAvailable() == 0 && !peer.waitForReadyRead(-1))
            throw EChannelError("the running instance did not answer");
        reader.Append(peer.readAll());
    }
}

}  // namespace

// Defaulted here, where QLocalSocket and QLocalServer are complete types, as deleting through the
// unique_ptr members requires.
TInstanceClaim::TInstanceClaim() = default;
TInstanceClaim::TInstanceClaim(TInstanceClaim&&) noexcept = default;
TInstanceClaim& TInstanceClaim::operator=(TInstanceClaim&&) noexcept = default;
TInstanceClaim::~TInstanceClaim() = default;

TInstanceClaim ClaimInstance(const QString& socketPath, bool listen)
{
    // Held until return, past Listen: released sooner, two starts could both find nobody, and the
    // second would remove the first one's socket file.
    QLockFile lock(InstanceChannel::LockPath(socketPath));
    if (!lock.tryLock(LockWaitMs))
        throw EChannelError("cannot lock " + InstanceChannel::LockPath(socketPath).toStdString());
    TInstanceClaim claim;
    claim.Peer = Connect(socketPath);
    if (claim.Peer) {
        claim.RunningInstance = true;
        return claim;
    }
    if (QFileInfo::exists(socketPath))
        QLocalServer::removeServer(socketPath);  // nobody answers: left by a killed instance
    if (listen)
        claim.Server = Listen(socketPath);
    return claim;
}

void HandOff(QLocalSocket& peer, const QStringList& paths)
{
    // The first failure throws: paths before it have been taken, those after it are never sent.
    for (const QString& path : paths) {
        const QJsonObject request{{QStringLiteral("kind"), QStringLiteral("handoff")},
                                  {QStringLiteral("wParam"), 0},
                                  {QStringLiteral("text"), path}};
        peer.write(InstanceChannel::EncodeFrame(request));
        // The wait also returns false when nothing is left to write, so only bytes still queued
        // count as a failure.
        if (!peer.waitForBytesWritten(ConnectWaitMs) && peer.bytesToWrite() > 0)
            throw EChannelError("the running instance took no request");
        const QJsonObject reply = ReadReply(peer);
        if (!reply.value(QStringLiteral("ok")).toBool())
            throw EChannelError("the running instance refused " + path.toStdString() + ": " +
                                reply.value(QStringLiteral("error")).toString().toStdString());
    }
}
