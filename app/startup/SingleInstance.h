#pragma once

#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

// What a start found on the channel. Probing and listening happen under a
// lock file beside the socket, so of two simultaneous starts exactly one
// listens and the other finds it.
struct TInstanceClaim {
    bool RunningInstance = false;         // another instance answered
    std::unique_ptr<QLocalSocket> Peer;   // connected to it, when one answered
    std::unique_ptr<QLocalServer> Server; // listening, when this start became the instance
    TInstanceClaim();
    TInstanceClaim(TInstanceClaim&&) noexcept;
    TInstanceClaim& operator=(TInstanceClaim&&) noexcept;
    ~TInstanceClaim();
};

// Probes the channel at socketPath. A socket file nobody answers on is left
// from a killed instance and is removed. When no instance runs and listen
// is set, this start listens. Raises EChannelError when the lock cannot be
// had or listening fails.
TInstanceClaim ClaimInstance(const QString& socketPath, bool listen);

// Hands each path to the running instance in order, each waiting for its
// answer. Raises EChannelError when a request is not answered or refused.
void HandOff(QLocalSocket& peer, const QStringList& paths);
