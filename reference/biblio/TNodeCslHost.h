#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <memory>

class QProcess;

// The one Node.js child process that runs the JavaScript CSL processor,
// started on first need and restarted when it dies. Requests and answers
// are JSON objects, one per line; each request has a time limit. The
// generation counts starts, so that engines made by a process that died
// are known as gone.
class TNodeCslHost {
public:
    TNodeCslHost();
    ~TNodeCslHost();

    // The folder of the shim and its installed package.
    static QString ShimFolder();
    // Node.js, the shim, the package and the styles are there; a text
    // naming what is missing otherwise.
    static QString MissingPart();

    // Throws ECslUnavailable when the process cannot start, ECslError when
    // the answer says so, times out or the process dies.
    QJsonObject Request(const QJsonObject& request);
    uint64_t Generation() const { return FGeneration; }
    // Starts the process when it is not running; its generation.
    uint64_t RunningGeneration();
    // The running process, 0 when there is none.
    qint64 ProcessId() const;
    // Expires when the host goes (with its application context).
    std::weak_ptr<void> AliveToken() const { return FAlive; }

    static TNodeCslHost& Current();

private:
    void Start();
    void Stop();
    QByteArray ReadAnswerLine();

    std::unique_ptr<QProcess> FProcess;
    uint64_t FGeneration = 0;
    std::shared_ptr<void> FAlive = std::make_shared<int>(0);
};
