/*
 * Runs the Node.js child process and exchanges one JSON line for another with it. A request first
 * makes sure that a process is running, writes its line and then blocks until the answer line is
 * there, so one request is under way at a time. When reading fails, the process is stopped and the
 * next request starts a new one, which raises the generation. The static part finds the
 * executable, the script and the style files that a start needs.
 */
#include "reference/biblio/TNodeCslHost.h"

#include "core/GeneralProcs.h"
#include "platform/TAppContext.h"
#include "reference/biblio/CslProcessor.h"
#include "reference/biblio/CslStyles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace {

// A full bibliography of a thousand items takes a few seconds; a minute
// means the process hangs.
constexpr int32_t CslRequestTimeoutMs = 60000;
// Covers only the launch of the executable; loading the script counts towards the limit of the
// first request.
constexpr int32_t CslStartTimeoutMs = 10000;
// Answers are one line; a bibliography of thousands of items stays far below.
constexpr qint64 MaxCslAnswerBytes = 256 * 1024 * 1024;

const QString CslShimFile = QStringLiteral("CslShim.js");

QString NodeExecutable()
{
    for (const char* name : {"node", "nodejs"})
        if (const QString path = QStandardPaths::findExecutable(QLatin1String(name)); !path.isEmpty())
            return path;
    return {};
}

struct TNodeCslHostHolder {
    TNodeCslHost FHost;
};

}  // namespace

TNodeCslHost::TNodeCslHost() = default;

TNodeCslHost::~TNodeCslHost()
{
    Stop();
}

TNodeCslHost& TNodeCslHost::Current()
{
    return TAppContext::Current().Global<TNodeCslHostHolder>().FHost;
}

QString TNodeCslHost::ShimFolder()
{
    // GetProgramDir has to end with a slash for this: "/usr/bin/" leads to a folder under
    // "/usr/share".
    return QDir::cleanPath(GetProgramDir() + QStringLiteral("../share/lectiora/csl"));
}

QString TNodeCslHost::MissingPart()
{
    // The first gap is reported alone; a later one shows only after it is filled.
    if (NodeExecutable().isEmpty())
        return QStringLiteral("Node.js (package nodejs)");
    if (!QFile::exists(ShimFolder() + QLatin1Char('/') + CslShimFile))
        return ShimFolder() + QLatin1Char('/') + CslShimFile;
    if (!QFile::exists(ShimFolder() + QStringLiteral("/node_modules/citeproc/package.json")))
        return QStringLiteral("the npm package citeproc in ") + ShimFolder();
    if (!CslStyles::HasStyles())
        return QStringLiteral("CSL styles (package citation-style-language-styles)");
    if (!QDir(CslStyles::LocalesFolder()).exists())
        return QStringLiteral("CSL locales (package citation-style-language-locales)");
    return {};
}

qint64 TNodeCslHost::ProcessId() const
{
    return FProcess ? FProcess->processId() : 0;
}

void TNodeCslHost::Start()
{
    const QString missing = MissingPart();
    if (!missing.isEmpty())
        throw ECslUnavailable("missing: " + missing.toStdString());
    FProcess = std::make_unique<QProcess>();
    FProcess->setProcessChannelMode(QProcess::SeparateChannels);
    FProcess->setStandardErrorFile(QProcess::nullDevice());
    FProcess->setWorkingDirectory(ShimFolder());
    FProcess->start(NodeExecutable(), {ShimFolder() + QLatin1Char('/') + CslShimFile, CslStyles::LocalesFolder()});
    if (!FProcess->waitForStarted(CslStartTimeoutMs)) {
        // Without a process object the next request tries to start again, and the generation has
        // not moved.
        FProcess.reset();
        throw ECslUnavailable("Node.js could not be started");
    }
    ++FGeneration;
}

void TNodeCslHost::Stop()
{
    if (!FProcess)
        return;
    // The end of its input lets the process finish by itself; after a second it is killed.
    FProcess->closeWriteChannel();
    if (!FProcess->waitForFinished(1000)) {
        FProcess->kill();
        FProcess->waitForFinished(1000);
    }
    FProcess.reset();
}

QByteArray TNodeCslHost::ReadAnswerLine()
{
    const QDeadlineTimer deadline(CslRequestTimeoutMs);
    // A complete line is taken before the state is looked at, so an answer written just before the
    // process ended still counts.
    while (!FProcess->canReadLine()) {
        if (FProcess->state() != QProcess::Running || FProcess->bytesAvailable() > MaxCslAnswerBytes)
            throw ECslError("the CSL processor ended unexpectedly");
        if (deadline.hasExpired())
            throw ECslError("the CSL processor did not answer in time");
        // Waits at least 1 ms, even when the deadline passes between the check and this call.
        FProcess->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return FProcess->readLine();
}

uint64_t TNodeCslHost::RunningGeneration()
{
    if (!FProcess || FProcess->state() != QProcess::Running) {
        // Clears away the object of a process that has died before Start makes a new one.
        Stop();
        Start();
    }
    return FGeneration;
}

QJsonObject TNodeCslHost::Request(const QJsonObject& request)
{
    RunningGeneration();
    // Compact JSON escapes line breaks inside strings, so the added one is the only one and ends
    // the request.
    FProcess->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    QByteArray line;
    try {
        line = ReadAnswerLine();
    } catch (const ECslError&) {
        // A process that hangs or died is replaced on the next request.
        Stop();
        throw;
    }
    // A line that is no JSON object gives an empty one, which fails the "ok" test. Such an error
    // leaves the process running, unlike a failed read.
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (!answer.value(QLatin1String("ok")).toBool())
        throw ECslError(answer.value(QLatin1String("error")).toString(QStringLiteral("no answer")).toStdString());
    return answer;
}
